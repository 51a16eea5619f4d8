#pragma once

#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_support.h"
#include "utils/banner_host.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;

// One backend, one screen and shortened waits for a catalogue view-model test case.
struct CatalogueFixture
{
    CatalogueFixture()
    {
        server = std::make_unique<LoopbackServer>();
        environment.emplace(server->origin(), Timings{.catalogueSearchDebounce = 60ms, .catalogueReloadPause = 10ms,
                                                      .fileSheetClose = 10ms, .quizSetSheetClose = 10ms});
        screen = std::make_unique<TestScreen>();
    }

    [[nodiscard]] QObject *context() const { return screen->context(); }

    // The messages of the banners shown so far, "Error: ..." or "Success: ...".
    [[nodiscard]] QStringList banners() const
    {
        QStringList shown;
        for (const BannerHost::Banner &banner : screen->banners->banners())
            shown.append(banner.title + QStringLiteral(": ") + banner.message);
        return shown;
    }

    // Requests of one method and path, in arrival order.
    [[nodiscard]] std::vector<LoopbackServer::Request> requestsTo(const std::string &method,
                                                                  const std::string &path) const
    {
        std::vector<LoopbackServer::Request> matching;
        for (const LoopbackServer::Request &request : server->requests()) {
            if (request.method == method && request.path == path)
                matching.push_back(request);
        }
        return matching;
    }

    std::unique_ptr<LoopbackServer> server;
    std::optional<TestEnvironment> environment;
    std::unique_ptr<TestScreen> screen;
};

// A small picture file of the given format in dir.
inline QString writePicture(const QTemporaryDir &dir, const QString &name, const char *format)
{
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 200, 128));
    const QString path = dir.filePath(name);
    if (!image.save(path, format))
        return {};
    return path;
}

inline bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}
