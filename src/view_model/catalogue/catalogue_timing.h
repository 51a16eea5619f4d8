#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The waits of the catalogue: the search debounce, the pause before a folder list reloads
// after a change, and the pauses before the file and quiz-set sheets close themselves.
// Tests shorten them; the product keeps the defaults.
class CatalogueTiming : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fileSheetCloseMs READ fileSheetCloseMs CONSTANT)
    Q_PROPERTY(int quizSetSheetCloseMs READ quizSetSheetCloseMs CONSTANT)

public:
    struct Delays
    {
        std::chrono::milliseconds searchDebounce{500};
        std::chrono::milliseconds reloadPause{100};
        std::chrono::milliseconds fileSheetClose{600};
        std::chrono::milliseconds quizSetSheetClose{400};
    };

    using QObject::QObject;

    [[nodiscard]] static const Delays &delays();
    [[nodiscard]] static std::chrono::milliseconds searchDebounce() { return delays().searchDebounce; }
    [[nodiscard]] static std::chrono::milliseconds reloadPause() { return delays().reloadPause; }
    [[nodiscard]] static int fileSheetCloseMs() { return int(delays().fileSheetClose.count()); }
    [[nodiscard]] static int quizSetSheetCloseMs() { return int(delays().quizSetSheetClose.count()); }

    static void setForTesting(const Delays &delays);
    static void reset();
};
