#pragma once

#include "my_app.h"
#include "utils/app_navigator.h"
#include "utils/file_picker_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtCore/qnumeric.h>

#include <algorithm>

// The real application window, loaded offscreen, with helpers to drive it as a user
// would: find items by object name, click them, type into fields.
class AppWindow
{
public:
    // An interceptor, when given, may serve the window's QML from elsewhere.
    explicit AppWindow(QQmlAbstractUrlInterceptor *interceptor = nullptr)
    {
        // The style can be chosen once per process.
        static const bool configured = [] {
            MyApp::configure();
            return true;
        }();
        Q_UNUSED(configured);
        MyApp::configureEngine(engine);
        if (interceptor)
            engine.addUrlInterceptor(interceptor);
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (window) {
            stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
            window->show();
            (void)QTest::qWaitForWindowExposed(window);
        }
    }

    [[nodiscard]] bool isReady() const { return window && stack; }

    // Opens a screen on the window's own stack, as a screen's navigator does, and waits until
    // its entrance is over. False when the screen did not become the current page.
    [[nodiscard]] bool pushScreen(const QString &screen, const QVariantMap &properties = {}) const
    {
        AppNavigator *navigator = AppNavigator::forContext(window);
        if (!navigator)
            return false;
        navigator->push(screen, properties);
        return QTest::qWaitFor([&] { return currentPageName() == screen && isSettled(); }, 5000);
    }

    [[nodiscard]] QQuickItem *currentPage() const
    {
        return stack->property("currentItem").value<QQuickItem *>();
    }
    [[nodiscard]] QString currentPageName() const
    {
        QQuickItem *page = currentPage();
        return page ? page->objectName() : QString();
    }
    [[nodiscard]] int depth() const { return stack->property("depth").toInt(); }
    [[nodiscard]] bool isSettled() const { return !stack->property("busy").toBool(); }

    // A popped page lives on until its exit has played; this exit plays for `durationMs`, so
    // an answer on its way arrives while the popped page still exists. False when it could
    // not be made.
    [[nodiscard]] bool slowDownPopExit(int durationMs)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick; Transition { NumberAnimation { property: \"opacity\"; from: 1; to: 0; "
                          "duration: "
                              + QByteArray::number(durationMs) + " } }",
                          QUrl());
        QObject *exit = component.create();
        if (!exit)
            return false;
        exit->setParent(stack);
        return stack->setProperty("popExit", QVariant::fromValue(exit));
    }

