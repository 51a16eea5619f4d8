#pragma once

#include "data/timings.h"
#include "test_support.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class MemoryCredentialStore;
class RecordingLauncher;
class ScreenOrientation;

// The application-wide seams a test case changes, set in one place and all restored when the
// environment goes: the backend origin, the waits, the session stores, the download folders,
// the URL launcher and the screen orientation. A test's init() makes one, its cleanup() drops
// it, and nothing a case changed leaks into the next: every seam is restored, also one
// the case set directly.
//
//     m_server = std::make_unique<LoopbackServer>();
//     m_env.emplace(m_server->origin(), Timings{.splash = 0ms});
//     QVERIFY(m_env->isReady());
class TestEnvironment
{
public:
    // Points the client at the backend origin (a loopback server's), puts the session stores
    // in a sandbox and the given waits in force.
    explicit TestEnvironment(const QString &backendOrigin, const Timings &timings = Timings{});
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // Whether the client took the origin (only loopback origins may be plain http).
    [[nodiscard]] bool isReady() const { return m_ready; }

    [[nodiscard]] MemoryCredentialStore &secrets() const { return m_stores.secrets(); }
    [[nodiscard]] QString preferenceFile() const { return m_stores.preferenceFile(); }

    // Another backend origin for the rest of the case, e.g. a closed port.
    bool setBackend(const QString &origin);
    void setTimings(const Timings &timings);

    // Downloads of the library and the notices go into a temporary folder of their own;
    // gives its path.
    QString sandboxDownloads();
    // The learner's saved files go into a temporary folder of their own; gives its path.
    QString sandboxSavedFiles();
    // Links and files are "opened" by a launcher that only records what it was asked.
    RecordingLauncher &recordLaunches();
    void setOrientation(ScreenOrientation *orientation);

private:
    SandboxedStores m_stores;
    std::optional<QTemporaryDir> m_downloads;
    std::optional<QTemporaryDir> m_savedFiles;
    RecordingLauncher *m_launcher = nullptr;
    bool m_ready = false;
};
