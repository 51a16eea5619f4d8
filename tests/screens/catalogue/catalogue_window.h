#pragma once

#include "app_window.h"
#include "test_support.h"

#include <QSize>
#include <QTest>

#include <memory>

// The real window, signed in as the administrator, on the folder management screen opened
// from the dashboard's tile as the administrator opens it; the window is given `size`, when
// valid, before the list loads. Null when a step does not come in time.
inline std::unique_ptr<AppWindow> openFolderManagement(QSize size = QSize())
{
    using namespace Qt::StringLiterals;
    auto app = std::make_unique<AppWindow>();
    if (app->isReady() && size.isValid())
        app->window->resize(size);
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    QQuickItem *tile = app->find(u"tile_folders"_s);
    if (!AppWindow::waitUntilAtRest(tile))
        return {};
    app->click(tile);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"FolderManagementScreen"_s && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    return app;
}
