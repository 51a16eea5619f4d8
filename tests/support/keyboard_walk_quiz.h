#pragma once

#include "app_window.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Presses Tab until the target has the window's focus, as a person would; false when it
// is not reached within `presses`.
inline bool tabTo(const AppWindow &app, const QQuickItem *target, int presses = 60)
{
    for (int i = 0; i < presses; ++i) {
        if (app.window->activeFocusItem() == target)
            return true;
        QTest::keyClick(app.window, Qt::Key_Tab);
    }
    return app.window->activeFocusItem() == target;
}

// Whether the window's focus lies on or inside the item.
inline bool focusIsIn(const AppWindow &app, const QQuickItem *item)
{
    const QQuickItem *focus = app.window->activeFocusItem();
    return focus && item && (focus == item || item->isAncestorOf(focus));
}
