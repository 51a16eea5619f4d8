/*
 * Drives one visit to the question page: open() and goTo() choose the display number, and the
 * texts, files and answer shown are looked up through the session's map from display number to
 * question index. Each shown question is timed from startStopwatch() to saveTime(), which must run
 * before the number changes. Sound goes from playAudio() to the player, whose events come back
 * through onPlayerState() and onPlayerFailed(). m_playingFile names the clip the page still cares
 * about, and m_isAudioPlaying holds a learner on the question while it is true.
 */
#include "screens/quiz/quiz_question_page_state.h"

#include "data/file_names.h"
#include "data/timings.h"
#include "screens/quiz/quiz_media_rules.h"
#include "screens/quiz/quiz_text.h"
#include "contact_config.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQuestionPage, "ovik.quiz.page", QtInfoMsg)

namespace {

// Milliseconds since the first call, not a time of day. Only the difference between two readings
// means anything, which is all the stopwatch uses.
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

QuizQuestionPageState::QuizQuestionPageState(QObject *parent)
    : QuizQuestionPageState(nullptr, &monotonicMs, parent)
{
    m_makePlayer = [] { return std::make_unique<MultimediaAudioPlayer>(); };
}

// A null player is allowed if m_makePlayer is set afterwards, as the constructor above does,
// because ensurePlayer() calls it for the first sound.
QuizQuestionPageState::QuizQuestionPageState(std::unique_ptr<QuizAudioPlayer> player, Clock clock, QObject *parent)
    : QuizSessionState(parent)
    , m_clock(std::move(clock))
{
    if (player) {
        m_player = std::move(player);
        connect(m_player.get(), &QuizAudioPlayer::stateChanged, this, &QuizQuestionPageState::onPlayerState);
        connect(m_player.get(), &QuizAudioPlayer::failed, this, &QuizQuestionPageState::onPlayerFailed);
    }
    // A clip that reports nothing in time is handled like a player error, so a silent player
    // cannot keep the learner locked.
    m_audioStartWatch.setSingleShot(true);
    connect(&m_audioStartWatch, &QTimer::timeout, this,
            [this] { onPlayerFailed(QStringLiteral("the clip did not start in time")); });
}

QuizAudioPlayer &QuizQuestionPageState::ensurePlayer()
{
    // The signals are connected once, when the player is made, so later clips on the same player
    // do not deliver their events twice.
    if (!m_player) {
        m_player = m_makePlayer();
        connect(m_player.get(), &QuizAudioPlayer::stateChanged, this, &QuizQuestionPageState::onPlayerState);
        connect(m_player.get(), &QuizAudioPlayer::failed, this, &QuizQuestionPageState::onPlayerFailed);
    }
    return *m_player;
}

QuizQuestionPageState::~QuizQuestionPageState()
{
    leave();
}

void QuizQuestionPageState::setAdmin(bool admin)
{
    if (m_isAdmin == admin)
        return;
    m_isAdmin = admin;
    Q_EMIT changed();
}

int QuizQuestionPageState::numberedCount() const
{
    return viewModel() ? viewModel()->numberedCount() : 0;
}

std::optional<int> QuizQuestionPageState::currentIndex() const
{
    const UserQuizViewModel *session = viewModel();
    if (!session)
        return std::nullopt;
    const auto it = session->displayToIndex().constFind(m_currentDisplay);
    // The map may name an index beyond the loaded questions. Refusing it here is what lets
    // currentQuestion() call at() without a check of its own.
    if (it == session->displayToIndex().constEnd() || *it >= session->questionCount())
        return std::nullopt;
    return *it;
}

const UserQuizQuestion *QuizQuestionPageState::currentQuestion() const
{
    const std::optional<int> index = currentIndex();
    // The pointer reaches into the session's question list. Use it at once, as the callers here
    // do, and do not keep it across a change of the questions.
    return index ? &viewModel()->questions().at(*index) : nullptr;
}

QString QuizQuestionPageState::questionHtml() const
{
    const UserQuizQuestion *question = currentQuestion();
    if (!question)
        return QString();
    return QuizText::richText(question->question, question->questionWordFormatting,
                              QString::number(m_currentDisplay) + QStringLiteral(". "));
}

QString QuizQuestionPageState::passageHtml() const
{
    const UserQuizQuestion *question = currentQuestion();
    return question ? QuizText::richText(question->optionalText, question->optionalWordFormatting) : QString();
}

QString QuizQuestionPageState::choiceHtml(const QString &letter) const
{
    const UserQuizQuestion *question = currentQuestion();
    if (!question)
        return QString();
    return QuizText::richText(question->choices().value(letter), question->choiceWordFormattings().value(letter));
}

QString QuizQuestionPageState::questionFile() const
{
    const UserQuizQuestion *question = currentQuestion();
    return question ? question->questionFile : QString();
}

QString QuizQuestionPageState::choiceFile(const QString &letter) const
{
    const UserQuizQuestion *question = currentQuestion();
    return question ? question->choiceFiles().value(letter) : QString();
}

QString QuizQuestionPageState::title() const
{
    return u'Q' + QString::number(m_currentDisplay) + QStringLiteral(" - ") + quizSetName();
}

QString QuizQuestionPageState::selectedLetter() const
{
    const std::optional<int> index = currentIndex();
    // An unanswered question and a number without a question both give an empty string.
    return index && viewModel() ? viewModel()->answerFor(*index).value_or(QString()) : QString();
}

void QuizQuestionPageState::startStopwatch()
{
    m_visitStartedAt = m_clock();
}

void QuizQuestionPageState::open(int initialDisplay)
{
    // Without this, a page opened again after leave() would have its next leave() return early and
    // lose the time of the visit.
    m_left = false;
    m_currentDisplay = initialDisplay;
    startStopwatch();
    Q_EMIT changed();
}

void QuizQuestionPageState::saveTime()
{
    if (!m_visitStartedAt)
        return;
    const qint64 elapsedMs = m_clock() - *m_visitStartedAt;
    // Reset as soon as it is read, so a visit is recorded once even when leave() follows another
    // save. The time is dropped if there is no session or the number has no question.
    m_visitStartedAt.reset();
    UserQuizViewModel *session = viewModel();
    if (!session)
        return;
    const auto it = session->displayToIndex().constFind(m_currentDisplay);
    // Part seconds are cut on each visit: 12900 ms is recorded as 12.
    if (it != session->displayToIndex().constEnd())
        session->recordTimeForQuestion(*it, int(elapsedMs / 1000));
}

void QuizQuestionPageState::stopAudio()
{
    if (!m_isAudioPlaying)
        return;
    m_audioStartWatch.stop();
    m_isAudioPlaying = false;
    // Forgotten before the player is stopped, so a late start or error of this clip is recognised
    // as no longer wanted.
    m_playingFile.reset();
    if (m_player)
        m_player->stop();
}

void QuizQuestionPageState::goTo(int displayNumber)
{
    // The order matters: saveTime() books the elapsed time on m_currentDisplay, so it has to run
    // while that is still the old number. The new number is not checked here; next() and
    // previous() ask canGoNext() and canGoPrevious() first, which cover both the range and the
    // audio lock.
    stopAudio();
    saveTime();
    m_currentDisplay = displayNumber;
    startStopwatch();
    Q_EMIT changed();
}

void QuizQuestionPageState::next()
{
    if (canGoNext())
        goTo(m_currentDisplay + 1);
}

void QuizQuestionPageState::previous()
{
    if (canGoPrevious())
        goTo(m_currentDisplay - 1);
}

void QuizQuestionPageState::selectAnswer(const QString &letter)
{
    UserQuizViewModel *session = viewModel();
    if (!session)
        return;
    const auto it = session->displayToIndex().constFind(m_currentDisplay);
    if (it == session->displayToIndex().constEnd())
        return;
    // Two keys are in use: the answer is stored under the question's index, the attended mark
    // under its display number.
    session->selectAnswer(*it, letter);
    session->markAttended(m_currentDisplay);
}

bool QuizQuestionPageState::requestBack()
{
    // The lock applies to learners only; for an admin the sound is stopped and the page may close.
    if (isAudioLocked()) {
        Q_EMIT message(QStringLiteral("Please wait for audio to finish"));
        return false;
    }
    stopAudio();
    return true;
}

void QuizQuestionPageState::goToQuestions()
{
    if (!canLeave())
        return;
    stopAudio();
}

void QuizQuestionPageState::leave()
{
    if (m_left)
        return;
    m_left = true;
    saveTime();
    m_audioStartWatch.stop();
    if (m_player) {
        // Disconnected before the stop, so that events raised by stopping do not reach a page that
        // is leaving or, when called from the destructor, being destroyed.
        m_player->disconnect(this);
        m_player->stop();
    }
    m_isAudioPlaying = false;
    m_playingFile.reset();
}

QUrl QuizQuestionPageState::mediaSource(const QString &path) const
{
    const UserQuizViewModel *session = viewModel();
    if (!session)
        return QUrl(UserQuizViewModel::mediaUrlFor(path));
    const QString local = session->localPath(path);
    // The disk is checked at each call, so a local copy that has appeared or vanished since the
    // last one is taken into account.
    if (!local.isEmpty() && QFileInfo::exists(local))
        return QUrl::fromLocalFile(local);
    return QUrl(session->buildMediaUrl(path));
}

void QuizQuestionPageState::playAudio(const QString &path)
{
    if (m_left)
        return;
    // Played media is remembered by path, not by question, so a clip used by two questions plays
    // once for a learner.
    if (!m_isAdmin && m_playedMedia.contains(path)) {
        Q_EMIT message(QStringLiteral("Audio already played."));
        return;
    }
    const QUrl source = mediaSource(path);
    QuizAudioPlayer &player = ensurePlayer();
    // Only an admin gets here, since a learner's current clip is already in m_playedMedia. A
    // paused clip does not match, as m_isAudioPlaying is then false, and goes through stop and
    // play again.
    if (m_isAudioPlaying && m_playingFile == path) {
        player.pause();
        return;
    }
    // The clip that was current is no longer ours: its late events are ignored.
    m_playingFile.reset();
    player.stop();
    m_playedMedia.insert(path);
    // Set after the stop above, so a stopped state raised by it cannot clear the flag, and before
    // the player reports anything, so the learner is locked from the tap on.
    m_isAudioPlaying = true;
    m_playingFile = path;
    Q_EMIT changed();
    m_audioStartWatch.start(Timings::current().audioStart);
    player.play(source);
}

void QuizQuestionPageState::rewindAudio()
{
    // Uses m_player directly rather than ensurePlayer(): before the first sound there is nothing
    // to seek and no player should be built. From 4000 ms the target is 0.
    if (m_player)
        m_player->seek(QuizMediaRules::rewindTarget(m_player->position()));
}

void QuizQuestionPageState::fastForwardAudio()
{
    if (m_player)
        m_player->seek(QuizMediaRules::forwardTarget(m_player->position()));
}

QString QuizQuestionPageState::contactLine()
{
    return QStringLiteral(OVIK_QUIZ_CONTACT_LINE);
}

bool QuizQuestionPageState::startVideo(const QString &path)
{
    // Shares m_playedMedia with the sounds but leaves m_isAudioPlaying alone, so a video does not
    // lock the page.
    if (!m_isAdmin && m_playedMedia.contains(path)) {
        Q_EMIT message(QStringLiteral("Video already played."));
        return false;
    }
    m_playedMedia.insert(path);
    Q_EMIT changed();
    return true;
}

void QuizQuestionPageState::onPlayerState(QuizAudioPlayer::State state)
{
    // A start that comes after the page gave up on the clip (or moved on) must not lock
    // the learner again.
    if (state == QuizAudioPlayer::State::playing && !m_playingFile) {
        m_player->stop();
        return;
    }
    // A stopped state is no sign that the clip has started, so the watch keeps running through it.
    if (state != QuizAudioPlayer::State::stopped)
        m_audioStartWatch.stop();
    // Paused, stopped and completed all release the lock. A paused clip keeps its m_playingFile; a
    // completed one gives it up, so an error that arrives afterwards is ignored.
    m_isAudioPlaying = state == QuizAudioPlayer::State::playing;
    if (state == QuizAudioPlayer::State::completed)
        m_playingFile.reset();
    Q_EMIT changed();
}

void QuizQuestionPageState::onPlayerFailed(const QString &reason)
{
    // A clip that cannot be played must not hold the learner on the question; it
    // stays counted as played, as it would have been had it started.
    // One clip, one message: a player may report several errors for one failure, and
    // the start watch may fire as well.
    if (!m_playingFile)
        return;
    qCWarning(lcQuestionPage) << "audio failed:" << reason;
    m_audioStartWatch.stop();
    m_isAudioPlaying = false;
    // Cleared before the player is stopped, so an error raised by that stop meets the check at the
    // top and sends no second message.
    m_playingFile.reset();
    // Given up: the player is stopped, so that it cannot start late.
    if (m_player)
        m_player->stop();
    Q_EMIT changed();
    Q_EMIT message(QStringLiteral("The audio could not be played."));
}

QuizQuestionPageState::MediaKind QuizQuestionPageState::kindOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // Without a dot the whole text is taken as the extension, so "mp3" alone is a Sound. "a.b.PNG"
    // gives "png", and a name ending in a dot gives an empty extension, which is Other.
    const QString extension = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    static const QSet<QString> pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("webp")};
    static const QSet<QString> sounds{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                      QStringLiteral("m4a"), QStringLiteral("aac")};
    static const QSet<QString> videos{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                      QStringLiteral("mkv")};
    if (pictures.contains(extension))
        return MediaKind::Picture;
    if (sounds.contains(extension))
        return MediaKind::Sound;
    if (videos.contains(extension))
        return MediaKind::Video;
    return MediaKind::Other;
}

QString QuizQuestionPageState::fileName(const QString &path)
{
    return FileNames::lastSegment(path);
}
