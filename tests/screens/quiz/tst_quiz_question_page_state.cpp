/*
 * Drives a quiz question page through its public calls and checks what it allows, reports and
 * records, with a scripted player and a hand-set clock in place of real sound and time. A loopback
 * server answers one quiz for the whole run; before each test the media cache folder is deleted
 * and the quiz is loaded afresh into a view model. makePage() then joins page, player, clock and
 * view model, and the tests steer them through m_player and m_now. The last groups of tests need
 * no page: they feed tables of rows to static helpers for media kinds, durations, seeking and the
 * slider.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "quiz_load_status_printer.h"
#include "scoped_timings.h"
#include "screens/quiz/quiz_media_rules.h"
#include "screens/quiz/quiz_question_page_state.h"
#include "test_support.h"
#include "data/storage/quiz_media_cache.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "test_environment.h"
#include "test_main.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// Plays nothing; reports what a real player would, or a failure when told to.
class ScriptedPlayer : public QuizAudioPlayer
{
public:
    // Records the source before deciding the outcome, so a failed or silent start still counts as
    // a play request. Failures are emitted from inside this call, so a directly connected page
    // handles them before play() returns. Neither the failing nor the silent path changes m_state.
    void play(const QUrl &source) override
    {
        played.append(source);
        if (failOnPlay) {
            for (int i = 0; i < failuresOnPlay; ++i)
                Q_EMIT failed(u"missing a plug-in"_s);
        }
        else if (!silentOnPlay)
            setState(State::playing);
    }
    void pause() override
    {
        ++pauses;
        setState(State::paused);
    }
    // Counts each request, even on an idle player, but announces stopped only when something was
    // playing or paused. Tests can therefore see that the page asked for a stop even if no state
    // change followed.
    void stop() override
    {
        ++stops;
        if (m_state == State::playing || m_state == State::paused)
            setState(State::stopped);
    }
    void seek(qint64 positionMs) override { seeks.append(positionMs); }
    [[nodiscard]] qint64 position() const override { return positionMs; }

    void complete() { setState(State::completed); }
    // A start that arrives long after play().
    void startLate() { setState(State::playing); }

    QList<QUrl> played;
    QList<qint64> seeks;
    int pauses = 0;
    int stops = 0;
    // Position handed to the page as it stands; -1 plays the part of a player that does not know
    // its position. seek() only logs its target and leaves this value alone.
    qint64 positionMs = -1;
    bool failOnPlay = false;
    // Number of failed signals one play() emits while failOnPlay is set; above 1 it imitates a
    // player that reports the same failure repeatedly.
    int failuresOnPlay = 1;
    bool silentOnPlay = false;

private:
    // Stores the state before emitting, because a slot may call back into stop(), which reads
    // m_state. It emits even when the state is unchanged.
    void setState(State state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }
    State m_state = State::stopped;
};

} // namespace

// Qt Test runs the private slots: initTestCase() and cleanupTestCase() once, init() and cleanup()
// around each test function and each data row. A slot ending in _data fills the table for the test
// of the same name. A row therefore never sees answers or times left in the view model by another.
class TestQuizQuestionPageState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void numbersWithoutQuestionShowNothing();
    void aLongQuizSetNameIsClippedInTheTitle();
    void learnerAudioLocksTheQuestion();
    void administratorMovesFreelyAndReplays();
    void anotherSoundStopsTheFirst();
    void audioThatFailsToStartClearsTheLock();
    void audioThatNeverStartsClearsTheLock();
    void aFailedClipIsReportedOnce();
    void noPlayerIsMadeBeforeASound();
    void aQuestionsTimeIsItsLastVisit();
    void answeringReplacesTheLetterAndMarksAttended();
    void seeks();
    void videoStartsOncePerPageForLearners();
    void localCopyIsPreferred();
    void textsOfTheShownQuestion();
    void mediaKinds_data();
    void mediaKinds();
    void durations_data();
    void durations();
    void seekAndSlider_data();
    void seekAndSlider();

private:
    // Builds a page on the current m_vm and points m_player at that page's new player. It opens no
    // question, so a test that needs one calls open() itself.
    std::unique_ptr<QuizQuestionPageState> makePage(bool admin = false);

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    // Pages keep a raw pointer to this, so it has to outlive them. It does, since each page is
    // local to a test function and is gone before cleanup() resets the view model.
    std::unique_ptr<UserQuizViewModel> m_vm;
    // Not owned: the player belongs to the page made last. It dangles once that page is destroyed,
    // and a second makePage() redirects it to the newer page's player.
    ScriptedPlayer *m_player = nullptr;
    // The page's clock in milliseconds. It moves only when a test assigns it, which makes the
    // recorded seconds exact.
    qint64 m_now = 0;
};

void TestQuizQuestionPageState::initTestCase()
{
    // Has to come before any storage path is used: init() deletes the cache folder recursively,
    // and test mode keeps that away from the user's real data.
    QStandardPaths::setTestModeEnabled(true);
    // One server for all cases: each case only reads the same quiz.
    m_server = std::make_unique<LoopbackServer>();
    // The environment is built from the server's origin, so the server must already exist.
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());

    // Reading 1, Grammar (unnumbered), Reading 2, Listening 3.
    const Json list = json(R"([
        {"id": 1, "question": "One", "question_file": "s/a.mp3", "choice_A_file": "s/b.mp3"},
        {"id": 2, "question": "Grammar", "question_type": "Grammar"},
        {"id": 3, "question": "Two", "choice_C_file": "v/clip.mp4"},
        {"id": 4, "question": "Three", "question_type": "Listening"}])");
    m_server->answerJson("GET", "/api/quiz-sets/3/questions", 200,
                         Json{{"success", true}, {"data", {{"questions", list}, {"total", 4}}}}.dump());
    // Only s/a.mp3 gets an answer. The other media files named in the quiz have none, which gives
    // localCopyIsPreferred() both a cached and an uncached file.
    LoopbackServer::Answer sound;
    sound.body = "RIFF";
    sound.contentType = "audio/mpeg";
    m_server->answer("GET", "/api/res/s/a.mp3", sound);
}

void TestQuizQuestionPageState::cleanupTestCase()
{
    // Reverse order of creation: the environment was set up on the server's address and goes
    // first.
    m_env.reset();
    m_server.reset();
}

void TestQuizQuestionPageState::init()
{
    // The cache on disk would otherwise outlive a test. Emptying it makes each load start from the
    // same state, including after a test that deletes a cached file itself.
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    m_now = 0;
    m_vm = std::make_unique<UserQuizViewModel>();
    // Blocks until the coroutine finishes while still running the event loop, which the network
    // replies need.
    QCoro::waitFor(m_vm->loadQuizSet(3));
    QCOMPARE(m_vm->status(), QuizLoadStatus::ready);
}

void TestQuizQuestionPageState::cleanup()
{
    m_vm.reset();
}

std::unique_ptr<QuizQuestionPageState> TestQuizQuestionPageState::makePage(bool admin)
{
    auto player = std::make_unique<ScriptedPlayer>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    m_player = player.get();
    // The lambda captures this and reads m_now at each call, so a later assignment to m_now is
    // seen by a page that already exists.
    auto page = std::make_unique<QuizQuestionPageState>(std::move(player), [this] { return m_now; });
    page->setViewModel(m_vm.get());
    page->setAdmin(admin);
    page->setQuizSetName(u"Mock 1"_s);
    return page;
}

void TestQuizQuestionPageState::navigation_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("first number") << 1 << false << true;
    QTest::newRow("middle number") << 2 << true << true;
    QTest::newRow("last numbered question, though more are loaded") << 3 << true << false;
}

void TestQuizQuestionPageState::navigation()
{
    QFETCH(int, display);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    auto page = makePage();
    page->open(display);
    // Four questions are loaded but the Grammar one carries no number, so display numbers run from
    // 1 to 3.
    QCOMPARE(page->numberedCount(), 3);
    QCOMPARE(page->canGoPrevious(), previous);
    QCOMPARE(page->canGoNext(), next);
    QVERIFY(page->canLeave());
    QCOMPARE(page->title(), u"Q%1 - Mock 1"_s.arg(display));
    page->next();
    QCOMPARE(page->currentDisplay(), next ? display + 1 : display);
    page->previous();
    page->previous();
    // From 1: next gives 2, then two steps back give 1 and stay there, as max(1, 2 - 2) is 1. From
    // 2: 3, then 1. From 3: next does nothing, and two steps back give 1.
    QCOMPARE(page->currentDisplay(), std::max(1, (next ? display + 1 : display) - 2));
}

void TestQuizQuestionPageState::aLongQuizSetNameIsClippedInTheTitle()
{
    auto page = makePage();
    // About a million characters, far beyond the 300 the finished title may take.
    page->setQuizSetName(QString(1 << 20, u'x'));
    page->open(2);
    QVERIFY2(page->title().size() < 300, qPrintable(QString::number(page->title().size())));
    QVERIFY(page->title().startsWith(u"Q2 - xxx"_s));
    // U+2026 is the single-character ellipsis that marks the cut.
    QVERIFY(page->title().endsWith(QChar(0x2026)));
}

void TestQuizQuestionPageState::numbersWithoutQuestionShowNothing()
{
    auto page = makePage();
    // Number 9 lies beyond the three numbered questions. The page accepts it but shows nothing,
    // ignores answers and still offers the way back.
    page->open(9);
    QVERIFY(!page->hasQuestion());
    page->selectAnswer(u"A"_s);
    QVERIFY(m_vm->answers().isEmpty());
    QVERIFY(page->canGoPrevious());
    QVERIFY(!page->canGoNext());
}

void TestQuizQuestionPageState::learnerAudioLocksTheQuestion()
{
    auto page = makePage();
    QSignalSpy messages(page.get(), &QuizQuestionPageState::message);
    page->open(1);
    page->playAudio(u"s/a.mp3"_s);
    QVERIFY(page->isAudioLocked());
    // Done is set when playback is requested, not when the clip ends; that is what refuses the
    // second hearing below even while the first still runs.
    QVERIFY(page->isDone(u"s/a.mp3"_s));
    QVERIFY(!page->canGoNext());
    QVERIFY(!page->canLeave());
    page->next();
    QCOMPARE(page->currentDisplay(), 1);
    QVERIFY(!page->requestBack());
    // takeFirst() removes the message from the spy, so the next takeFirst() can only return a
    // newer one.
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Please wait for audio to finish"_s);

    // Choices still answer while the clip plays.
    page->selectAnswer(u"C"_s);
    QCOMPARE(page->selectedLetter(), u"C"_s);

    // No second hearing.
    page->playAudio(u"s/a.mp3"_s);
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Audio already played."_s);
    QCOMPARE(m_player->played.size(), 1);

    // The end of the clip is what releases the lock: moving on and going back are both allowed
    // again without any further call on the page.
    m_player->complete();
    QVERIFY(!page->isAudioLocked());
    QCOMPARE(page->playingFile(), QString());
    QVERIFY(page->canGoNext());
    QVERIFY(page->requestBack());
}

void TestQuizQuestionPageState::administratorMovesFreelyAndReplays()
{
    auto page = makePage(true);
    page->open(1);
    page->playAudio(u"s/a.mp3"_s);
    QVERIFY(page->isAudioPlaying());
    QVERIFY(!page->isAudioLocked());
    // For an administrator the clip is not marked done, which is why the same call can go on to
    // pause and replay it.
    QVERIFY(!page->isDone(u"s/a.mp3"_s));

    page->playAudio(u"s/a.mp3"_s); // pause
    QCOMPARE(m_player->pauses, 1);
    QVERIFY(!page->isAudioPlaying());
    // A paused clip remains the page's current file, unlike a completed or failed one, which
    // leaves an empty name.
    QCOMPARE(page->playingFile(), u"s/a.mp3"_s);
    page->playAudio(u"s/a.mp3"_s); // from the beginning again
    // The third call goes through play() again instead of resuming, so the player has received two
    // sources.
    QCOMPARE(m_player->played.size(), 2);
    QVERIFY(page->isAudioPlaying());

    // Compared with a count taken just before, since earlier playAudio() calls may have stopped
    // the player too.
    const int stopsBefore = m_player->stops;
    page->next();
    QCOMPARE(page->currentDisplay(), 2);
    QCOMPARE(m_player->stops, stopsBefore + 1);
    QVERIFY(!page->isAudioPlaying());
}

void TestQuizQuestionPageState::anotherSoundStopsTheFirst()
{
    auto page = makePage();
    page->open(1);
    page->playAudio(u"s/a.mp3"_s);
    // The lock holds the learner on the question but does not bar its other sounds. The first clip
    // is cut off and remains done, so it can't be heard again.
    page->playAudio(u"s/b.mp3"_s);
    QCOMPARE(m_player->played.size(), 2);
    QVERIFY(m_player->stops >= 1);
    QCOMPARE(page->playingFile(), u"s/b.mp3"_s);
    QVERIFY(page->isAudioLocked());
    QVERIFY(page->isDone(u"s/a.mp3"_s));
    QVERIFY(page->isDone(u"s/b.mp3"_s));
}

void TestQuizQuestionPageState::audioThatFailsToStartClearsTheLock()
{
    auto page = makePage();
    QSignalSpy messages(page.get(), &QuizQuestionPageState::message);
    page->open(1);
    // The player now fails inside play(), so the lock must already be gone when playAudio()
    // returns, with no event loop turn in between.
    m_player->failOnPlay = true;
    page->playAudio(u"s/b.mp3"_s);
    QVERIFY(!page->isAudioLocked());
    QVERIFY(page->canGoNext());
    QCOMPARE(page->playingFile(), QString());
    QCOMPARE(messages.takeFirst().at(0).toString(), u"The audio could not be played."_s);
    // A failed start still uses up the learner's one hearing; the next request is refused as
    // already played, not retried.
    QVERIFY(page->isDone(u"s/b.mp3"_s));
    page->playAudio(u"s/b.mp3"_s);
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Audio already played."_s);
}

void TestQuizQuestionPageState::audioThatNeverStartsClearsTheLock()
{
    // Shortens the wait for a start to 50 ms, so that the polling QTRY_VERIFY below sees the page
    // give up quickly.
    const ScopedTimings quickWatch([](Timings &t) { t.audioStart = std::chrono::milliseconds(50); });
    auto page = makePage();
    QSignalSpy messages(page.get(), &QuizQuestionPageState::message);
    page->open(1);
    m_player->silentOnPlay = true;
    page->playAudio(u"s/a.mp3"_s);
    // Taken after playAudio(), so any stop made while starting is left out and a later rise can
    // only come from giving up.
    const int stopsBeforeGivingUp = m_player->stops;
    QVERIFY(page->isAudioLocked());
    QTRY_VERIFY(!page->isAudioLocked());
    QCOMPARE(messages.takeFirst().at(0).toString(), u"The audio could not be played."_s);
    QVERIFY(page->isDone(u"s/a.mp3"_s));
    // Given up, the player was told to stop; a start that comes after all is stopped
    // again, holds no one and says nothing more.
    QVERIFY(m_player->stops > stopsBeforeGivingUp);
    const int stopsAtLateStart = m_player->stops;
    m_player->startLate();
    QVERIFY(!page->isAudioLocked());
    QVERIFY(page->canGoNext());
    QVERIFY(m_player->stops > stopsAtLateStart);
    QVERIFY(messages.isEmpty());

    // A clip that does start is not cut short by the watch.
    m_player->silentOnPlay = false;
    // Uses s/b.mp3 because s/a.mp3 is already done for this learner and would be refused before
    // reaching the player.
    page->playAudio(u"s/b.mp3"_s);
    waitPast(Timings::current().audioStart); // past the start watch's time, which must not stop it
    QVERIFY(page->isAudioLocked());
}

void TestQuizQuestionPageState::aFailedClipIsReportedOnce()
{
    auto page = makePage();
    QSignalSpy messages(page.get(), &QuizQuestionPageState::message);
    page->open(1);
    m_player->failOnPlay = true;
    // Two failed signals arrive from one play(). The first ends the attempt, and the second must
    // find nothing left to report.
    m_player->failuresOnPlay = 2;
    page->playAudio(u"s/b.mp3"_s);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), u"The audio could not be played."_s);
    QVERIFY(!page->isAudioLocked());
}

void TestQuizQuestionPageState::noPlayerIsMadeBeforeASound()
{
    // The product's page: opening it, moving and leaving make no sound player.
    QuizQuestionPageState page;
    page.setViewModel(m_vm.get());
    page.open(1);
    page.next();
    // Rewinding with no sound loaded is included because it is an audio call that could easily
    // create a player on demand.
    page.rewindAudio();
    QVERIFY(page.requestBack());
    page.leave();
    QCOMPARE(page.player(), nullptr);
}

void TestQuizQuestionPageState::aQuestionsTimeIsItsLastVisit()
{
    auto page = makePage();
    page->open(1); // question index 0
    m_now = 12900;
    page->goTo(3); // index 3
    // 12900 ms on the question is recorded as 12: whole seconds, with the rest dropped.
    QCOMPARE(m_vm->timeSpentOn(0), std::optional<int>(12));
    m_now = 13000;
    page->goTo(1);
    m_now = 16200;
    page->goTo(2); // index 2
    // The second visit ran from 13000 to 16200, so 3200 ms gives 3. It replaces the earlier 12
    // instead of adding up to 15.
    QCOMPARE(m_vm->timeSpentOn(0), std::optional<int>(3));
    // Index 3 was shown from 12900 to 13000; 100 ms rounds down to a recorded 0, which is
    // different from no record at all.
    QCOMPARE(m_vm->timeSpentOn(3), std::optional<int>(0));
    m_now = 56200;
    page->goToQuestions();
    page->leave();
    // From 16200 to 56200 is 40 s. Going to the question list and then leaving at the same moment
    // must not spoil that value.
    QCOMPARE(m_vm->timeSpentOn(2), std::optional<int>(40));
    m_now = 99000;
    // The visit is already closed, so leaving again later records nothing; counting from 16200
    // once more would have given 82.
    page->leave();
    QCOMPARE(m_vm->timeSpentOn(2), std::optional<int>(40));
    // Index 1 is the unnumbered Grammar entry, which was never shown and so has no time.
    QCOMPARE(m_vm->timeSpentOn(1), std::nullopt);
}

void TestQuizQuestionPageState::answeringReplacesTheLetterAndMarksAttended()
{
    auto page = makePage();
    QSignalSpy changes(page.get(), &QuizQuestionPageState::changed);
    page->open(2);
    page->selectAnswer(u"B"_s);
    page->selectAnswer(u"D"_s);
    // Display number 2 is also index 2 in the loaded list, because the Grammar entry takes up
    // index 1.
    QCOMPARE(m_vm->answerFor(2), std::optional<QString>(u"D"_s));
    QVERIFY(m_vm->isAttended(2));
    QVERIFY(!m_vm->isAttended(1));
    QCOMPARE(page->selectedLetter(), u"D"_s);
    // At least one change for opening and one for each of the two answers. The bound is a minimum,
    // so extra notifications do not fail the test.
    QVERIFY(changes.count() >= 3);
}

void TestQuizQuestionPageState::seeks()
{
    auto page = makePage(true);
    // Steps are 10 s. Rewinding from 4000 would give -6000 and stops at 0; forward gives 14000,
    // still from 4000 because the scripted player does not move. With -1 the rewind also goes to
    // 0.
    m_player->positionMs = 4000;
    page->rewindAudio();
    page->fastForwardAudio();
    m_player->positionMs = -1;
    page->rewindAudio();
    QCOMPARE(m_player->seeks, QList<qint64>({0, 14000, 0}));
}

void TestQuizQuestionPageState::videoStartsOncePerPageForLearners()
{
    auto learner = makePage();
    QSignalSpy messages(learner.get(), &QuizQuestionPageState::message);
    // The result tells the caller whether the video may start. The first call already marks it as
    // played for a learner, so the second returns false and sends the message.
    QVERIFY(learner->startVideo(u"v/clip.mp4"_s));
    QVERIFY(!learner->startVideo(u"v/clip.mp4"_s));
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Video already played."_s);

    auto admin = makePage(true);
    QVERIFY(admin->startVideo(u"v/clip.mp4"_s));
    QVERIFY(admin->startVideo(u"v/clip.mp4"_s));
    // A new visit starts with nothing played.
    auto again = makePage();
    QVERIFY(again->startVideo(u"v/clip.mp4"_s));
}

void TestQuizQuestionPageState::localCopyIsPreferred()
{
    auto page = makePage();
    // The file is on disk because init() loaded the quiz, and its media with it, after emptying
    // the cache.
    const QUrl local = page->mediaSource(u"s/a.mp3"_s);
    QVERIFY(local.isLocalFile());
    QVERIFY(local.toLocalFile().startsWith(QuizMediaCache::folderPath()));
    // s/b.mp3 got a 404 while loading: played from its URL.
    QCOMPARE(page->mediaSource(u"s/b.mp3"_s), QUrl(AppUrl::resources() + u"/s/b.mp3"_s));
    // The choice is made anew on each call: once the file is gone, the same page falls back to the
    // URL, and playAudio() follows the same choice.
    QFile::remove(local.toLocalFile());
    QCOMPARE(page->mediaSource(u"s/a.mp3"_s), QUrl(AppUrl::resources() + u"/s/a.mp3"_s));
    page->playAudio(u"s/a.mp3"_s);
    QCOMPARE(m_player->played.value(0), QUrl(AppUrl::resources() + u"/s/a.mp3"_s));
}

void TestQuizQuestionPageState::textsOfTheShownQuestion()
{
    auto page = makePage();
    page->open(3); // the Listening question, fourth loaded
    // The heading uses the display number 3, not the id 4 or the position in the list.
    QVERIFY(page->questionHtml().contains(u"3. Three"_s));
    QCOMPARE(page->passageHtml(), QString());
    QCOMPARE(page->questionFile(), QString());
    page->goTo(1);
    QCOMPARE(page->questionFile(), u"s/a.mp3"_s);
    QCOMPARE(page->choiceFile(u"A"_s), u"s/b.mp3"_s);
    // Choice A of question 1 has a file but no text, so its HTML is empty while choiceFile() still
    // returns the path.
    QVERIFY(page->choiceHtml(u"A"_s).isEmpty());
    page->goTo(7);
    QCOMPARE(page->questionHtml(), QString());
    // The text size steps up exactly at 1200: 1199 still gets 14.
    QCOMPARE(QuizQuestionPageState::baseTextSize(1199), 14);
    QCOMPARE(QuizQuestionPageState::baseTextSize(1200), 16);
}

void TestQuizQuestionPageState::mediaKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    using K = QuizQuestionPageState::MediaKind;
    // Kinds travel through the table as int, so the enum needs no metatype registration and a
    // mismatch prints as a number.
    QTest::newRow("upper-case sound") << u"lesson/01/Intro.MP3"_s << int(K::Sound) << u"Intro.MP3"_s;
    QTest::newRow("picture") << u"q/1.webp"_s << int(K::Picture) << u"1.webp"_s;
    QTest::newRow("video") << u"v/a.mkv"_s << int(K::Video) << u"a.mkv"_s;
    QTest::newRow("webm is another file") << u"clip.webm"_s << int(K::Other) << u"clip.webm"_s;
    QTest::newRow("no extension is another file") << u"notes/readme"_s << int(K::Other) << u"readme"_s;
    // With no dot in the path the bare name itself is matched, so "mp3" is a sound while "readme"
    // above is not.
    QTest::newRow("a path that is only an extension name") << u"mp3"_s << int(K::Sound) << u"mp3"_s;
}

void TestQuizQuestionPageState::mediaKinds()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(int(QuizQuestionPageState::kindOf(path)), kind);
    QCOMPARE(QuizQuestionPageState::fileName(path), name);
}

void TestQuizQuestionPageState::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"0:00"_s;
    QTest::newRow("59 s") << qint64(59) << u"0:59"_s;
    QTest::newRow("75 s") << qint64(75) << u"1:15"_s;
    // Minutes are not carried into hours: 3600 s is 60 minutes and 0 seconds, and the text has no
    // hour field.
    QTest::newRow("an hour is not wrapped") << qint64(3600) << u"60:00"_s;
    QTest::newRow("61 min 5 s") << qint64(3665) << u"61:05"_s;
}

void TestQuizQuestionPageState::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(QuizMediaRules::formatDuration(seconds), text);
}

void TestQuizQuestionPageState::seekAndSlider_data()
{
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<qint64>("rewindTo");
    QTest::addColumn<qint64>("forwardTo");
    // Where the forward seek sends the player: never past the end of a clip of known length.
    QTest::addColumn<qint64>("forwardLandsAt");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("sliderAt");
    QTest::addColumn<QString>("text");
    QTest::newRow("replay at 0:04 stops at the start") << qint64(4000) << qint64(75000) << qint64(0) << qint64(14000) << qint64(14000) << 75 << 4 << u"0:04 / 1:15"_s;
    QTest::newRow("mid-clip") << qint64(30500) << qint64(75000) << qint64(20500) << qint64(40500) << qint64(40500) << 75 << 30 << u"0:30 / 1:15"_s;
    // The bare forward target is 80000; limiting it to the clip is a separate step, which brings
    // it to 75000.
    QTest::newRow("forward past the end lands at the end") << qint64(70000) << qint64(75000) << qint64(60000) << qint64(80000) << qint64(75000) << 75 << 70 << u"1:10 / 1:15"_s;
    QTest::newRow("unknown position counts as 0") << qint64(-1) << qint64(75000) << qint64(0) << qint64(10000) << qint64(10000) << 75 << 0 << u"0:00 / 1:15"_s;
    // A duration of 0 sets no end, so the forward target stays 12500. The slider's maximum is kept
    // at 1, and 2 whole seconds are clamped to it, while the text still shows 0:02.
    QTest::newRow("unknown duration gives a 0 to 1 slider") << qint64(2500) << qint64(0) << qint64(0) << qint64(12500) << qint64(12500) << 1 << 1 << u"0:02 / 0:00"_s;
    // Only the slider and the limited forward seek are clamped to 75 s. The rewind target, 80000,
    // and the text, 1:30, still follow the reported position.
    QTest::newRow("position past the duration is clamped") << qint64(90000) << qint64(75000) << qint64(80000) << qint64(100000) << qint64(75000) << 75 << 75 << u"1:30 / 1:15"_s;
}

void TestQuizQuestionPageState::seekAndSlider()
{
    QFETCH(qint64, positionMs);
    QFETCH(qint64, durationMs);
    QFETCH(qint64, rewindTo);
    QFETCH(qint64, forwardTo);
    QFETCH(qint64, forwardLandsAt);
    QFETCH(int, sliderMax);
    QFETCH(int, sliderAt);
    QFETCH(QString, text);
    QCOMPARE(QuizMediaRules::rewindTarget(positionMs), rewindTo);
    QCOMPARE(QuizMediaRules::forwardTarget(positionMs), forwardTo);
    // Takes the unlimited target from the line above as its input, not the current position.
    QCOMPARE(QuizMediaRules::seekWithinClip(forwardTo, durationMs), forwardLandsAt);
    QCOMPARE(QuizMediaRules::sliderMaximum(durationMs), sliderMax);
    QCOMPARE(QuizMediaRules::sliderValue(positionMs, durationMs), sliderAt);
    QCOMPARE(QuizMediaRules::progressText(positionMs, durationMs), text);
    // A drag seeks to the whole second under the thumb.
    QCOMPARE(QuizMediaRules::sliderSeekTarget(12.7), qint64(12000));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
OVIK_TEST_GUILESS_MAIN(TestQuizQuestionPageState)
#include "tst_quiz_question_page_state.moc"
