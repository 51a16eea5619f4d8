#include "app_window.h"
#include "keyboard_walk_quiz.h"
#include "quiet_wait.h"
#include "quiz_load_status_printer.h"
#include "quiz_page_fixture.h"
#include "scoped_timings.h"
#include "screens/quiz/quiz_session.h"
#include "test_support.h"
#include "screens/quiz/quiz_overview_state.h"
#include "screens/quiz/quiz_media_rules.h"
#include "screens/quiz/quiz_question_page_state.h"
#include "screens/quiz/quiz_timer.h"
#include "screens/quiz/quiz_video_pipelines.h"
#include "utils/app_navigator.h"
#include "data/storage/quiz_media_cache.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "test_main.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickItemGrabResult>
#include <QSet>
#include <functional>
#include <QFile>
#include <QLineF>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The media players that the page's QML has made, wherever they sit in its tree.
int mediaPlayersUnder(QQuickItem *root)
{
    QSet<QObject *> found;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QObject *object : item->findChildren<QObject *>())
            if (object->inherits("QMediaPlayer"))
                found.insert(object);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return int(found.size());
}

// Media tests run wherever the test command runs them; elsewhere a machine without
// sound or video output skips them with the reason.
void mediaUnavailable(const QString &reason)
{
    if (qEnvironmentVariableIsSet("OVIK_EXPECT_MEDIA"))
        QFAIL(qPrintable(u"media output expected (OVIK_EXPECT_MEDIA) but unavailable: "_s + reason));
    QSKIP(qPrintable(reason));
}

// The quiz sets the loopback backend serves: a sound and a text, a video and a text,
// and choices with a picture and a sound.
constexpr int kSoundSet = 4;
constexpr int kVideoSet = 5;
constexpr int kMediaChoicesSet = 6;

// Waits until `page` is the window's current page and its entrance is over.
bool settlesOn(const AppWindow &app, const QString &page, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&] { return app.currentPageName() == page && app.isSettled(); }, timeoutMs);
}

// What an open question page runs on: the quiz session, its timer and the window.
struct QuestionPageRun
{
    UserQuizViewModel session;
    QuizTimer timer;
    AppWindow app;
};

} // namespace

// The question page in the real window, with a real sound: the learner's audio lock on
// the moves and the window's back action, and the administrator's free hand.
class TestQuizQuestionPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void audioLockAndBackGuard_data();
    void audioLockAndBackGuard();
    void learnerVideoOnceInlineAndFullScreen();
    void videoPlayerIsMadeAfterThePagesFirstFrame();
    void nextVideoPageTakesTheKeptPlayer();
    void overviewSetsUpTheFirstVideoPlayerAhead_data();
    void overviewSetsUpTheFirstVideoPlayerAhead();
    void fullScreenPageTakesAKeptPlayer();
    void fullScreenButtonOnlyOpensTheFullScreenPage_data();
    void fullScreenButtonOnlyOpensTheFullScreenPage();
    void backendTextIsShownAsPlainText();
    void penLeavesTheSoundControlsWorking();
    void penLeavesTheVideoControlsWorking();
    void videoForwardPastTheEndStopsAtTheEnd();
    void tapBesideAChoiceMediaAnswers();
    void timeUpOverFullScreenVideoShowsResults();
    void fullScreenVideoByKeys_data();
    void fullScreenVideoByKeys();

private:
    // Loads and starts quiz set `quizSetId` from the loopback backend and opens its
    // number 1 in a new application window, as the overview would; `beforeOpening` sees
    // the window first. None where the test ends here: a step failed, or the video set
    // has no clip on this machine.
    std::unique_ptr<QuestionPageRun> openQuestionPage(int quizSetId, bool isAdmin, const QString &name = QString(),
                                                      const std::function<void(AppWindow &)> &beforeOpening = {});
    void loadAndOpen(QuestionPageRun &run, int quizSetId, bool isAdmin, const QString &name);
    // Pushes the question page of the loaded session onto the window's stack.
    void pushQuestionPage(QuestionPageRun &run, bool isAdmin, const QString &name);
    void pushQuestionPage(AppWindow &app, UserQuizViewModel &session, QuizTimer &timer, bool isAdmin, const QString &name);
    // Skips (or fails, where media is expected) when no clip could be made here.
    bool videoClipMissing();

    QTemporaryDir m_files;
    bool m_haveVideo = false;
    std::unique_ptr<QuizPageFixture> m_fixture;
    LoopbackServer *m_server = nullptr;
};

