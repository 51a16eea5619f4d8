#pragma once

#include "data/json.h"
#include "data/storage/memory_credential_store.h"

#include <QByteArray>
// QTest's qfloat16 comparison is a candidate of every QCOMPARE of a Json; the JSON library
// asks of each candidate type whether it can be built, so the type must be complete.
#include <QFloat16>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <QCoro/QCoroTask>

class QQmlEngine;
class QQuickItem;

#include <exception>
#include <memory>
#include <optional>

class BannerHost;
class AppNavigator;

// The window services a view model reaches through its context, without a window:
// a context object parented to a banner host and a navigator.
class TestScreen
{
public:
    TestScreen();
    ~TestScreen();

    [[nodiscard]] QObject *context() const { return m_page; }
    // Closes the screen: the context is gone, as when a page is popped.
    void close();

    BannerHost *banners = nullptr;
    AppNavigator *navigator = nullptr;

private:
    std::unique_ptr<QObject> m_window;
    QObject *m_page = nullptr;
};

// Puts the session stores in a sandbox for one test case: an in-memory credential store
// and a preference file in a temporary folder. Restored on destruction.
class SandboxedStores
{
public:
    SandboxedStores();
    ~SandboxedStores();

    MemoryCredentialStore &secrets() const { return *m_secrets; }
    [[nodiscard]] QString preferenceFile() const;

private:
    QTemporaryDir m_dir;
    MemoryCredentialStore *m_secrets = nullptr;
};

// Waits for a coroutine in a nested event loop and gives its result, rethrowing what it
// threw (QCoro::waitFor alone never returns when the task throws).
template<typename T>
T await(QCoro::Task<T> &&task)
{
    std::exception_ptr error;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(runner());
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> &&task)
{
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(runner());
    if (error)
        std::rethrow_exception(error);
}

// Parses JSON text in a test, failing loudly on a typo in the fixture.
Json json(const char *text);

// A mono 16-bit PCM WAV of silence, 8 kHz, the given length: a clip every player reads.
QByteArray silentWav(int milliseconds);

// A small PNG of one colour, as a backend would serve an icon.
QByteArray pngBytes(int width, int height, Qt::GlobalColor color);

// A value of one of the module's QML singletons (a screen theme), as the screens read it.
QVariant themeValue(QQmlEngine &engine, const QString &singleton, const char *property);

// What under root makes each frame or each new card of a list dear: shown items drawn
// through an offscreen layer, shader effects, and popups already made (a menu, a dialog),
// each as its class name and object name.
QStringList drawingCostsIn(QQuickItem *root);
