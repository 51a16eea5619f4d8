#pragma once

#include "app_window.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Presses Tab until the target has the window's focus, as a person would; false when it
// is not reached within `presses`.
inline bool tabTo(const AppWindow &app, const QQuickItem *target, int presses = 60)
{
    return app.tabTo(target, presses);
}

// Whether the window's focus lies on or inside the item.
inline bool focusIsIn(const AppWindow &app, const QQuickItem *item)
{
    const QQuickItem *focus = app.window->activeFocusItem();
    return focus && item && (focus == item || item->isAncestorOf(focus));
}
