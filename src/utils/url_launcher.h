#pragma once

#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

// Opens links in external applications. Qt can open a link but cannot say beforehand
// whether anything will handle it, so that question lives behind this interface too;
// tests put a recording launcher in its place.
class UrlLauncher
{
public:
    virtual ~UrlLauncher();

    // Whether some application claims links of this kind.
    [[nodiscard]] virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    // Hands the link to the system; gives whether it accepted it.
    [[nodiscard]] virtual QCoro::Task<bool> launch(QUrl url) = 0;

    [[nodiscard]] static UrlLauncher &instance();
    // Replaces the launcher (tests); null restores the system's.
    static void setInstance(std::unique_ptr<UrlLauncher> launcher);
};

// The system's launcher: QDesktopServices opens the link; web and mail links always
// have a handler on a desktop, other schemes are asked of the desktop's handler table.
class DesktopUrlLauncher : public UrlLauncher
{
public:
    [[nodiscard]] QCoro::Task<bool> canLaunch(QUrl url) override;
    [[nodiscard]] QCoro::Task<bool> launch(QUrl url) override;
};
