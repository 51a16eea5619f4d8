#include "test_environment.h"

#include "data/storage/file_downloads.h"
#include "endpoints/app_url.h"
#include "recording_launcher.h"
#include "screens/browsing/content_downloader.h"
#include "screens/quiz/screen_orientation.h"

TestEnvironment::TestEnvironment(const QString &backendOrigin, const Timings &timings)
    : m_ready(AppUrl::setBaseForTesting(backendOrigin))
{
    Timings::setForTesting(timings);
}

TestEnvironment::~TestEnvironment()
{
    // Every seam goes back to the product's own, whoever changed it during the case.
    ScreenOrientation::setForTesting(nullptr);
    UrlLauncher::setInstance(nullptr);
    ContentDownloader::setSavedFolderForTesting(QString());
    FileDownloads::setRootForTesting(QString());
    Timings::setForTesting(Timings{});
    AppUrl::setBaseForTesting(QString());
}

bool TestEnvironment::setBackend(const QString &origin)
{
    return AppUrl::setBaseForTesting(origin);
}

void TestEnvironment::setTimings(const Timings &timings)
{
    Timings::setForTesting(timings);
}

QString TestEnvironment::sandboxDownloads()
{
    if (!m_downloads) {
        m_downloads.emplace();
        FileDownloads::setRootForTesting(m_downloads->path());
    }
    return m_downloads->path();
}

QString TestEnvironment::sandboxSavedFiles()
{
    if (!m_savedFiles) {
        m_savedFiles.emplace();
        ContentDownloader::setSavedFolderForTesting(m_savedFiles->path());
    }
    return m_savedFiles->path();
}

RecordingLauncher &TestEnvironment::recordLaunches()
{
    if (!m_launcher) {
        auto launcher = std::make_unique<RecordingLauncher>();
        m_launcher = launcher.get();
        UrlLauncher::setInstance(std::move(launcher));
    }
    return *m_launcher;
}

void TestEnvironment::setOrientation(ScreenOrientation *orientation)
{
    ScreenOrientation::setForTesting(orientation);
}
