#pragma once

#include "app_window.h"

#include <QTest>

// Moving through the real window by keys alone, as a person without a mouse does, and the
// double click of one with a mouse.
namespace KeyWalk {

// Presses Tab until the item has the focus; false when it is never reached.
inline bool tabTo(AppWindow &app, QQuickItem *target, int presses = 60)
{
    return app.tabTo(target, presses);
}

// Tabs to the item and presses Return on it.
inline bool activate(AppWindow &app, QQuickItem *target, int presses = 60)
{
    if (!tabTo(app, target, presses))
        return false;
    QTest::keyClick(app.window, Qt::Key_Return);
    return true;
}

// A double click at the item's centre, as a person's habit of clicking twice sends it.
inline void doubleClick(AppWindow &app, QQuickItem *item)
{
    app.ensureVisible(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseDClick(app.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Waits until the screen of that name is on top and at rest.
inline bool waitForPage(AppWindow &app, const QString &name, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&] { return app.currentPageName() == name && app.isSettled(); }, timeoutMs);
}

} // namespace KeyWalk