void TestQuizQuestionPage::initTestCase()
{
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    m_server = &m_fixture->server();
    Timings::setForTesting(Timings{.splash = 0ms, .afterRegistration = 0ms});
    LoopbackServer::Answer sound;
    sound.body = silentWav(1500).toStdString();
    sound.contentType = "audio/wav";
    m_server->answer("GET", "/media/clip.wav", sound);
    const std::string questions = R"({"success": true, "data": {"questions": [
        {"id": 1, "question": "Listen <now>", "question_file": ")" + m_server->url("/media/clip.wav").toStdString()
                                  + R"(", "choice_A_text": "One", "choice_B_text": "Two", "choice_C_text": "Three", "choice_D_text": "Four",
         "question_word_formatting": [{"bold": true}]},
        {"id": 2, "question": "Read", "choice_A_text": "Yes"}], "total": 2}})";
    m_server->answerJson("GET", "/api/quiz-sets/4/questions", 200, questions);
    m_server->answerJson("POST", "/api/quiz-sets/4/start", 201, R"({"success": true, "data": {"attempt": {"id": 9}}})");

    // A one-second H.264 clip, made here by ffmpeg when it is installed.
    const QString clip = m_files.filePath(u"clip.mp4"_s);
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=160x90:rate=10:duration=1"_s,
                               u"-f"_s, u"lavfi"_s, u"-i"_s, u"anullsrc=r=8000:cl=mono"_s, u"-t"_s, u"1"_s,
                               u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s,
                               u"-movflags"_s, u"+faststart"_s, clip});
    m_haveVideo = ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    if (m_haveVideo) {
        QFile file(clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        LoopbackServer::Answer video;
        video.body = file.readAll().toStdString();
        video.contentType = "video/mp4";
        m_server->answer("GET", "/media/clip.mp4", video);
    }
    const std::string videoQuestions = R"({"success": true, "data": {"questions": [
        {"id": 1, "question": "Watch", "question_file": ")" + m_server->url("/media/clip.mp4").toStdString() + R"("},
        {"id": 2, "question": "Read"}], "total": 2}})";
    m_server->answerJson("GET", "/api/quiz-sets/5/questions", 200, videoQuestions);
    m_server->answerJson("POST", "/api/quiz-sets/5/start", 201, R"({"success": true, "data": {"attempt": {"id": 10}}})");
    m_server->answerJson("POST", "/api/quiz-sets/5/submit", 200, R"({"success": true, "data": {}})");

    // Choices with a picture and a sound beside their texts.
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    LoopbackServer::Answer pictureAnswer;
    pictureAnswer.body = png.toStdString();
    pictureAnswer.contentType = "image/png";
    m_server->answer("GET", "/media/sign.png", pictureAnswer);
    const std::string mediaChoices = R"({"success": true, "data": {"questions": [
        {"id": 1, "question": "Which?", "choice_A_text": "One", "choice_A_file": ")" + m_server->url("/media/sign.png").toStdString()
                                     + R"(", "choice_B_text": "Two", "choice_B_file": ")" + m_server->url("/media/clip.wav").toStdString()
                                     + R"(", "choice_C_text": "Three", "choice_D_text": "Four"}], "total": 1}})";
    m_server->answerJson("GET", "/api/quiz-sets/6/questions", 200, mediaChoices);
    m_server->answerJson("POST", "/api/quiz-sets/6/start", 201, R"({"success": true, "data": {"attempt": {"id": 11}}})");
}

void TestQuizQuestionPage::cleanupTestCase()
{
    Timings::setForTesting(Timings{});
    m_server = nullptr;
    m_fixture.reset();
}

bool TestQuizQuestionPage::videoClipMissing()
{
    if (m_haveVideo)
        return false;
    mediaUnavailable(u"ffmpeg could not make a test clip here"_s);
    return true;
}

std::unique_ptr<QuestionPageRun> TestQuizQuestionPage::openQuestionPage(int quizSetId, bool isAdmin, const QString &name,
                                                                        const std::function<void(AppWindow &)> &beforeOpening)
{
    if (quizSetId == kVideoSet && videoClipMissing())
        return nullptr;
    auto run = std::make_unique<QuestionPageRun>();
    if (beforeOpening)
        beforeOpening(run->app);
    loadAndOpen(*run, quizSetId, isAdmin, name.isNull() ? u"Mock %1"_s.arg(quizSetId) : name);
    if (QTest::currentTestFailed())
        return nullptr;
    return run;
}

void TestQuizQuestionPage::loadAndOpen(QuestionPageRun &run, int quizSetId, bool isAdmin, const QString &name)
{
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    QCoro::waitFor(run.session.loadQuizSet(quizSetId));
    QVERIFY(QCoro::waitFor(run.session.startQuizAttempt(quizSetId)));
    QVERIFY(run.app.isReady());
    QVERIFY(settlesOn(run.app, u"HomePage"_s));
    pushQuestionPage(run, isAdmin, name);
}

void TestQuizQuestionPage::pushQuestionPage(QuestionPageRun &run, bool isAdmin, const QString &name)
{
    pushQuestionPage(run.app, run.session, run.timer, isAdmin, name);
}

void TestQuizQuestionPage::pushQuestionPage(AppWindow &app, UserQuizViewModel &session, QuizTimer &timer, bool isAdmin,
                                            const QString &name)
{
    AppNavigator *navigator = AppNavigator::forContext(app.currentPage());
    QVERIFY(navigator);
    navigator->push(u"QuizQuestionPage"_s, {{u"initialDisplay"_s, 1},
                                            {u"quizSetName"_s, name},
                                            {u"isAdmin"_s, isAdmin},
                                            {u"timer"_s, QVariant::fromValue(&timer)},
                                            {u"viewModel"_s, QVariant::fromValue(&session)}});
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
}

void TestQuizQuestionPage::audioLockAndBackGuard_data()
{
    QTest::addColumn<bool>("isAdmin");
    QTest::newRow("learner is held while the sound plays") << false;
    QTest::newRow("administrator moves freely") << true;
}

