#pragma once

#include "app_window.h"
#include "utils/keyboard_navigation.h"

#include <QQuickItem>
#include <QTest>

// Key walks through the user and access screens of the real window.
namespace KeyboardWalk {

// Presses Tab until the item has the window's focus; false when it never gets it.
inline bool tabTo(AppWindow &app, QQuickItem *target, int presses = 60)
{
    return app.tabTo(target, presses);
}

// The text field of a FormField-like row (its `field`), or the item itself.
inline QQuickItem *fieldOf(QQuickItem *row)
{
    auto *field = row ? row->property("field").value<QQuickItem *>() : nullptr;
    return field ? field : row;
}

inline bool hasFocus(AppWindow &app, QQuickItem *item)
{
    return item && app.window->activeFocusItem() == item;
}

// Types the text as key presses into whatever has the focus.
inline void typeKeys(AppWindow &app, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(app.window, c.toLatin1());
}

// Types the text, then Return.
inline void typeThenReturn(AppWindow &app, const QString &text)
{
    typeKeys(app, text);
    QTest::keyClick(app.window, Qt::Key_Return);
}

// Whether the window's focus lies inside the popup (a Popup, Dialog or Drawer).
inline bool focusInside(AppWindow &app, QObject *popup)
{
    QQuickItem *focused = app.window->activeFocusItem();
    return popup && focused && KeyboardNavigation::popupOf(focused) == popup;
}

// Presses Tab that many times, then Alt+Left (back): true when the focus stayed inside the
// open popup all along and the popup is still open.
inline bool keysStayInside(AppWindow &app, QObject *popup, int tabs)
{
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(app.window, Qt::Key_Tab);
        if (!focusInside(app, popup)) {
            qWarning("the focus left the popup at Tab %d", i + 1);
            return false;
        }
    }
    QTest::keyClick(app.window, Qt::Key_Left, Qt::AltModifier);
    return popup->property("opened").toBool();
}

} // namespace KeyboardWalk
