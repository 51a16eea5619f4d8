#pragma once

#include "data/json.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class BannerHost;
class AppNavigator;
class MemoryCredentialStore;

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

// Parses JSON text in a test, failing loudly on a typo in the fixture.
Json json(const char *text);