void TestQuizQuestionPage::audioLockAndBackGuard()
{
    QFETCH(bool, isAdmin);
    const auto run = openQuestionPage(kSoundSet, isAdmin);
    if (!run)
        return;
    AppWindow &app = run->app;
    AppNavigator *navigator = AppNavigator::forContext(app.currentPage());
    auto *state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QVERIFY(state);
    QCOMPARE(app.find(u"title"_s)->property("text").toString(), u"Q1 - Mock 4"_s);
    QVERIFY(app.find(u"questionText"_s)->property("text").toString().contains(u"&lt;now&gt;"_s));
    QVERIFY(app.find(u"choiceText2"_s)->property("text").toString().contains(u"Two"_s));
    QVERIFY(!app.find(u"previousButton"_s)->isEnabled());
    QVERIFY(app.find(u"nextButton"_s)->isEnabled());

    // A page of text and a sound makes no media player of its own, and its sound player
    // waits for the first play.
    QCOMPARE(mediaPlayersUnder(app.currentPage()), 0);
    QCOMPARE(state->player(), nullptr);

    QSignalSpy messages(state, &QuizQuestionPageState::message);
    QQuickItem *play = app.find(u"playAudioButton"_s);
    QVERIFY(play && play->isVisible());
    app.click(play);
    QTRY_VERIFY_WITH_TIMEOUT(state->isAudioPlaying() || !messages.isEmpty(), 10000);
    if (!state->isAudioPlaying())
        return mediaUnavailable(u"no audio output here: "_s + messages.first().at(0).toString());

    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-question-%1.png"_s.arg(isAdmin ? u"admin"_s : u"learner"_s));
    const bool locked = !isAdmin;
    QCOMPARE(app.find(u"nextButton"_s)->isEnabled(), !locked);
    QCOMPARE(app.find(u"goToQuestionsButton"_s)->isEnabled(), !locked);
    QCOMPARE(app.find(u"titleBackButton"_s)->isEnabled(), false); // number 1 has no previous
    // A choice answers whatever the lock.
    app.click(app.find(u"choiceB"_s));
    QCOMPARE(state->selectedLetter(), u"B"_s);

    if (locked) {
        // The window's back action, as its shortcut sends it, is refused with a word.
        Q_EMIT navigator->navigationRequested(AppNavigator::Operation::Pop, QString(), {}, nullptr);
        QCOMPARE(app.depth(), 2);
        QCOMPARE(messages.last().at(0).toString(), u"Please wait for audio to finish"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isAudioPlaying(), 10000);
        QVERIFY(app.find(u"nextButton"_s)->isEnabled());
        QVERIFY(app.find(u"goToQuestionsButton"_s)->isEnabled());
        // Once only: the played sound cannot be started again.
        QVERIFY(!play->isEnabled());
    } else {
        // Moving on stops the administrator's sound.
        app.click(app.find(u"nextButton"_s));
        QTRY_COMPARE(state->currentDisplay(), 2);
        QVERIFY(!state->isAudioPlaying());

        // The pen: a drag over the question panel leaves a stroke there only; the mode's
        // end wipes it.
        app.click(app.find(u"drawingButton"_s));
        QQuickItem *panel = app.find(u"questionPanel"_s);
        QQuickItem *left = AppWindow::findVisual(panel, u"drawingLayer"_s);
        QQuickItem *right = AppWindow::findVisual(app.find(u"choicesPanel"_s), u"drawingLayer"_s);
        QTRY_VERIFY(left->isVisible());
        const QPoint from = left->mapToScene(QPointF(40, 200)).toPoint();
        QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(app.window, from + QPoint(step * 15, step * 5), 10);
        QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, from + QPoint(90, 30));
        QTRY_VERIFY(left->property("points").toList().size() >= 3);
        QVERIFY(left->property("points").toList().constLast().isNull());
        QVERIFY(right->property("points").toList().isEmpty());
        // The stroke begins where the pen went down, not where the drag was recognised.
        const QPointF start = left->property("points").toList().constFirst().toPointF();
        const QPointF pressedAt = left->mapFromScene(from);
        QVERIFY2(QLineF(start, pressedAt).length() < 1.5,
                 qPrintable(u"the stroke starts at %1,%2, the press was at %3,%4"_s.arg(start.x()).arg(start.y())
                                .arg(pressedAt.x()).arg(pressedAt.y())));
        if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
            app.window->grabWindow().save(u"/tmp/quiz-question-drawing.png"_s);
        app.click(app.find(u"drawingButton"_s));
        QTRY_VERIFY(left->property("points").toList().isEmpty());
    }

    Q_EMIT navigator->navigationRequested(AppNavigator::Operation::Pop, QString(), {}, nullptr);
    QTRY_VERIFY(app.depth() == 1 && app.isSettled());
    QCOMPARE(run->session.answerFor(0), std::optional<QString>(u"B"_s));
}

