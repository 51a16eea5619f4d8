#include "utils/url_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <QCoro/QCoroProcess>

namespace {

std::unique_ptr<UrlLauncher> &installedLauncher()
{
    static std::unique_ptr<UrlLauncher> launcher;
    return launcher;
}

} // namespace

UrlLauncher::~UrlLauncher() = default;

UrlLauncher &UrlLauncher::instance()
{
    if (!installedLauncher())
        installedLauncher() = std::make_unique<DesktopUrlLauncher>();
    return *installedLauncher();
}

void UrlLauncher::setInstance(std::unique_ptr<UrlLauncher> launcher)
{
    installedLauncher() = std::move(launcher);
}

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))
        co_return true;
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // The freedesktop handler table answers for every other scheme (tel:, mailto:, ...).
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        co_return false;
    QProcess process;
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                            QStringLiteral("x-scheme-handler/") + scheme});
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::seconds(3));
    co_return finished && process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
#else
    co_return scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
#endif
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}
