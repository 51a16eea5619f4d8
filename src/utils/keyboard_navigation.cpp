#include "utils/keyboard_navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <algorithm>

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
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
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
    QQuickItem *overlay = window ? window->property("overlay").value<QQuickItem *>() : nullptr;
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

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (isReturn(key))
        return handleReturn(key);
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & Qt::ControlModifier))
        return moveOutOfTextArea(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    if (key->key() == Qt::Key_Space) {
        // A button beneath an open modal sheet or dialog is not pressed.
        QQuickItem *focus = m_window->activeFocusItem();
        QObject *modal = nullptr;
        return focus && isButton(focus) && isUnderModal(m_window, focus, &modal);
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