void TestQuizQuestionPage::learnerVideoOnceInlineAndFullScreen()
{
    const auto run = openQuestionPage(kVideoSet, false);
    if (!run)
        return;
    AppWindow &app = run->app;
    auto *state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QVERIFY(state);
    QSignalSpy messages(state, &QuizQuestionPageState::message);

    // One player, for the one block that holds a video, made once the page shows.
    QTRY_COMPARE(mediaPlayersUnder(app.currentPage()), 1);

    // The first tap starts the clip in place, from the local copy.
    QQuickItem *area = app.find(u"videoArea"_s);
    QVERIFY(area && area->isVisible());
    app.click(area);
    QCOMPARE(mediaPlayersUnder(app.currentPage()), 1);
    QObject *player = app.findObject(u"inlineVideoPlayer"_s);
    QVERIFY(player);
    QVERIFY(player->property("source").toUrl().isLocalFile());
    QTRY_VERIFY_WITH_TIMEOUT(app.find(u"inlineVideo"_s)->property("initialized").toBool()
                                 || player->property("error").toInt() != 0,
                             10000);
    if (player->property("error").toInt() != 0)
        return mediaUnavailable(u"no video playback here: "_s + player->property("errorString").toString());
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-question-video.png"_s);

    // Back on the question later, the learner sees it was played and cannot start it again.
    app.click(app.find(u"nextButton"_s));
    QTRY_COMPARE(state->currentDisplay(), 2);
    app.click(app.find(u"previousButton"_s));
    QTRY_COMPARE(state->currentDisplay(), 1);
    QVERIFY(!app.find(u"inlineVideo"_s)->property("initialized").toBool());
    QVERIFY(app.find(u"videoPlaceholderMark"_s)->property("done").toBool());
    app.click(app.find(u"videoArea"_s));
    QTRY_VERIFY(!messages.isEmpty());
    QCOMPARE(messages.last().at(0).toString(), u"Video already played."_s);

    // Full screen still plays it, on a page of its own.
    QQuickItem *questionPage = app.currentPage();
    app.click(app.find(u"fullScreenButton"_s));
    QVERIFY(settlesOn(app, u"QuizVideoPage"_s));
    QTRY_VERIFY_WITH_TIMEOUT(app.currentPage()->property("initialized").toBool(), 10000);
    QObject *fullPlayer = app.currentPage()->property("player").value<QObject *>();
    QVERIFY(fullPlayer);
    // A learner does not seek, with the mouse or the keys: the position bar takes no input.
    QQuickItem *seekSlider = app.find(u"videoSeekSlider"_s);
    QVERIFY(seekSlider && !seekSlider->isVisible() && !seekSlider->isEnabled());
    QVERIFY(app.find(u"videoProgress"_s)->isVisible());
    // The time appears under the buttons once the clip has loaded, and the column settles.
    QQuickItem *fullPlay = app.find(u"videoPlayButton"_s);
    QVERIFY(AppWindow::waitUntilAtRest(fullPlay));
    // The question page's "Video already played." went with that page and covers nothing here.
    QObject *questionSnackBar = questionPage->findChild<QObject *>(u"snackBar"_s);
    QVERIFY(questionSnackBar);
    QTRY_VERIFY(!questionSnackBar->property("visible").toBool());
    QSignalSpy playClicked(fullPlay, SIGNAL(clicked()));
    app.click(fullPlay);
    QCOMPARE(playClicked.size(), 1);
    QTRY_COMPARE(fullPlayer->property("playbackState").toInt(), 2); // paused
    const qint64 pausedAt = fullPlayer->property("position").toLongLong();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Right, Qt::Key_End, Qt::Key_Tab, Qt::Key_Right, Qt::Key_PageDown,
                              Qt::Key_Tab, Qt::Key_Up, Qt::Key_End})
        QTest::keyClick(app.window, key);
    QCoreApplication::processEvents();
    QCOMPARE(fullPlayer->property("position").toLongLong(), pausedAt);
    app.click(app.find(u"videoBackButton"_s));
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
}

void TestQuizQuestionPage::videoPlayerIsMadeAfterThePagesFirstFrame()
{
    // The players on the question page when its first frame is prepared.
    int playersAtFirstFrame = -1;
    QMetaObject::Connection connection;
    const auto run = openQuestionPage(kVideoSet, false, QString(), [&](AppWindow &window) {
        connection = connect(window.window, &QQuickWindow::afterAnimating, window.window, [&] {
            if (playersAtFirstFrame < 0 && window.currentPageName() == u"QuizQuestionPage"_s)
                playersAtFirstFrame = mediaPlayersUnder(window.currentPage());
        }, Qt::DirectConnection);
    });
    disconnect(connection);
    if (!run)
        return;
    AppWindow &app = run->app;
    QCOMPARE(playersAtFirstFrame, 0);
    QTRY_COMPARE(mediaPlayersUnder(app.currentPage()), 1);
    // The placeholder shows throughout, and the video starts as before.
    QQuickItem *mark = app.find(u"videoPlaceholderMark"_s);
    QVERIFY(mark && mark->isVisible());
    app.click(app.find(u"videoArea"_s));
    QObject *player = app.findObject(u"inlineVideoPlayer"_s);
    QVERIFY(player);
    QVERIFY(player->property("source").toUrl().isLocalFile());
}

void TestQuizQuestionPage::nextVideoPageTakesTheKeptPlayer()
{
    const auto run = openQuestionPage(kVideoSet, true);
    if (!run)
        return;
    AppWindow &app = run->app;
    QTRY_COMPARE(mediaPlayersUnder(app.currentPage()), 1);
    const QPointer<QObject> player = app.findObject(u"inlineVideoPlayer"_s);
    QVERIFY(player);
    app.click(app.find(u"videoArea"_s));
    QTRY_VERIFY_WITH_TIMEOUT(player->property("playbackState").toInt() == 1 || player->property("error").toInt() != 0,
                             10000);
    if (player->property("error").toInt() != 0)
        return mediaUnavailable(u"no video playback here: "_s + player->property("errorString").toString());

    // Leaving the page silences its player.
    AppNavigator *navigator = AppNavigator::forContext(app.currentPage());
    QVERIFY(navigator);
    Q_EMIT navigator->navigationRequested(AppNavigator::Operation::Pop, QString(), {}, nullptr);
    QVERIFY(settlesOn(app, u"HomePage"_s));
    QVERIFY(player);
    QVERIFY(player->property("playbackState").toInt() != 1);

    // The next video page takes that player, started over, instead of making another.
    pushQuestionPage(*run, true, u"Mock 5"_s);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(mediaPlayersUnder(app.currentPage()), 1);
    QCOMPARE(app.currentPage()->findChild<QObject *>(u"inlineVideoPlayer"_s), player.data());
    QVERIFY(player->property("source").toUrl().isEmpty());
    QVERIFY(!app.find(u"inlineVideo"_s)->property("initialized").toBool());
    QVERIFY(app.find(u"videoPlaceholderMark"_s)->isVisible());
    app.click(app.find(u"videoArea"_s));
    QVERIFY(player->property("source").toUrl().isLocalFile());
    QTRY_VERIFY_WITH_TIMEOUT(app.find(u"inlineVideo"_s)->property("initialized").toBool(), 10000);
}

