#pragma once

#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "my_app.h"
#include "test_support.h"
#include "data/storage/quiz_media_cache.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

#include <memory>

// What a quiz screen's test stands on: the loopback backend the client's base address
// points at, sandboxed session stores and an empty media cache; and, for a screen tested
// on its own rather than in the application window, a bare window with the app's engine.
class QuizPageFixture
{
public:
    QuizPageFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir(QuizMediaCache::folderPath()).removeRecursively();
        m_server = std::make_unique<LoopbackServer>();
        m_stores = std::make_unique<SandboxedStores>();
        m_baseSet = AppUrl::setBaseForTesting(m_server->origin());
    }

    ~QuizPageFixture()
    {
        // The window and its engine go before the backend they may still be talking to.
        m_window.reset();
        m_engine.reset();
        AppUrl::setBaseForTesting(QString());
    }

    QuizPageFixture(const QuizPageFixture &) = delete;
    QuizPageFixture &operator=(const QuizPageFixture &) = delete;

    [[nodiscard]] bool isReady() const { return m_baseSet; }
    [[nodiscard]] LoopbackServer &server() const { return *m_server; }
    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    [[nodiscard]] QQmlApplicationEngine *engine() const { return m_engine.get(); }

    // Makes the engine and shows a window of the size; true once it is exposed.
    [[nodiscard]] bool showWindow(const QSize &size)
    {
        MyApp::configure();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        MyApp::configureEngine(*m_engine);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(size);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    // The screen of a file of the module (e.g. "screens/quiz/UserQuizLoadPage.qml"),
    // made with the values the page stack would give it and filling the window; nullptr,
    // with the reason in errorString(), when it cannot be made.
    [[nodiscard]] std::unique_ptr<QQuickItem> createPage(const QString &file, const QVariantMap &values)
    {
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Ovik/") + file));
        std::unique_ptr<QQuickItem> page;
        if (component.isReady()) {
            // In the window before it completes, as the page stack does: bindings that look
            // up the window (layers over the whole window) see it from the start.
            QObject *object = component.beginCreate(m_engine->rootContext());
            page.reset(qobject_cast<QQuickItem *>(object));
            if (!page)
                delete object;
            else {
                component.setInitialProperties(page.get(), values);
                page->setParentItem(m_window->contentItem());
                page->setSize(m_window->size());
            }
            component.completeCreate();
        }
        m_error = component.errorString();
        return page;
    }
    [[nodiscard]] QString errorString() const { return m_error; }

    // An item of the page by object name; items that repeaters and views make have no
    // QObject parent, so the visual tree is searched as well.
    [[nodiscard]] static QQuickItem *find(QQuickItem *page, const QString &name)
    {
        if (auto *item = page->findChild<QQuickItem *>(name))
            return item;
        return AppWindow::findVisual(page, name);
    }

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<SandboxedStores> m_stores;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    bool m_baseSet = false;
    QString m_error;
};
