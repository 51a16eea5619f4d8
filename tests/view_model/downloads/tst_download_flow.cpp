/*
 * Drives the download flow end to end over local sockets and checks the outcome, the files left on
 * disk and what was handed to the launcher. Downloads land under a temporary root and a recording
 * launcher stands in for the desktop, so no real application is started. Most tests slow the
 * server's answer down to act while a transfer is running: cancelling it, starting a second one or
 * destroying the flow. The task returned by run begins at once and can be awaited later, even
 * after its flow has gone.
 */
#include "data/storage/file_downloads.h"
#include "data/timings.h"
#include "loopback_server.h"
#include "recording_launcher.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "view_model/downloads/download_flow.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Contains bytes that are not valid UTF-8, so treating the body as text on the way would damage
// it. There is no zero byte, which matters because the array is built from a plain C string.
const QByteArray kPdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n";

// Answers every request with a 200 that announces more bytes than it sends, then hangs up.
class CutShortServer : public QTcpServer
{
public:
    CutShortServer()
    {
        // No port is given, so the system picks a free one; the test reads it back through
        // serverPort.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // The request is drained unread, since the answer is the same whatever was asked.
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 4000\r\n\r\n");
                socket->write(kPdf);
                // Closes only after the pending bytes are written, so the client gets a valid
                // header and 35 of the 4000 announced bytes.
                socket->disconnectFromHost();
            });
            // Deleted later and not at once, because the socket is still sending its own signal
            // here.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
};

} // namespace

// The one download-and-open flow every screen uses: its outcomes and their words, cancel, a
// second start refused, the owner's leaving, and the progress shown once it runs for a while.
class TestDownloadFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void bodyCutShortKeepsNothing();
    void cancelKeepsNothing();
    void secondStartWhileRunningIsRefused();
    void ownerLeavingStopsIt();
    void progressShowsAfterTheDelay();

private:
    [[nodiscard]] QStringList written() const;
    [[nodiscard]] DownloadRequest request(const std::string &path, const QString &name) const;

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_root;
    // Borrowed: UrlLauncher owns the object once init has handed it over.
    RecordingLauncher *m_launcher = nullptr;
};

void TestDownloadFlow::init()
{
    // The server comes first because the environment is built from its address.
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    m_root = std::make_unique<QTemporaryDir>();
    // Redirects downloads before any flow exists, so that none can write to the real download
    // folder.
    FileDownloads::setRootForTesting(m_root->path());
    auto launcher = std::make_unique<RecordingLauncher>();
    // The pointer has to be taken before the move, which leaves the local one empty.
    m_launcher = launcher.get();
    UrlLauncher::setInstance(std::move(launcher));
}

void TestDownloadFlow::cleanup()
{
    m_launcher = nullptr;
    m_env.reset();
    m_server.reset();
    m_root.reset();
}

// Hidden files are listed too, so a partial file left under a dotted name would be noticed. The
// one JSON file taken out is expected next to the downloads. A folder that was never created gives
// an empty list.
QStringList TestDownloadFlow::written() const
{
    QStringList files = QDir(m_root->path() + u"/files"_s).entryList(QDir::Files | QDir::Hidden);
    files.removeOne(u".ovik-downloads.json"_s);
    return files;
}

DownloadRequest TestDownloadFlow::request(const std::string &path, const QString &name) const
{
    DownloadRequest request{QUrl(m_server->url(path)), name, name, {}, true};
    // Has to match the folder that written() looks in.
    request.options.subfolder = u"files"_s;
    return request;
}

