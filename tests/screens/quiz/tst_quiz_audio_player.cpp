/*
 * Two tests run MultimediaAudioPlayer on local files and judge it by the signals it emits. One
 * plays a short silent WAV made on the spot and follows the states up to completed; the other asks
 * for a file that is not there and waits for failed. Both wait in the event loop, since the
 * signals arrive after play() returns.
 */
#include "screens/quiz/quiz_audio_player.h"
#include "test_main.h"
#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool writeWav(const QString &path, int milliseconds)
{
    // write() gives -1 on failure, and flush() brings out errors still held in the buffer. The
    // file closes on return, before the player opens it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(silentWav(milliseconds)) >= 0 && file.flush();
}

} // namespace

// The product's player against QtMultimedia itself: the page's lock depends on these
// events arriving.
class TestQuizAudioPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playsAClipToItsEnd();
    void aMissingFileReportsAFailure();
};

void TestQuizAudioPlayer::playsAClipToItsEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"clip.wav"_s);
    QVERIFY(writeWav(path, 400));
    MultimediaAudioPlayer player;
    QList<QuizAudioPlayer::State> states;
    // Stays -1 if playing never arrives, which the last check then rejects.
    qint64 positionWhenPlaying = -1;
    connect(&player, &QuizAudioPlayer::stateChanged, this, [&](QuizAudioPlayer::State s) {
        states.append(s);
        // Sampled inside the handler, because the position would have moved on by the time the
        // wait below ends.
        if (s == QuizAudioPlayer::State::playing)
            positionWhenPlaying = player.position();
    });
    QSignalSpy failures(&player, &QuizAudioPlayer::failed);
    player.play(QUrl::fromLocalFile(path));
    // Either outcome ends the wait, so a machine without sound output need not use up the ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(QuizAudioPlayer::State::completed) || !failures.isEmpty(), 10000);
    if (!failures.isEmpty()) {
        const QString reason = u"no audio output here: "_s + failures.first().at(0).toString();
        // Under the test command media must work: a missing output fails, not skips.
        if (qEnvironmentVariableIsSet("OVIK_EXPECT_MEDIA"))
            QFAIL(qPrintable(u"media output expected (OVIK_EXPECT_MEDIA) but unavailable: "_s + reason));
        QSKIP(qPrintable(reason));
    }
    QCOMPARE(states.first(), QuizAudioPlayer::State::playing);
    QCOMPARE(states.last(), QuizAudioPlayer::State::completed);
    // "Playing" means the sound has begun, not that play() was called.
    QVERIFY2(positionWhenPlaying > 0, qPrintable(QString::number(positionWhenPlaying)));
}

void TestQuizAudioPlayer::aMissingFileReportsAFailure()
{
    QTemporaryDir dir;
    MultimediaAudioPlayer player;
    QSignalSpy failures(&player, &QuizAudioPlayer::failed);
    player.play(QUrl::fromLocalFile(dir.filePath(u"gone.mp3"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(!failures.isEmpty(), 10000);
}

OVIK_TEST_MAIN(TestQuizAudioPlayer)
#include "tst_quiz_audio_player.moc"
