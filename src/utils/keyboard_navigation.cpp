#include "utils/keyboard_navigation.h"

#include "utils/app_navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <algorithm>
#include <functional>

namespace {
bool isReturn(const QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isTextEditor(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isButton(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton");
}

// Whether the item is a page of a swipe view, or lies on a page not shown: the view keeps
// them all in its chain of focus, though the eye follows only its current page's content.
bool isOutOfSight(const QQuickItem *item)
{
    for (const QQuickItem *it = item->parentItem(); it; it = it->parentItem()) {
        if (!it->inherits("QQuickSwipeView"))
            continue;
        const auto *current = it->property("currentItem").value<QQuickItem *>();
        return !current || current == item || !current->isAncestorOf(item);
    }
    return false;
}

// Presses or releases the button with Space, the key buttons already answer to.
void sendSpace(QQuickWindow *window, QEvent::Type type)
{
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(window, &space);
}
} // namespace

void KeyboardNavigation::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    m_focus = nullptr;
    m_focusPopup = nullptr;
    m_openers.clear();
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardNavigation::onFocusChanged);
    }
    Q_EMIT windowChanged();
}

QObject *KeyboardNavigation::popupOf(const QQuickItem *item)
{
    // A popup's content lives in its popup item, which the popup owns.
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->inherits("QQuickPopupItem"))
            return it->parent();
    }
    return nullptr;
}

namespace {
// The popup items of the window's open popups, bottom first, as they are drawn.
QList<QQuickItem *> openPopupItems(QQuickWindow *window)
{
    // The popups' layer is a child of the window's root item.
    QQuickItem *overlay = nullptr;
    const QList<QQuickItem *> top = window ? window->contentItem()->childItems() : QList<QQuickItem *>();
    for (QQuickItem *item : top) {
        if (item->inherits("QQuickOverlay"))
            overlay = item;
    }
    if (!overlay)
        return {};
    QList<QQuickItem *> items = overlay->childItems();
    items.removeIf([](const QQuickItem *item) {
        return !item->isVisible() || !item->inherits("QQuickPopupItem") || !item->parent()
               || !item->parent()->property("opened").toBool();
    });
    std::stable_sort(items.begin(), items.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return items;
}

// Whether the focus lies beneath the top modal popup: on a page, or in a popup under it.
bool isUnderModal(QQuickWindow *window, const QQuickItem *focus, QObject **modal)
{
    const QList<QQuickItem *> items = openPopupItems(window);
    qsizetype top = -1;
    for (qsizetype i = items.size() - 1; i >= 0 && top < 0; --i) {
        if (items.at(i)->parent()->property("modal").toBool())
            top = i;
    }
    *modal = top >= 0 ? items.at(top)->parent() : nullptr;
    if (top < 0)
        return false;
    QObject *focusPopup = focus ? KeyboardNavigation::popupOf(focus) : nullptr;
    for (qsizetype i = top; i < items.size(); ++i) {
        if (focusPopup && items.at(i)->parent() == focusPopup)
            return false;
    }
    return true;
}
} // namespace

QObject *KeyboardNavigation::topModalPopup(QQuickWindow *window)
{
    QObject *modal = nullptr;
    (void)isUnderModal(window, nullptr, &modal);
    return modal;
}

bool KeyboardNavigation::isModalOpen() const
{
    return topModalPopup(m_window) != nullptr;
}

void KeyboardNavigation::ensureVisible(QQuickItem *item)
{
    if (!item)
        return;
    constexpr qreal margin = 8;
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        // A swipe view or tab bar places its own pages and tabs.
        if (!view->inherits("QQuickFlickable") || (view->parentItem() && view->parentItem()->inherits("QQuickContainer")))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        // Along one axis: the least move of the view's start that shows [from, to], kept
        // within the content (a list view's content need not start at 0).
        const auto scroll = [&](const char *position, qreal from, qreal to, qreal extent, const char *origin,
                                const char *size, const char *before, const char *after) {
            const qreal start = view->property(position).toReal();
            const qreal least = view->property(origin).toReal() - view->property(before).toReal();
            const qreal most = std::max(least, view->property(origin).toReal() + view->property(size).toReal()
                                                   + view->property(after).toReal() - extent);
            qreal wanted = start;
            if (to - from >= extent) {
                // As large as the view or larger: its start, unless it already fills the view.
                if (from > start || to < start + extent)
                    wanted = from;
            } else {
                const qreal room = std::min(margin, (extent - (to - from)) / 2);
                if (from - room < start)
                    wanted = from - room;
                else if (to + room > start + extent)
                    wanted = to + room - extent;
            }
            wanted = std::clamp(wanted, least, most);
            if (!qFuzzyCompare(wanted, start))
                view->setProperty(position, wanted);
        };
        scroll("contentY", shown.top(), shown.bottom(), view->height(), "originY", "contentHeight", "topMargin",
               "bottomMargin");
        if (view->property("contentWidth").toReal() > view->width())
            scroll("contentX", shown.left(), shown.right(), view->width(), "originX", "contentWidth", "leftMargin",
                   "rightMargin");
    }
}