void TestDownloadFlow::outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("launcherOpens");
    // The kind travels as an int and is cast back in the test, so the enum needs no metatype of
    // its own.
    QTest::addColumn<int>("kindValue");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved and opened") << 200 << kPdf << u"Week 1.pdf"_s << true << int(DownloadOutcome::Kind::Opened)
                                      << QString();
    QTest::newRow("any success status saves") << 201 << kPdf << u"Week 1.pdf"_s << true
                                              << int(DownloadOutcome::Kind::Opened) << QString();
    // The message in the JSON body is not used for downloads; the text names only the status code.
    QTest::newRow("not found") << 404 << QByteArray(R"({"message":"No"})") << u"Week 1.pdf"_s << true
                               << int(DownloadOutcome::Kind::Failed) << u"Download failed (404)"_s;
    QTest::newRow("server error") << 500 << QByteArray(R"({"message":"No"})") << u"Week 1.pdf"_s << true
                                  << int(DownloadOutcome::Kind::Failed) << u"Download failed (500)"_s;
    // The trailing "Saved to " tells the test to compare the whole text, including the path, which
    // is not known until the temporary root exists.
    QTest::newRow("no application says where it was saved, once")
        << 200 << kPdf << u"Week 1.pdf"_s << false << int(DownloadOutcome::Kind::NotOpened)
        << u"No app found to open this file. Saved to "_s;
    // The launcher would agree to open here, so the refusal has to come from the flow's own check
    // of the file.
    QTest::newRow("a script is saved, never opened")
        << 200 << QByteArray("#!/bin/sh\necho hi\n") << u"setup.sh"_s << true << int(DownloadOutcome::Kind::NotOpened)
        << u"No app found to open this file: This kind of file is not opened here, for safety. Saved to "_s;
}

void TestDownloadFlow::outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(bool, launcherOpens);
    QFETCH(int, kindValue);
    const auto kind = DownloadOutcome::Kind(kindValue);
    QFETCH(QString, message);
    m_launcher->opens = launcherOpens;
    m_server->answer("GET", "/api/files/5/download", {status, {}, body.toStdString(), "application/octet-stream"});

    DownloadFlow flow;
    const DownloadOutcome outcome = await(flow.run(request("/api/files/5/download", name)));
    QCOMPARE(outcome.kind, kind);
    QVERIFY(!flow.isRunning());
    // A file that could not be opened is still kept; only a failed download leaves nothing.
    const bool saved = kind != DownloadOutcome::Kind::Failed;
    QCOMPARE(written().size(), saved ? 1 : 0);
    // The launcher must stay unused when it was willing but the file was not opened, as for the
    // 404 or the script. In the row without an application the right side is false: the launcher
    // was asked, and recorded it, before saying no.
    QCOMPARE(m_launcher->opened.isEmpty(), kind != DownloadOutcome::Kind::Opened && launcherOpens);

    const QString text = kind == DownloadOutcome::Kind::Failed
        ? DownloadFlow::failureText(outcome.result, {})
        : kind == DownloadOutcome::Kind::NotOpened ? DownloadFlow::notOpenedText(outcome.opener, outcome.path(), {})
                                                  : QString();
    // For an opened file both texts are empty, and the check passes trivially.
    QVERIFY2(text.startsWith(message), qPrintable(text));
    // An exact match, so a path mentioned twice would fail here.
    if (message.endsWith(u"Saved to "_s))
        QCOMPARE(text, message + QDir::toNativeSeparators(m_root->path() + u"/files/"_s + name));
}