void TestQuizQuestionPage::overviewSetsUpTheFirstVideoPlayerAhead_data()
{
    QTest::addColumn<int>("quizSetId");
    QTest::addColumn<int>("prepared");
    QTest::newRow("a set with a video") << kVideoSet << 1;
    QTest::newRow("a set with a picture and a sound only") << kMediaChoicesSet << 0;
}

void TestQuizQuestionPage::overviewSetsUpTheFirstVideoPlayerAhead()
{
    QFETCH(int, quizSetId);
    QFETCH(int, prepared);
    if (quizSetId == kVideoSet && videoClipMissing())
        return;
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    auto *quizSession = new QuizSession;
    UserQuizViewModel *session = quizSession->viewModel();
    QCoro::waitFor(session->loadQuizSet(quizSetId));
    QCOMPARE(session->status(), QuizLoadStatus::ready);
    AppWindow app;
    QVERIFY(app.isReady());
    QVERIFY(settlesOn(app, u"HomePage"_s));
    auto *pipelines = app.engine.singletonInstance<QuizVideoPipelines *>(qmlTypeId("Ovik", 1, 0, "QuizVideoPipelines"));
    QVERIFY(pipelines);
    QCOMPARE(pipelines->keptCount(), 0);

    AppNavigator *navigator = AppNavigator::forContext(app.currentPage());
    navigator->push(u"UserQuizOverviewPage"_s, {{u"quizSetId"_s, quizSetId}, {u"quizSetName"_s, u"Mock"_s},
                                                {u"folderId"_s, u"3"_s}, {u"folderName"_s, u"EPS"_s},
                                                {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                                                {u"fullName"_s, u"Guest"_s}, {u"session"_s, QVariant::fromValue(quizSession)}});
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s));
    // A player waits in the window only for a set that shows a video.
    QTRY_COMPARE(pipelines->keptCount(), prepared);
    QCoreApplication::processEvents();
    QCOMPARE(pipelines->keptCount(), prepared);
    if (prepared == 0)
        return;

    // The question's video box takes that one instead of making its own.
    const QPointer<QObject> waiting = app.window->contentItem()->findChild<QObject *>(u"inlineVideoPlayer"_s);
    QVERIFY(waiting);
    QuizTimer timer;
    pushQuestionPage(app, *session, timer, false, u"Mock"_s);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(mediaPlayersUnder(app.currentPage()), 1);
    QCOMPARE(app.currentPage()->findChild<QObject *>(u"inlineVideoPlayer"_s), waiting.data());
    QCOMPARE(pipelines->keptCount(), 0);
}

void TestQuizQuestionPage::fullScreenPageTakesAKeptPlayer()
{
    const auto run = openQuestionPage(kVideoSet, true);
    if (!run)
        return;
    AppWindow &app = run->app;
    // The full-screen page is drawn before it holds a player, and plays the video from its
    // start in the player it takes.
    QPointer<QObject> firstPlayer;
    for (int opening = 0; opening < 2; ++opening) {
        int playersAtFirstFrame = -1;
        const auto connection = connect(app.window, &QQuickWindow::afterAnimating, app.window, [&] {
            if (playersAtFirstFrame < 0 && app.currentPageName() == u"QuizVideoPage"_s)
                playersAtFirstFrame = mediaPlayersUnder(app.currentPage());
        }, Qt::DirectConnection);
        app.click(app.find(u"fullScreenButton"_s));
        QVERIFY(settlesOn(app, u"QuizVideoPage"_s));
        disconnect(connection);
        QCOMPARE(playersAtFirstFrame, 0);
        QTRY_VERIFY_WITH_TIMEOUT(app.currentPage()->property("initialized").toBool(), 10000);
        auto *player = app.currentPage()->property("player").value<QObject *>();
        QVERIFY(player);
        QCOMPARE(mediaPlayersUnder(app.currentPage()), 1);
        QCOMPARE(player->property("source").toUrl(), app.currentPage()->property("source").toUrl());
        QTRY_COMPARE(player->property("playbackState").toInt(), 1); // playing
        // The second opening takes the player the first one handed back.
        if (opening == 0)
            firstPlayer = player;
        else
            QCOMPARE(player, firstPlayer.data());
        app.click(app.find(u"videoBackButton"_s));
        QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
        // Handed back, it is silent.
        QVERIFY(firstPlayer);
        QVERIFY(firstPlayer->property("playbackState").toInt() != 1);
    }
}

void TestQuizQuestionPage::fullScreenButtonOnlyOpensTheFullScreenPage_data()
{
    QTest::addColumn<bool>("isAdmin");
    QTest::newRow("learner") << false;
    QTest::newRow("administrator") << true;
}

void TestQuizQuestionPage::fullScreenButtonOnlyOpensTheFullScreenPage()
{
    QFETCH(bool, isAdmin);
    const auto run = openQuestionPage(kVideoSet, isAdmin);
    if (!run)
        return;
    AppWindow &app = run->app;
    QQuickItem *questionPage = app.currentPage();
    auto *state = questionPage->findChild<QuizQuestionPageState *>();
    QSignalSpy messages(state, &QuizQuestionPageState::message);

    // The first tap of all lands on the full-screen button: only the page opens; the
    // inline video neither starts nor counts as refused.
    app.click(app.find(u"fullScreenButton"_s));
    QVERIFY(settlesOn(app, u"QuizVideoPage"_s));
    QVERIFY(messages.isEmpty());
    QVERIFY(!AppWindow::findVisual(questionPage, u"inlineVideo"_s)->property("started").toBool());
    if (isAdmin) {
        QTRY_VERIFY_WITH_TIMEOUT(app.currentPage()->property("initialized").toBool(), 10000);
        QVERIFY(app.find(u"videoSeekSlider"_s)->isVisible());
    }
    app.click(app.find(u"videoBackButton"_s));
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    // Played on its own page, it counts as played for a learner.
    QCOMPARE(app.find(u"videoPlaceholderMark"_s)->property("done").toBool(), !isAdmin);
}