namespace {
// The window's focus item, or null while that item is being destroyed (the focus moves away
// from it then, when it is an item no more).
QQuickItem *liveFocusItem(const QQuickWindow *window)
{
    QObject *focus = window ? window->activeFocusItem() : nullptr;
    return qobject_cast<QQuickItem *>(focus);
}
} // namespace

void KeyboardNavigation::onFocusChanged()
{
    QQuickItem *focus = liveFocusItem(m_window);
    m_openers.removeIf([](const Opener &opener) { return !opener.popup; });
    if (!focus)
        return;
    if (m_tabForward && isOutOfSight(focus)) {
        // On to the next stop in sight, the way the Tab went.
        const bool forward = *m_tabForward;
        QQuickItem *next = focus;
        for (int step = 0; step < 64 && next; ++step) {
            next = next->nextItemInFocusChain(forward);
            if (next == focus)
                break;
            if (next && !isOutOfSight(next)) {
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        }
    }
    // Focus that went into a popup from outside it: remember where it came from, to give it
    // back there when the popup closes.
    QObject *popup = popupOf(focus);
    if (popup && m_focus && m_focusPopup.data() != popup
        && std::none_of(m_openers.cbegin(), m_openers.cend(), [popup](const Opener &o) { return o.popup == popup; })) {
        m_openers.append({popup, m_focus, m_focusPopup, m_focusByKey});
        connect(popup, SIGNAL(closed()), this, SLOT(onPopupClosed()), Qt::UniqueConnection);
    }
    if (m_lastInputWasKey)
        ensureVisible(focus);
    if (!focus->inherits("QQuickRootItem") && !focus->inherits("QQuickPopupItem")) {
        m_focus = focus;
        m_focusPopup = popup;
        m_focusByKey = m_lastInputWasKey;
    }
}

void KeyboardNavigation::onPopupClosed()
{
    restoreFocusAfter(sender());
}

void KeyboardNavigation::restoreFocusAfter(QObject *popup)
{
    const auto found = std::find_if(m_openers.cbegin(), m_openers.cend(), [popup](const Opener &o) { return o.popup == popup; });
    if (found == m_openers.cend())
        return;
    const Opener opener = *found;
    m_openers.erase(found);
    auto *item = qobject_cast<QQuickItem *>(opener.item.data());
    if (!item || !m_window || !item->isVisible() || !item->isEnabled())
        return;
    // The focus stays where it is when it has already gone into another layer, and the
    // opener is not given it back once its own layer or page has gone.
    QQuickItem *focus = liveFocusItem(m_window);
    QObject *focusPopup = focus ? popupOf(focus) : nullptr;
    if (focusPopup && focusPopup != popup)
        return;
    if (opener.itemPopup) {
        if (!opener.itemPopup->property("opened").toBool())
            return;
    } else if (AppNavigator::isLeft(item)) {
        return;
    }
    const Qt::FocusReason reason = opener.byKey ? Qt::TabFocusReason : Qt::OtherFocusReason;
    // The popup may already have handed the focus back to the page's scope, which gives it
    // to the opener as if by the program: the ring shows again only with the keyboard's reason.
    if (item->hasActiveFocus() && item->inherits("QQuickControl"))
        item->setProperty("focusReason", reason);
    else
        item->forceActiveFocus(reason);
}

bool KeyboardNavigation::moveBetweenCards(bool forward)
{
    QQuickItem *focus = m_window->activeFocusItem();
    if (!focus || !focus->property("cardNavigation").toBool())
        return false;
    const auto listOf = [](const QQuickItem *item) -> const QQuickItem * {
        for (const QQuickItem *it = item->parentItem(); it; it = it->parentItem()) {
            if (it->inherits("QQuickFlickable"))
                return it;
        }
        return nullptr;
    };
    const QQuickItem *list = listOf(focus);
    if (!list) {
        // Cards outside a list: the next card in the focus chain, passing over other controls.
        QQuickItem *next = focus;
        for (int step = 0; step < 16; ++step) {
            next = next->nextItemInFocusChain(forward);
            if (!next || next == focus || listOf(next))
                return true;
            if (next->property("cardNavigation").toBool() && next->isVisible() && next->isEnabled()) {
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return true;
    }
    // The nearest card of the same list below (or above) the focused one, by place: a list
    // that reuses its cards keeps them in no order among its children.
    const auto placeOf = [](const QQuickItem *item) {
        const QPointF at = item->mapToScene(QPointF(0, 0));
        return std::pair(at.y(), at.x());
    };
    const auto here = placeOf(focus);
    QQuickItem *next = nullptr;
    std::pair<qreal, qreal> nextPlace;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (!child->isVisible())
                continue;
            if (child != focus && child->property("cardNavigation").toBool() && child->isEnabled()
                && listOf(child) == list) {
                const auto place = placeOf(child);
                const bool beyond = forward ? place > here : place < here;
                if (beyond && (!next || (forward ? place < nextPlace : place > nextPlace))) {
                    next = child;
                    nextPlace = place;
                }
                continue;
            }
            visit(child);
        }
    };
    auto *flickable = const_cast<QQuickItem *>(list);
    visit(flickable);
    if (!next) {
        // A list makes only the cards in view: scroll on by one card and let it make the next.
        const qreal from = flickable->property("contentY").toReal();
        const qreal top = flickable->property("originY").toReal() - flickable->property("topMargin").toReal();
        const qreal bottom = std::max(top, flickable->property("originY").toReal()
                                               + flickable->property("contentHeight").toReal()
                                               + flickable->property("bottomMargin").toReal() - flickable->height());
        const qreal to = std::clamp(from + (forward ? focus->height() : -focus->height()), top, bottom);
        if (to != from) {
            flickable->setProperty("contentY", to);
            if (flickable->metaObject()->indexOfMethod("forceLayout()") >= 0)
                QMetaObject::invokeMethod(flickable, "forceLayout");
            visit(flickable);
        }
    }
    if (next)
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KeyboardNavigation::enterTopModal(QKeyEvent *event)
{
    QQuickItem *focus = m_window->activeFocusItem();
    QObject *modal = nullptr;
    if (!isUnderModal(m_window, focus, &modal) || !modal)
        return false;
    if (event->type() != QEvent::KeyPress)
        return true;
    if (event->key() == Qt::Key_Escape) {
        constexpr int closeOnEscape = 0x10;
        // As Escape within it does: a dialog is rejected (a progress dialog's Cancel), any
        // other layer closed.
        if (modal->property("closePolicy").toInt() & closeOnEscape)
            QMetaObject::invokeMethod(modal, modal->inherits("QQuickDialog") ? "reject" : "close");
        return true;
    }
    // A key meant for something beneath goes to the layer on top instead: the layer takes
    // the focus, and Tab moves on to its first control.
    const QList<QQuickItem *> items = openPopupItems(m_window);
    const auto layer = std::find_if(items.cbegin(), items.cend(), [modal](const QQuickItem *i) { return i->parent() == modal; });
    if (layer == items.cend())
        return true;
    (*layer)->forceActiveFocus(Qt::PopupFocusReason);
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QQuickItem *next = (*layer)->nextItemInFocusChain(forward);
        if (next && popupOf(next) == modal)
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return true;
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        m_lastInputWasKey = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress)
        m_lastInputWasKey = true;
    if (isReturn(key))
        return handleReturn(key);
    if (enterTopModal(key))
        return true;
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
        && key->modifiers() == Qt::NoModifier && moveBetweenCards(key->key() == Qt::Key_Down))
        return true;
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & Qt::ControlModifier)) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        m_tabForward = forward;
        QMetaObject::invokeMethod(this, [this] { m_tabForward.reset(); }, Qt::QueuedConnection);
        return moveOutOfTextArea(forward);
    }
    return false;
}