void TestDownloadFlow::bodyCutShortKeepsNothing()
{
    CutShortServer server;
    QVERIFY(server.isListening());
    DownloadFlow flow;
    DownloadRequest cut{QUrl(u"http://127.0.0.1:%1/api/files/7/download"_s.arg(server.serverPort())), u"cut.pdf"_s,
                        u"cut.pdf"_s, {}, true};
    cut.options.subfolder = u"files"_s;
    const DownloadOutcome outcome = await(flow.run(cut));
    // The 200 status has already arrived, so only the missing bytes can turn this into a failure.
    QCOMPARE(outcome.kind, DownloadOutcome::Kind::Failed);
    const QString text = DownloadFlow::failureText(outcome.result, {});
    QVERIFY2(text.startsWith(u"Error: "_s), qPrintable(text));
    QCOMPARE(written(), QStringList());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestDownloadFlow::cancelKeepsNothing()
{
    LoopbackServer::Answer slow{200, {}, kPdf.toStdString(), "application/pdf"};
    // Sends the body in small pieces, so the cancel at 150 ms meets a transfer that has begun but
    // not finished.
    slow.trickle = 20ms;
    m_server->answer("GET", "/api/files/3/download", slow);
    DownloadFlow flow;
    // Set up before the await, which runs the event loop that fires it.
    QTimer::singleShot(150, &flow, &DownloadFlow::cancel);
    const DownloadOutcome outcome = await(flow.run(request("/api/files/3/download", u"c.pdf"_s)));
    QCOMPARE(outcome.kind, DownloadOutcome::Kind::Cancelled);
    QCOMPARE(written(), QStringList());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestDownloadFlow::secondStartWhileRunningIsRefused()
{
    LoopbackServer::Answer slow{200, {}, kPdf.toStdString(), "application/pdf"};
    slow.delay = 300ms;
    m_server->answer("GET", "/api/files/4/download", slow);
    DownloadFlow flow;
    // Running from this call on, not from the await, which is why the flow is busy in the next
    // line.
    QCoro::Task<DownloadOutcome> first = flow.run(request("/api/files/4/download", u"twice.pdf"_s));
    QVERIFY(flow.isRunning());
    // Answered with Refused without waiting for the first download and without disturbing it.
    const DownloadOutcome second = await(flow.run(request("/api/files/4/download", u"twice.pdf"_s)));
    QCOMPARE(second.kind, DownloadOutcome::Kind::Refused);
    QCOMPARE(await(std::move(first)).kind, DownloadOutcome::Kind::Opened);
    // The refused start never reached the server.
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(written(), QStringList{u"twice.pdf"_s});
    // Once it has finished, the same item downloads again.
    QCOMPARE(await(flow.run(request("/api/files/4/download", u"twice.pdf"_s))).kind, DownloadOutcome::Kind::Opened);
    QCOMPARE(m_server->requestCount(), size_t(2));
}

void TestDownloadFlow::ownerLeavingStopsIt()
{
    LoopbackServer::Answer slow{200, {}, kPdf.toStdString(), "application/pdf"};
    slow.trickle = 20ms;
    m_server->answer("GET", "/api/files/8/download", slow);
    auto flow = std::make_unique<DownloadFlow>();
    QCoro::Task<DownloadOutcome> running = flow->run(request("/api/files/8/download", u"left.pdf"_s));
    // Waits until the server has the request, so the flow is destroyed in the middle of a transfer
    // and not before it.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    flow.reset();
    // The task outlives its flow and still has to finish, without touching the destroyed object.
    QCOMPARE(await(std::move(running)).kind, DownloadOutcome::Kind::Cancelled);
    QCOMPARE(written(), QStringList());
    QVERIFY(m_launcher->opened.isEmpty());

    // The library's own dialog keeps its download when the screen beneath goes.
    auto kept = std::make_unique<DownloadFlow>();
    // Set before the flow goes, as the choice between stopping and carrying on falls at its
    // destruction.
    kept->setOutlivesOwner(true);
    QCoro::Task<DownloadOutcome> going = kept->run(request("/api/files/8/download", u"kept.pdf"_s));
    kept.reset();
    const DownloadOutcome outcome = await(std::move(going));
    // Saved, not Opened: the file is complete, but the last step is left out.
    QCOMPARE(outcome.kind, DownloadOutcome::Kind::Saved);
    QCOMPARE(written(), QStringList{u"kept.pdf"_s});
    // Nothing is opened for a screen that has gone.
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestDownloadFlow::progressShowsAfterTheDelay()
{
    // Shortens the delay to 100 ms, which the trickled answer is slow enough to outlast.
    const ScopedTimings timings([](Timings &t) { t.downloadProgress = 100ms; });
    LoopbackServer::Answer slow{200, {}, kPdf.toStdString(), "application/pdf"};
    slow.trickle = 15ms;
    m_server->answer("GET", "/api/files/6/download", slow);
    DownloadFlow flow;
    QSignalSpy shown(&flow, &DownloadFlow::progressShownChanged);
    QCoro::Task<DownloadOutcome> running = flow.run(request("/api/files/6/download", u"slow.pdf"_s));
    // A quick download shows nothing.
    QVERIFY(!flow.isProgressShown());
    QCOMPARE(flow.name(), u"slow.pdf"_s);
    QTRY_VERIFY(flow.isProgressShown());
    // The " of " part needs a known total, which the server's answer supplies once it has begun.
    QTRY_VERIFY2(flow.progressText().contains(u" of "_s), qPrintable(flow.progressText()));
    QVERIFY(flow.fraction() > 0.0 && flow.fraction() <= 1.0);
    QCOMPARE(await(std::move(running)).kind, DownloadOutcome::Kind::Opened);
    QVERIFY(!flow.isProgressShown());
    // Exactly one change to shown and one back to hidden; a progress display that flickered would
    // count more.
    QCOMPARE(shown.count(), 2);
}

OVIK_TEST_GUILESS_MAIN(TestDownloadFlow)
#include "tst_download_flow.moc"
