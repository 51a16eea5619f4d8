#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// Every wait of the product in one value. The defaults are the real times; tests shorten
// them through the one override, setForTesting (tests/support's ScopedTimings wraps it).
struct Timings
{
    using Duration = std::chrono::milliseconds;

    // The splash's wait before the current-user check.
    Duration splash{2000};
    // Between a successful registration's banner and the login page.
    Duration afterRegistration{2000};

    // GET, POST and PUT of the session client give up after this; DELETE waits.
    Duration request{15000};
    // The login and registration requests of the login client.
    Duration login{10000};

    // How long one quiz media download may go without data.
    Duration quizMediaDownload{30000};
    // A quiz sound that neither starts nor fails within this time counts as failed.
    Duration audioStart{15000};

    // The catalogue's search waits for the typing to pause this long.
    Duration catalogueSearchDebounce{500};
    // Between a change in the catalogue and the reload of its folder list.
    Duration catalogueReloadPause{100};
    // The file (and status) sheets and the quiz-set sheet close this long after their success.
    Duration fileSheetClose{600};
    Duration quizSetSheetClose{400};

    // How long a download (a browsed file, a notice attachment, a catalogue file) may go
    // without data before it gives up.
    Duration downloadStall{30000};
    // A download still running after this shows its progress, with Cancel.
    Duration downloadProgress{1000};

    // A picture fetched with the session is given up after this, however fast it trickles.
    Duration picture{30000};

    // The word formatter: a tap waits this long for a second one before it counts as single...
    Duration doubleTap{300};
    // ...and a press held this long formats the word as a long press.
    Duration longPress{500};
    // The upload of a new question gives up after this.
    Duration questionUpload{30000};

    // The user administration's search waits for the typing to pause this long.
    Duration userSearchDebounce{500};
    // Between a successful change and the reload of the user list.
    Duration userReloadPause{100};
    // The user form stays open this long after its request and reload have finished.
    Duration userFormClose{400};
    // The password sheet drops the keyboard focus, waits, then shows its spinner...
    Duration passwordBeforeSend{150};
    // ...and closes this long after the change has been handled.
    Duration passwordClose{600};

    // The give-access search waits for the typing to pause this long.
    Duration accessSearchDebounce{300};

    // The notice search waits for the typing to pause this long before asking the backend.
    Duration noticeSearchDebounce{500};

    // After a next page of a list failed, scrolling asks for it again only once this has passed.
    Duration pageRetryPause{3000};

    // The waits in force: the defaults, unless a test has set others.
    [[nodiscard]] static const Timings &current();
    // Replaces the waits in force for every later read; Timings{} restores the real ones.
    static void setForTesting(const Timings &timings);
};

// The waits QML's own timers use, read from Timings::current().
class QmlTimings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Timings)
    QML_SINGLETON
    Q_PROPERTY(int fileSheetCloseMs READ fileSheetCloseMs CONSTANT)
    Q_PROPERTY(int quizSetSheetCloseMs READ quizSetSheetCloseMs CONSTANT)
    Q_PROPERTY(int doubleTapMs READ doubleTapMs CONSTANT)
    Q_PROPERTY(int longPressMs READ longPressMs CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static int fileSheetCloseMs() { return int(Timings::current().fileSheetClose.count()); }
    [[nodiscard]] static int quizSetSheetCloseMs() { return int(Timings::current().quizSetSheetClose.count()); }
    [[nodiscard]] static int doubleTapMs() { return int(Timings::current().doubleTap.count()); }
    [[nodiscard]] static int longPressMs() { return int(Timings::current().longPress.count()); }
};