void TestQuizQuestionPage::backendTextIsShownAsPlainText()
{
    const QString tracker = m_server->url("/tracker.png");
    const QString name = u"<b>Mock</b><img src=\"%1\"> and a long name of a reading and listening set"_s.arg(tracker);
    const auto run = openQuestionPage(kSoundSet, false, name);
    if (!run)
        return;
    AppWindow &app = run->app;
    QQuickItem *title = app.find(u"title"_s);
    QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(title->property("text").toString(), u"Q1 - "_s + name);
    QCOMPARE(title->property("lineCount").toInt(), 1);
    QVERIFY(title->property("truncated").toBool()); // elided in its share of the bar
    waitRoundTrips(1); // time for a picture request that must not be sent
    for (const LoopbackServer::Request &request : m_server->requests())
        QVERIFY2(request.path != "/tracker.png", "the markup's picture was requested");
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-title-markup.png"_s);
}

// Waits until a person could press the control: shown, enabled and drawn where it now
// stands. A control that has just been shown (the seek buttons, once the player has loaded)
// keeps its old place until its row's layout runs, as the next frame is made, so a frame
// must begin once it looks ready. A control may also be briefly disabled while the player
// settles (a seek in progress).
static bool waitUntilPressable(AppWindow &app, QQuickItem *control)
{
    if (!control)
        return false;
    // Counted as a frame is synchronised, after the layouts have run and while the
    // interface thread waits; shared, as a late signal may outlive the wait.
    const auto framesSinceReady = std::make_shared<std::atomic<int>>(-1);
    const auto connection = QObject::connect(
        app.window, &QQuickWindow::beforeSynchronizing, app.window,
        [framesSinceReady] {
            int seen = framesSinceReady->load();
            while (seen >= 0 && !framesSinceReady->compare_exchange_weak(seen, seen + 1)) {
            }
        },
        Qt::DirectConnection);
    const bool pressable = QTest::qWaitFor(
        [&] {
            if (!control->isVisible() || !control->isEnabled() || control->width() <= 0 || control->height() <= 0) {
                framesSinceReady->store(-1);
                return false;
            }
            int notYet = -1;
            if (framesSinceReady->compare_exchange_strong(notYet, 0))
                app.window->update();
            return framesSinceReady->load() > 0;
        },
        5000);
    QObject::disconnect(connection);
    return pressable;
}

// A click on the control, once a person could press it, counts once, as the control's own
// click.
static bool clickReaches(AppWindow &app, QQuickItem *control)
{
    if (!waitUntilPressable(app, control))
        return false;
    QSignalSpy clicked(control, SIGNAL(clicked()));
    app.click(control);
    return clicked.size() == 1;
}

