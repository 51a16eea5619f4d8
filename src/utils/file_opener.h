#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Hands a downloaded file to the system's default application, but only documents,
// pictures, sounds and videos: anything that could run (programs, scripts, web pages,
// desktop entries) is refused, whatever its name says.
class FileOpener
{
public:
    enum class Outcome { Opened, Refused, NoApplication, Missing };

    // Decided by the file's content and name together (QMimeDatabase).
    [[nodiscard]] static bool isOpenable(const QString &path);
    [[nodiscard]] static QString mimeTypeOf(const QString &path);

    // Opens through the URL launcher (tests put a recording one in its place).
    [[nodiscard]] static QCoro::Task<Outcome> open(QString path);
    // The message a screen shows for an outcome.
    [[nodiscard]] static QString message(Outcome outcome);
};
