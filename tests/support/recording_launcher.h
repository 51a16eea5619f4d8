#pragma once

#include "utils/url_launcher.h"

#include <QList>
#include <QUrl>

#include <stdexcept>

// Answers "can this be opened" as scripted and records what it was asked to open.
class RecordingLauncher : public UrlLauncher
{
public:
    bool canOpen = true;
    bool fail = false;
    bool opens = true;
    QList<QUrl> asked;
    QList<QUrl> opened;

    QCoro::Task<bool> canLaunch(QUrl url) override
    {
        asked.append(url);
        if (fail)
            throw std::runtime_error("launcher broke");
        co_return canOpen;
    }
    QCoro::Task<bool> launch(QUrl url) override
    {
        opened.append(url);
        co_return opens;
    }
};
