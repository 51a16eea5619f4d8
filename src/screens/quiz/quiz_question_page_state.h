#pragma once

#include "screens/quiz/quiz_audio_player.h"
#include "screens/quiz/quiz_session_state.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The state of one visit to the question page: which numbered question is shown, the
// per-visit stopwatch, the page's sound player with the learner's once-only rule and
// audio lock, and the moves between questions. The page's QML binds to it and calls
// its operations; answers and times go to the shared quiz session.
class QuizQuestionPageState : public QuizSessionState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAdmin READ isAdmin WRITE setAdmin NOTIFY changed)
    Q_PROPERTY(int currentDisplay READ currentDisplay NOTIFY changed)
    Q_PROPERTY(int numberedCount READ numberedCount NOTIFY changed)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString selectedLetter READ selectedLetter NOTIFY changed)
    Q_PROPERTY(bool audioLocked READ isAudioLocked NOTIFY changed)
    Q_PROPERTY(bool audioPlaying READ isAudioPlaying NOTIFY changed)
    Q_PROPERTY(QString playingFile READ playingFile NOTIFY changed)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY changed)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY changed)
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY changed)
    Q_PROPERTY(QString contactLine READ contactLine CONSTANT)

public:
    // Capitalised: QML reads only enum values that begin with a capital.
    enum class MediaKind { Picture, Sound, Video, Other };
    Q_ENUM(MediaKind)

    using Clock = std::function<qint64()>;

    using PlayerFactory = std::function<std::unique_ptr<QuizAudioPlayer>()>;

    // The product's page: its sound player is made at the first sound played, so a page
    // without sound never builds one.
    explicit QuizQuestionPageState(QObject *parent = nullptr);
    // Takes the player (tests pass a scripted one) and a millisecond clock.
    QuizQuestionPageState(std::unique_ptr<QuizAudioPlayer> player, Clock clock, QObject *parent = nullptr);
    ~QuizQuestionPageState() override;

    [[nodiscard]] bool isAdmin() const { return m_isAdmin; }
    void setAdmin(bool admin);

    // Shows the first question of the visit and starts its stopwatch.
    Q_INVOKABLE void open(int initialDisplay);
    Q_INVOKABLE void goTo(int displayNumber);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // Answers the shown question and marks its number attended; allowed at any time.
    Q_INVOKABLE void selectAnswer(const QString &letter);
    // The back action: refused (with a message) while the learner's audio plays.
    Q_INVOKABLE bool requestBack();
    // "Go to Questions": stops the sound; the page then closes.
    Q_INVOKABLE void goToQuestions();
    // The page goes away however it is closed or replaced: the visit is recorded and
    // the player stopped. Safe to call twice.
    Q_INVOKABLE void leave();

    Q_INVOKABLE void playAudio(const QString &path);
    Q_INVOKABLE void rewindAudio();
    Q_INVOKABLE void fastForwardAudio();
    // Marks a video started; false (with a message) when a learner already started it.
    Q_INVOKABLE bool startVideo(const QString &path);
    // The full-screen page plays for anyone; the video still counts as played.
    Q_INVOKABLE void noteFullScreenVideo(const QString &path)
    {
        m_playedMedia.insert(path);
        Q_EMIT changed();
    }
    [[nodiscard]] Q_INVOKABLE bool isPlayed(const QString &path) const { return m_playedMedia.contains(path); }
    // A learner's sound or video that was started on this page.
    [[nodiscard]] Q_INVOKABLE bool isDone(const QString &path) const { return !m_isAdmin && isPlayed(path); }

    [[nodiscard]] int currentDisplay() const { return m_currentDisplay; }
    [[nodiscard]] int numberedCount() const;
    // Position in the session's questions of the shown number, if it has one.
    [[nodiscard]] std::optional<int> currentIndex() const;
    [[nodiscard]] bool hasQuestion() const { return currentIndex().has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString selectedLetter() const;
    [[nodiscard]] bool isAudioPlaying() const { return m_isAudioPlaying; }
    [[nodiscard]] QString playingFile() const { return m_playingFile.value_or(QString()); }
    [[nodiscard]] bool isAudioLocked() const { return m_isAudioPlaying && !m_isAdmin; }
    [[nodiscard]] bool canGoPrevious() const { return m_currentDisplay > 1 && !isAudioLocked(); }
    [[nodiscard]] bool canGoNext() const { return m_currentDisplay < numberedCount() && !isAudioLocked(); }
    [[nodiscard]] bool canLeave() const { return !isAudioLocked(); }

    // By extension, case-insensitive: png jpg jpeg gif webp; mp3 wav ogg m4a aac; mp4 mov avi mkv.
    [[nodiscard]] static MediaKind kindOf(const QString &path);
    [[nodiscard]] Q_INVOKABLE static QString fileName(const QString &path);
    [[nodiscard]] Q_INVOKABLE int mediaKind(const QString &path) const { return int(kindOf(path)); }
    // The local copy when it is on disk now, else the URL.
    [[nodiscard]] Q_INVOKABLE QUrl mediaSource(const QString &path) const;

    // The shown question's texts as escaped rich text: the question after its number
    // ("5. "), the passage, a choice ("A" to "D"); "" where there is nothing to show.
    [[nodiscard]] Q_INVOKABLE QString questionHtml() const;
    [[nodiscard]] Q_INVOKABLE QString passageHtml() const;
    [[nodiscard]] Q_INVOKABLE QString choiceHtml(const QString &letter) const;
    // The shown question's media paths; "" for none.
    [[nodiscard]] Q_INVOKABLE QString questionFile() const;
    [[nodiscard]] Q_INVOKABLE QString choiceFile(const QString &letter) const;
    // 16 from a window 1200 pixels wide, else 14.
    [[nodiscard]] Q_INVOKABLE static int baseTextSize(qreal windowWidth) { return windowWidth >= 1200 ? 16 : 14; }

    // The organisation's contact line, shown in the title bar of a landscape window.
    [[nodiscard]] static QString contactLine();
    [[nodiscard]] Q_INVOKABLE static bool showsContactLine(qreal width, qreal height) { return width > height; }

    // The sound player, or nullptr while no sound was played on this page.
    [[nodiscard]] QuizAudioPlayer *player() const { return m_player.get(); }

Q_SIGNALS:
    // A short message for the foot of the window.
    void message(const QString &text);

private:
    void onPlayerState(QuizAudioPlayer::State state);
    void onPlayerFailed(const QString &reason);
    void stopAudio();
    QuizAudioPlayer &ensurePlayer();
    void saveTime();
    void startStopwatch();
    [[nodiscard]] const UserQuizQuestion *currentQuestion() const;

    bool m_isAdmin = false;
    int m_currentDisplay = 1;
    bool m_isAudioPlaying = false;
    std::optional<QString> m_playingFile;
    QSet<QString> m_playedMedia;
    std::optional<qint64> m_visitStartedAt;
    bool m_left = false;
    std::unique_ptr<QuizAudioPlayer> m_player;
    PlayerFactory m_makePlayer;
    Clock m_clock;
    QTimer m_audioStartWatch;
};