    // An item of the current page, else of the window (its popups live in the overlay).
    // Items made by repeaters and views have no QObject parent, so the visual tree is
    // searched as well.
    [[nodiscard]] QQuickItem *find(const QString &name) const
    {
        if (QQuickItem *page = currentPage()) {
            if (auto *item = page->findChild<QQuickItem *>(name))
                return item;
            if (auto *item = findVisual(page, name))
                return item;
        }
        if (auto *item = window->findChild<QQuickItem *>(name))
            return item;
        return findVisual(window->contentItem(), name);
    }
    [[nodiscard]] static QQuickItem *findVisual(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        const auto children = root->childItems();
        for (QQuickItem *child : children) {
            if (auto *item = findVisual(child, name))
                return item;
        }
        return nullptr;
    }
    // The texts of every banner on view in the window.
    [[nodiscard]] QStringList bannerTexts() const { return bannerTextsUnder(window->contentItem()); }
    [[nodiscard]] static QStringList bannerTextsUnder(QQuickItem *root)
    {
        QStringList texts;
        if (!root)
            return texts;
        if (root->objectName() == QLatin1String("bannerMessage") && root->isVisible())
            texts.append(root->property("text").toString());
        const auto children = root->childItems();
        for (QQuickItem *child : children)
            texts.append(bannerTextsUnder(child));
        return texts;
    }
    // The named item once it is shown, else null after the time.
    [[nodiscard]] QQuickItem *waitForShown(const QString &name, int timeoutMs = 5000) const
    {
        QQuickItem *item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = find(name)) && item->isVisible(); }, timeoutMs);
        return item && item->isVisible() ? item : nullptr;
    }
    [[nodiscard]] QObject *findObject(const QString &name) const
    {
        if (QQuickItem *page = currentPage()) {
            if (auto *object = page->findChild<QObject *>(name))
                return object;
        }
        return window->findChild<QObject *>(name);
    }

    // Waits until a user could tap the item where it is: shown, faded fully in (its own and
    // its parents' entrance animations are over) and no longer moving (a tile rising, a
    // sheet or drawer sliding in, a tab swiping over). False when it is not so in time.
    [[nodiscard]] static bool waitUntilAtRest(QQuickItem *item, int timeoutMs = 5000)
    {
        QPointF last(qQNaN(), qQNaN());
        int stillPolls = 0;
        return item && QTest::qWaitFor(
                   [&] {
                       bool shown = item->isVisible();
                       for (const QQuickItem *it = item; shown && it; it = it->parentItem())
                           shown = it->opacity() >= 1.0;
                       const QPointF now = item->mapToScene(QPointF(0, 0));
                       stillPolls = shown && now == last ? stillPolls + 1 : 0;
                       last = now;
                       // Several polls apart, so that at least one animation frame came between.
                       return stillPolls >= 4;
                   },
                   timeoutMs);
    }

    // Scrolls the views that hold the item until it is inside the window.
    void ensureVisible(QQuickItem *item) const
    {
        for (QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
            if (!ancestor->inherits("QQuickFlickable"))
                continue;
            auto *content = ancestor->property("contentItem").value<QQuickItem *>();
            const QPointF inContent = item->mapToItem(content, QPointF(0, 0));
            // A list view's content need not start at 0: its origin moves as it learns the
            // real heights of the rows above those it made.
            const qreal minY = ancestor->property("originY").toReal() - ancestor->property("topMargin").toReal();
            const qreal maxY = std::max(minY, ancestor->property("originY").toReal() + ancestor->property("contentHeight").toReal()
                                                  + ancestor->property("bottomMargin").toReal() - ancestor->height());
            const qreal wanted = inContent.y() + item->height() / 2 - ancestor->height() / 2;
            ancestor->setProperty("contentY", std::clamp(wanted, minY, maxY));
        }
    }

    // The item drawn on top at a point of the window (scene coordinates), as a press there
    // would meet it: siblings are taken by z, then by order; hidden, transparent and clipped
    // away ones are skipped.
    [[nodiscard]] QQuickItem *topItemAt(const QPointF &scenePoint) const
    {
        return topItemIn(window->contentItem(), scenePoint);
    }
    [[nodiscard]] static QQuickItem *topItemIn(QQuickItem *root, const QPointF &scenePoint)
    {
        QList<QQuickItem *> children = root->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QQuickItem *child = *it;
            if (!child->isVisible() || child->opacity() <= 0.0)
                continue;
            if (child->clip() && !child->contains(child->mapFromScene(scenePoint)))
                continue;
            if (QQuickItem *found = topItemIn(child, scenePoint))
                return found;
        }
        return root->contains(root->mapFromScene(scenePoint)) ? root : nullptr;
    }
    // Whether the item is the one on top at its own centre (it or a part of it).
    [[nodiscard]] bool isOnTop(QQuickItem *item) const
    {
        const QQuickItem *top = topItemAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        return top && (top == item || item->isAncestorOf(top));
    }

    void click(QQuickItem *item) const
    {
        ensureVisible(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Presses at a point of the window (scene coordinates), moves by `by` in a dozen steps a
    // frame apart, as a finger dragging would, and lets go there.
    void drag(QPoint from, QPoint by) const
    {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(window, from + by * step / 12, 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, 16);
    }

    // Keyboard walks: presses Tab (or Shift+Tab) until the item has the focus; false when it
    // is never reached.
    [[nodiscard]] bool tabTo(const QQuickItem *target, int presses = 60, bool backwards = false) const
    {
        for (int i = 0; target && i < presses; ++i) {
            if (window->activeFocusItem() == target)
                return true;
            if (backwards)
                QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(window, Qt::Key_Tab);
        }
        return target && window->activeFocusItem() == target;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window, key, modifiers);
    }

    // Picks a file through a picker's open dialog as a person would by keys: its full path
    // typed where the keyboard is (the dialog's name field), then Return. False when the
    // picker did not open its dialog or the dialog did not take the pick.
    [[nodiscard]] static bool pickFile(QObject *picker, const QString &path)
    {
        if (!picker || !QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, 5000))
            return false;
        auto *behind = qobject_cast<FilePickerDialog *>(picker->property("dialog").value<QObject *>());
        QPointer<QFileDialog> dialog = behind ? behind->dialog() : nullptr;
        if (!dialog || !QTest::qWaitFor([&] {
                return dialog && dialog->isVisible()
                       && QApplication::focusWidget() == dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            }, 5000))
            return false;
        QTest::keyClicks(static_cast<QWidget *>(nullptr), path);
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        return QTest::qWaitFor([&] { return (!dialog || !dialog->isVisible()) && !picker->property("opened").toBool(); }, 5000);
    }

    // Types into a FormField (its `field`) or a plain text field.
    void type(QQuickItem *fieldOrRow, const QString &text) const
    {
        auto *field = fieldOrRow->property("field").value<QQuickItem *>();
        if (!field)
            field = fieldOrRow;
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    void clearField(QQuickItem *fieldOrRow) const
    {
        auto *field = fieldOrRow->property("field").value<QQuickItem *>();
        (field ? field : fieldOrRow)->setProperty("text", QString());
    }

    [[nodiscard]] static QString errorOf(QQuickItem *formField)
    {
        return formField->property("errorText").toString();
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *stack = nullptr;
};