void TestQuizQuestionPage::penLeavesTheSoundControlsWorking()
{
    const auto run = openQuestionPage(kSoundSet, true);
    if (!run)
        return;
    AppWindow &app = run->app;
    auto *state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QSignalSpy messages(state, &QuizQuestionPageState::message);
    app.click(app.find(u"drawingButton"_s));
    QTRY_VERIFY(app.find(u"drawingLayer"_s) && app.find(u"drawingLayer"_s)->isVisible());

    // With the pen on: play, the two seeks while it plays, pause.
    QVERIFY(clickReaches(app, app.find(u"playAudioButton"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(state->isAudioPlaying() || !messages.isEmpty(), 10000);
    if (!state->isAudioPlaying())
        return mediaUnavailable(u"no audio output here: "_s + messages.first().at(0).toString());
    QQuickItem *panel = app.find(u"questionPanel"_s);
    QList<QQuickItem *> seeks;
    for (QQuickItem *button : panel->findChildren<QQuickItem *>()) {
        const QString icon = button->property("iconName").toString();
        if (button->isVisible() && (icon == u"rewind"_s || icon == u"forward"_s))
            seeks.append(button);
    }
    QCOMPARE(seeks.size(), 2);
    QVERIFY(clickReaches(app, seeks.first())); // back to the start
    QVERIFY(state->isAudioPlaying());
    QVERIFY(clickReaches(app, app.find(u"playAudioButton"_s)));
    QTRY_VERIFY(!state->isAudioPlaying());
    QCOMPARE(state->playingFile(), m_server->url("/media/clip.wav"));
    // No stroke was drawn by the taps; a drag over the question's text draws.
    QQuickItem *layer = AppWindow::findVisual(panel, u"drawingLayer"_s);
    QVERIFY(layer->property("points").toList().isEmpty());
    QQuickItem *text = app.find(u"questionText"_s);
    const QPoint from = text->mapToScene(QPointF(4, text->height() / 2)).toPoint();
    QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(app.window, from + QPoint(step * 12, 0), 10);
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, from + QPoint(72, 0));
    QTRY_VERIFY(layer->property("points").toList().size() >= 3);
    QVERIFY(layer->property("points").toList().constLast().isNull());
    QCOMPARE(text->property("selectedText").toString(), QString());
}

void TestQuizQuestionPage::penLeavesTheVideoControlsWorking()
{
    const auto run = openQuestionPage(kVideoSet, true);
    if (!run)
        return;
    AppWindow &app = run->app;
    app.click(app.find(u"drawingButton"_s));
    QTRY_VERIFY(app.find(u"drawingLayer"_s) && app.find(u"drawingLayer"_s)->isVisible());

    // The control row's play button starts the video in place.
    QQuickItem *video = app.find(u"inlineVideo"_s);
    QVERIFY(clickReaches(app, app.find(u"videoPlayButton"_s)));
    QObject *player = app.findObject(u"inlineVideoPlayer"_s);
    QTRY_VERIFY_WITH_TIMEOUT(video->property("initialized").toBool() || player->property("error").toInt() != 0, 10000);
    if (player->property("error").toInt() != 0)
        return mediaUnavailable(u"no video playback here: "_s + player->property("errorString").toString());
    QTRY_VERIFY(video->property("playing").toBool());
    // A tap on the picture pauses, the seeks move the paused clip (to its end and back to
    // its start) and another tap plays again.
    app.click(app.find(u"videoTapArea"_s));
    QTRY_VERIFY(!video->property("playing").toBool());
    QVERIFY(clickReaches(app, app.find(u"videoForwardButton"_s)));
    QTRY_COMPARE(player->property("position").toLongLong(), player->property("duration").toLongLong());
    QVERIFY(clickReaches(app, app.find(u"videoRewindButton"_s)));
    QTRY_COMPARE(player->property("position").toLongLong(), qint64(0));
    app.click(app.find(u"videoTapArea"_s));
    QTRY_VERIFY(video->property("playing").toBool());

    // The full-screen button over the playing video opens the full-screen page, and only that.
    QVERIFY(clickReaches(app, app.find(u"fullScreenButton"_s)));
    QVERIFY(settlesOn(app, u"QuizVideoPage"_s));
    app.click(app.find(u"videoBackButton"_s));
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    QVERIFY(app.find(u"drawingLayer"_s)->property("points").toList().isEmpty());
}

// Ten seconds forward from inside the last ten lands at the end of the clip, and the time
// says so; the way back still works from there.
void TestQuizQuestionPage::videoForwardPastTheEndStopsAtTheEnd()
{
    const auto run = openQuestionPage(kVideoSet, true);
    if (!run)
        return;
    AppWindow &app = run->app;
    QVERIFY(clickReaches(app, app.find(u"videoPlayButton"_s)));
    QQuickItem *video = app.find(u"inlineVideo"_s);
    QObject *player = app.findObject(u"inlineVideoPlayer"_s);
    QTRY_VERIFY_WITH_TIMEOUT(video->property("initialized").toBool() || player->property("error").toInt() != 0, 10000);
    if (player->property("error").toInt() != 0)
        return mediaUnavailable(u"no video playback here: "_s + player->property("errorString").toString());
    QTRY_VERIFY(video->property("playing").toBool());
    // Paused, the clip holds still while it is seeked.
    QVERIFY(clickReaches(app, app.find(u"videoPlayButton"_s)));
    QTRY_VERIFY(!video->property("playing").toBool());
    const qint64 duration = player->property("duration").toLongLong();
    QVERIFY(duration > 0 && duration < QuizMediaRules::kSeekStepMs);
    QQuickItem *time = app.find(u"videoTimeText"_s);

    QVERIFY(clickReaches(app, app.find(u"videoForwardButton"_s)));
    QTRY_COMPARE(time->property("text").toString(), QuizMediaRules::progressText(duration, duration));
    QCOMPARE(player->property("position").toLongLong(), duration);
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS")) {
        // The row itself: a grab of the whole offscreen window may show an older frame of it.
        const QSharedPointer<QQuickItemGrabResult> row = time->parentItem()->grabToImage();
        QTRY_VERIFY(row && !row->image().isNull());
        row->image().save(u"/tmp/quiz-video-forward-end.png"_s);
    }

    QVERIFY(clickReaches(app, app.find(u"videoRewindButton"_s)));
    QTRY_COMPARE(time->property("text").toString(), QuizMediaRules::progressText(0, duration));
    QCOMPARE(player->property("position").toLongLong(), qint64(0));
    QVERIFY(clickReaches(app, app.find(u"videoPlayButton"_s)));
    QTRY_VERIFY(video->property("playing").toBool());
}

void TestQuizQuestionPage::tapBesideAChoiceMediaAnswers()
{
    const auto run = openQuestionPage(kMediaChoicesSet, false);
    if (!run)
        return;
    AppWindow &app = run->app;
    auto *state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QQuickItem *pictureTile = app.find(u"choiceA"_s);
    QQuickItem *picture = AppWindow::findVisual(pictureTile, u"pictureImage"_s);
    QVERIFY(picture);
    QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
    const auto tapAt = [&](QQuickItem *item, QPointF at) {
        QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    };

    // On the picture itself the picture opens and nothing is answered.
    tapAt(picture, QPointF(picture->width() / 2, picture->height() / 2));
    QObject *zoom = app.findObject(u"pictureZoom"_s);
    QTRY_VERIFY(zoom->property("opened").toBool());
    QVERIFY(state->selectedLetter().isEmpty());
    app.click(app.find(u"closeZoomButton"_s));
    QTRY_VERIFY(!zoom->property("visible").toBool());

    // Beside the picture, in the blank of its row, the tile answers.
    const QPointF beside = picture->mapToItem(pictureTile, QPointF(picture->width() + 30, picture->height() / 2));
    QVERIFY(beside.x() < pictureTile->width() - 12);
    tapAt(pictureTile, beside);
    QTRY_COMPARE(state->selectedLetter(), u"A"_s);

    // Beside a sound's play button and on its name, likewise; the button plays.
    QQuickItem *soundTile = app.find(u"choiceB"_s);
    QQuickItem *play = AppWindow::findVisual(soundTile, u"playAudioButton"_s);
    QVERIFY(play);
    tapAt(play, QPointF(play->width() + 60, play->height() / 2)); // on the name
    QTRY_COMPARE(state->selectedLetter(), u"B"_s);
    app.click(app.find(u"choiceC"_s));
    QTRY_COMPARE(state->selectedLetter(), u"C"_s);
    tapAt(soundTile, QPointF(soundTile->width() - 20, play->mapToItem(soundTile, QPointF(0, play->height() / 2)).y()));
    QTRY_COMPARE(state->selectedLetter(), u"B"_s);
    app.click(app.find(u"choiceC"_s));
    QTRY_COMPARE(state->selectedLetter(), u"C"_s);
    QSignalSpy clicked(play, SIGNAL(clicked()));
    app.click(play);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(state->selectedLetter(), u"C"_s);
}

void TestQuizQuestionPage::timeUpOverFullScreenVideoShowsResults()
{
    if (videoClipMissing())
        return;
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    auto *quizSession = new QuizSession;
    UserQuizViewModel *session = quizSession->viewModel();
    QCoro::waitFor(session->loadQuizSet(kVideoSet));
    QCOMPARE(session->status(), QuizLoadStatus::ready);

    AppWindow app;
    QVERIFY(app.isReady());
    QVERIFY(settlesOn(app, u"HomePage"_s));
    AppNavigator::forContext(app.currentPage())
        ->push(u"UserQuizOverviewPage"_s, {{u"quizSetId"_s, kVideoSet},  {u"quizSetName"_s, u"Mock 5"_s},
                                           {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                                           {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                                           {u"fullName"_s, u"Guest"_s},  {u"session"_s, QVariant::fromValue(quizSession)}});
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s));
    auto *overview = app.currentPage()->findChild<QuizOverviewState *>();
    QVERIFY(overview);
    QMetaObject::invokeMethod(app.find(u"startButton"_s), "clicked");
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    app.click(app.find(u"fullScreenButton"_s));
    QVERIFY(settlesOn(app, u"QuizVideoPage"_s));

    // Time runs out while the video fills the window: the results take the place of
    // the overview and everything above it.
    for (int tick = 0; tick <= QuizTimer::kDurationSeconds; ++tick)
        Q_EMIT overview->timer()->tickSource()->tick();
    QVERIFY(settlesOn(app, u"QuizResultsPage"_s, 10000));
    QCOMPARE(app.depth(), 2);
}

void TestQuizQuestionPage::fullScreenVideoByKeys_data()
{
    fullScreenButtonOnlyOpensTheFullScreenPage_data();
}

// The full-screen page opened and left by keys; while it shows, keys and taps reach
// nothing of the question page beneath. Its column: the picture, the position bar, a
// centred row of -10 / play-pause / +10 and the time under it.
void TestQuizQuestionPage::fullScreenVideoByKeys()
{
    QFETCH(bool, isAdmin);
    const auto run = openQuestionPage(kVideoSet, isAdmin);
    if (!run)
        return;
    AppWindow &app = run->app;
    QQuickItem *questionPage = app.currentPage();
    auto *state = questionPage->findChild<QuizQuestionPageState *>();
    QVERIFY(tabTo(app, app.find(u"fullScreenButton"_s)));
    QTest::keyClick(app.window, Qt::Key_Return);
    QVERIFY(settlesOn(app, u"QuizVideoPage"_s));
    QQuickItem *videoPage = app.currentPage();
    QTRY_VERIFY_WITH_TIMEOUT(videoPage->property("initialized").toBool(), 10000);

    QQuickItem *area = app.find(u"videoPageArea"_s);
    QQuickItem *bar = app.find(isAdmin ? u"videoSeekSlider"_s : u"videoProgress"_s);
    QQuickItem *play = app.find(u"videoPlayButton"_s);
    QQuickItem *time = app.find(u"videoTimeText"_s);
    QVERIFY(area && bar && play && time);
    QVERIFY(AppWindow::waitUntilAtRest(time));
    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const qreal centre = videoPage->width() / 2;
    QVERIFY(sceneRect(area).bottom() <= sceneRect(bar).top());
    QVERIFY(sceneRect(bar).bottom() <= sceneRect(play).top());
    QVERIFY(sceneRect(play).bottom() <= sceneRect(time).top());
    QVERIFY(qAbs(sceneRect(time).center().x() - centre) < 2);
    QList<QQuickItem *> row{play};
    if (isAdmin) {
        QQuickItem *rewind = app.find(u"videoRewindButton"_s);
        QQuickItem *forward = app.find(u"videoForwardButton"_s);
        QVERIFY(rewind->isVisible() && forward->isVisible());
        QVERIFY(sceneRect(rewind).right() <= sceneRect(play).left());
        QVERIFY(sceneRect(play).right() <= sceneRect(forward).left());
        QCOMPARE(sceneRect(rewind).top(), sceneRect(play).top());
        row = {rewind, forward};
    }
    const qreal rowCentre = (sceneRect(row.constFirst()).left() + sceneRect(row.constLast()).right()) / 2;
    QVERIFY(qAbs(rowCentre - centre) < 2);
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-video-page-%1.png"_s.arg(isAdmin ? u"admin"_s : u"learner"_s));

    // Tab stays on the page; a tap where "Next" was reaches nothing beneath.
    for (int press = 0; press < 8; ++press) {
        QTest::keyClick(app.window, Qt::Key_Tab);
        QVERIFY(focusIsIn(app, videoPage));
    }
    const QQuickItem *next = AppWindow::findVisual(questionPage, u"nextButton"_s);
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier,
                      next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint());
    QCoreApplication::processEvents();
    QCOMPARE(app.currentPage(), videoPage);
    QCOMPARE(state->currentDisplay(), 1);

    // Escape leaves, as the back button does.
    QTest::keyClick(app.window, Qt::Key_Escape);
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    QCOMPARE(state->currentDisplay(), 1);
}

OVIK_TEST_MAIN(TestQuizQuestionPage)
#include "tst_quiz_question_page.moc"