bool KeyboardNavigation::moveOutOfTextArea(bool forward)
{
    // No text of this application holds a tab character: in a multi-line field Tab moves on
    // to the next control, as it does everywhere else.
    QQuickItem *focus = m_window->activeFocusItem();
    if (!focus || !focus->inherits("QQuickTextEdit"))
        return false;
    QQuickItem *next = focus->nextItemInFocusChain(forward);
    if (next && next != focus)
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KeyboardNavigation::handleReturn(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (!m_pressedButton)
            return false;
        m_pressedButton = nullptr;
        if (!event->isAutoRepeat())
            sendSpace(m_window, QEvent::KeyRelease);
        return true;
    }
    QQuickItem *focus = m_window->activeFocusItem();
    if (focus && isTextEditor(focus))
        return false; // fields act on Return themselves
    QObject *modal = nullptr;
    const bool underModal = isUnderModal(m_window, focus, &modal);
    if (focus && isButton(focus) && focus->isEnabled() && !underModal) {
        if (!event->isAutoRepeat()) {
            m_pressedButton = focus;
            sendSpace(m_window, QEvent::KeyPress);
        }
        return true;
    }
    // No button of the top layer has the focus: a dialog takes Return as its accept.
    QObject *dialog = underModal ? modal : (focus ? popupOf(focus) : nullptr);
    if (dialog && dialog->inherits("QQuickDialog")) {
        if (!event->isAutoRepeat())
            QMetaObject::invokeMethod(dialog, "accept");
        return true;
    }
    // Beneath a modal sheet nothing is pressed by a key.
    return underModal;
}
