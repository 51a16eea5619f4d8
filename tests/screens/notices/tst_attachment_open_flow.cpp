/*
 * Runs AttachmentOpenFlow against a loopback HTTP server and checks its effects in four places:
 * the requests received, the files in a temporary download folder, the URLs given to a recording
 * launcher, and the signals meant for the tile. init() sets all of these up anew for each test. A
 * test then prepares the server's answer where one is needed and passes an attachment to the flow.
 * Tests mostly await run() to its end; those about interruption or overlap call open(), which
 * returns while the download is still going on.
 */
#include "data/storage/file_downloads.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "recording_launcher.h"
#include "screens/notices/attachment_open_flow.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The system has no application for local files, but the browser takes web links.
class BrowserOnlyLauncher : public RecordingLauncher
{
public:
    // Records the URL before deciding, so refused attempts are counted as well. A local file gives
    // false and a web address gives true; canOpen is not consulted here.
    QCoro::Task<bool> launch(QUrl url) override
    {
        opened.append(url);
        co_return !url.isLocalFile();
    }
};

// Goes through fromJson(), so a key left out of the text is tested as a field the backend did not
// send.
NoticeAttachment attachment(const char *text)
{
    return NoticeAttachment::fromJson(json(text));
}

// The debug messages logged while it lives, each "category: text".
class DebugLog
{
public:
    DebugLog()
    {
        // The message handler is a plain function pointer and its lambda can capture nothing, so a
        // static pointer leads it to this object's list. That allows one DebugLog at a time. The
        // pointer is set before the handler is installed, so the first message already has a
        // target.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Keeps debug messages only. The other types are dropped while the log lives and are
            // not passed to the previous handler.
            if (type == QtDebugMsg && s_lines)
                s_lines->append(QString::fromLatin1(context.category) + u": "_s + text);
        });
    }
    ~DebugLog()
    {
        // The earlier handler is back in place before the pointer to this object's list is
        // cleared.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    [[nodiscard]] const QStringList &lines() const { return m_lines; }

private:
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// A missing file and an empty one both give an empty array. Comparing with non-empty content
// therefore also proves that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Opening a notice attachment from its tile: the download with the session into our own
// folder, the type check before the system's application, the browser fallback, and what
// the tile is told.
class TestAttachmentOpenFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void savesWithTheSessionAndOpens();
    void resourceUrlWithoutAnId();
    void noUrlSendsNothing();
    void refusedStatusWritesNothing_data();
    void refusedStatusWritesNothing();
    void onlyDocumentAndMediaTypesOpen();
    void noApplicationFallsBackToTheBrowser();
    void namesStayInsideOurFolder_data();
    void namesStayInsideOurFolder();
    void neverWritesThroughALink();
    void tileGoneStopsTheDownload();
    void secondTapWhileRunningStartsNothing_data();
    void secondTapWhileRunningStartsNothing();

private:
    // Installs the launcher the flow will use and returns a raw pointer for reading its records.
    // Ownership moves away, so after another call the earlier pointer must not be used; a test
    // that swaps the launcher has to assign m_launcher again.
    RecordingLauncher *useLauncher(std::unique_ptr<RecordingLauncher> launcher);
    // Spelled out from the temporary root, so it checks the location independently of
    // FileDownloads.
    [[nodiscard]] QString noticesFolder() const { return m_root->path() + u"/notices"_s; }

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_root;
    RecordingLauncher *m_launcher = nullptr;
};

void TestAttachmentOpenFlow::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    m_root = std::make_unique<QTemporaryDir>();
    // Has to happen before a flow runs, so that downloads land in the temporary folder and not in
    // the user's own.
    FileDownloads::setRootForTesting(m_root->path());
    m_launcher = useLauncher(std::make_unique<RecordingLauncher>());
}

void TestAttachmentOpenFlow::cleanup()
{
    // Only a borrowed pointer, so it is cleared and not deleted. The temporary folder goes last,
    // after the environment and the server, and its destructor removes the files.
    m_launcher = nullptr;
    m_env.reset();
    m_server.reset();
    m_root.reset();
}

RecordingLauncher *TestAttachmentOpenFlow::useLauncher(std::unique_ptr<RecordingLauncher> launcher)
{
    RecordingLauncher *raw = launcher.get();
    UrlLauncher::setInstance(std::move(launcher));
    return raw;
}

void TestAttachmentOpenFlow::savesWithTheSessionAndOpens()
{
    // These two values must come back as the session cookie and the X-CSRF-Token header of the
    // download request.
    m_env->secrets().values.insert(u"session"_s, u"s-9"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"c-9"_s);
    LoopbackServer::Answer file;
    // Holds bytes above 0x7F, so a text conversion on the way to the disk would show in the
    // comparison below.
    file.body = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n";
    file.contentType = "application/pdf";
    m_server->answer("GET", "/api/files/31/download", file);
    AttachmentOpenFlow flow;
    QSignalSpy started(&flow, &AttachmentOpenFlow::progressStarted);
    QSignalSpy ended(&flow, &AttachmentOpenFlow::progressEnded);
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    QSignalSpy finished(&flow, &AttachmentOpenFlow::finished);

    // Created after the setup, so the empty list speaks for the run itself.
    const DebugLog log;
    await(flow.run(attachment(R"({"id":31,"file_name":"Exam plan.pdf","file_path":"notices/plan.pdf"})")));
    // Debug logging is off unless switched on: the URL and the saved path are not printed.
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().at(0).toString(), u"Opening file…"_s);
    QCOMPARE(started.first().at(1).toInt(), 30000);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(finished.first().at(0).toBool(), true);

    const auto request = m_server->lastRequest();
    // The attachment has both an id and a file_path. The id wins: the request goes to
    // /api/files/31/download and not to a resource address.
    QCOMPARE(request.target, std::string("/api/files/31/download"));
    QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=s-9"));
    QCOMPARE(request.header("X-CSRF-Token"), std::string("c-9"));
    // The name comes from file_name, "Exam plan.pdf", and not from the "plan.pdf" at the end of
    // the path.
    const QString saved = noticesFolder() + u"/Exam plan.pdf"_s;
    QCOMPARE(readAll(saved), QByteArray::fromStdString(file.body));
    // The launcher gets the saved copy as a local URL, once, and the web address is not tried.
    QCOMPARE(m_launcher->opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
    QVERIFY(!flow.isBusy());
}

void TestAttachmentOpenFlow::resourceUrlWithoutAnId()
{
    LoopbackServer::Answer file;
    file.body = "Bus 240 from the main gate.\n";
    file.contentType = "text/plain";
    // The answer is registered under the readable path, while the request line below carries each
    // space as %20.
    m_server->answer("GET", "/api/res/notices/how to get there.txt", file);
    AttachmentOpenFlow flow;
    await(flow.run(attachment(R"({"file_path":"notices/how to get there.txt"})")));
    QCOMPARE(m_server->lastRequest().target, std::string("/api/res/notices/how%20to%20get%20there.txt"));
    // With no file_name, the last segment of file_path becomes the name on disk.
    QCOMPARE(readAll(noticesFolder() + u"/how to get there.txt"_s), QByteArray("Bus 240 from the main gate.\n"));
    QCOMPARE(m_launcher->opened.size(), 1);
}

void TestAttachmentOpenFlow::noUrlSendsNothing()
{
    AttachmentOpenFlow flow;
    QSignalSpy started(&flow, &AttachmentOpenFlow::progressStarted);
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    // With neither an id nor a path there is nothing to build an address from. The flow stops
    // before progress starts, with one message and no request.
    await(flow.run(attachment(R"({"file_name":"lost.pdf"})")));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(0).toString(), u"File URL not available"_s);
    QCOMPARE(started.count(), 0);
    QCOMPARE(m_server->requestCount(), size_t(0));
}

void TestAttachmentOpenFlow::refusedStatusWritesNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The status code goes into the message; the "No" from the backend's body is not shown.
    QTest::newRow("403") << 403 << u"Download failed (403)"_s;
    QTest::newRow("404") << 404 << u"Download failed (404)"_s;
    QTest::newRow("500") << 500 << u"Download failed (500)"_s;
}

void TestAttachmentOpenFlow::refusedStatusWritesNothing()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    m_server->answerJson("GET", "/api/files/8/download", status, R"({"success":false,"message":"No"})");
    AttachmentOpenFlow flow;
    QSignalSpy ended(&flow, &AttachmentOpenFlow::progressEnded);
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    await(flow.run(attachment(R"({"id":8,"file_name":"a.pdf"})")));
    // Progress must end on failure as well, or the tile would go on showing it.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(0).toString(), message);
    // Hidden files are listed too, so a leftover starting with a dot would be noticed. A folder
    // that was never created also gives an empty list.
    QVERIFY(QDir(noticesFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestAttachmentOpenFlow::onlyDocumentAndMediaTypesOpen()
{
    LoopbackServer::Answer script;
    // The answer's content type and the mime_type both claim a PDF, against the .sh ending and the
    // script's first line. The file is still saved under its own name; only the opening is
    // refused.
    script.body = "#!/bin/sh\necho hello\n";
    script.contentType = "application/pdf";
    m_server->answer("GET", "/api/files/9/download", script);
    AttachmentOpenFlow flow;
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    // The backend calls it a PDF; the name and the bytes say otherwise.
    await(flow.run(attachment(R"({"id":9,"file_name":"setup.sh","mime_type":"application/pdf"})")));
    QCOMPARE(messages.count(), 1);
    // Where it was saved is said, to look at it by other means.
    const QString saved = FileDownloads::folder(u"notices"_s) + u"/setup.sh"_s;
    QCOMPARE(messages.first().at(0).toString(),
             u"Could not open file: This kind of file is not opened here, for safety. Saved to "_s + saved);
    QVERIFY(QFile::exists(saved));
    QVERIFY(m_launcher->opened.isEmpty());
    // Nor is it handed to the browser instead.
    QVERIFY(m_launcher->asked.isEmpty());
}

void TestAttachmentOpenFlow::noApplicationFallsBackToTheBrowser()
{
    // The launcher from init() is replaced, so the pointer has to be taken anew for the checks to
    // read the right records.
    m_launcher = useLauncher(std::make_unique<BrowserOnlyLauncher>());
    LoopbackServer::Answer clip;
    // The length is given because the data contains zero bytes: without it the string would end at
    // the first one, after 4 bytes instead of 10.
    clip.body = std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
    clip.contentType = "audio/mpeg";
    m_server->answer("GET", "/api/files/12/download", clip);
    AttachmentOpenFlow flow;
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    QSignalSpy finished(&flow, &AttachmentOpenFlow::finished);
    await(flow.run(attachment(R"({"id":12,"file_name":"talk.mp3"})")));
    QCOMPARE(messages.count(), 0);
    QCOMPARE(finished.first().at(0).toBool(), true);
    // First the saved file, which this launcher refuses, then the download address for the
    // browser. As the second attempt succeeds, no message is sent.
    QCOMPARE(m_launcher->opened.size(), 2);
    QVERIFY(m_launcher->opened.at(0).isLocalFile());
    QCOMPARE(m_launcher->opened.at(1), QUrl(m_server->url("/api/files/12/download")));

    // When the browser will not take it either, the tile says why.
    m_launcher->canOpen = false;
    await(flow.run(attachment(R"({"id":12,"file_name":"talk.mp3"})")));
    // The spy covers both runs, so this one message belongs to the second.
    QCOMPARE(messages.count(), 1);
    // Where it was saved is said.
    QCOMPARE(messages.first().at(0).toString(), u"Could not open file: No application found to open this file. Saved to "_s
                 + FileDownloads::folder(u"notices"_s) + u"/talk.mp3"_s);
}

void TestAttachmentOpenFlow::namesStayInsideOurFolder_data()
{
    QTest::addColumn<QString>("name");
    // Each name would leave the folder, point at a folder or be no name at all if it were used as
    // it stands.
    QTest::newRow("parent segments") << u"../../.bashrc.txt"_s;
    QTest::newRow("dot dot") << u".."_s;
    QTest::newRow("dot") << u"."_s;
    QTest::newRow("empty") << u""_s;
    QTest::newRow("absolute path") << u"/etc/notes.txt"_s;
    QTest::newRow("backslashes") << u"..\\..\\notes.txt"_s;
}

void TestAttachmentOpenFlow::namesStayInsideOurFolder()
{
    QFETCH(QString, name);
    LoopbackServer::Answer file;
    file.body = "plain words\n";
    file.contentType = "text/plain";
    m_server->answer("GET", "/api/files/5/download", file);
    // Filled in directly and not through fromJson(), so the flow sees the name exactly as the row
    // has it.
    NoticeAttachment item;
    item.id = u"5"_s;
    item.fileName = name;
    AttachmentOpenFlow flow;
    await(flow.run(item));
    QStringList written = QDir(noticesFolder()).entryList(QDir::Files | QDir::Hidden);
    // Beside the file, the folder's list of the files we wrote.
    QVERIFY(written.removeOne(u".ovik-downloads.json"_s));
    // Exactly one file may remain, whatever the name was; an empty list would mean that it was
    // lost or written elsewhere.
    QVERIFY2(written.size() == 1, qPrintable(written.join(u", "_s)));
    const QString saved = written.first();
    // A leading dot is refused too: for "../../.bashrc.txt", taking just the last segment would
    // give the hidden file ".bashrc.txt" and fail here.
    QVERIFY2(saved != u"."_s && saved != u".."_s && !saved.contains(u'/') && !saved.startsWith(u'.'), qPrintable(saved));
    // The level above the folder, where a single parent segment would lead, must hold no files.
    QCOMPARE(QDir(m_root->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestAttachmentOpenFlow::neverWritesThroughALink()
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(u"victim.pdf"_s);
    {
        // The inner scope closes the file, so its content is on disk before the flow runs.
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    QVERIFY(QDir().mkpath(noticesFolder()));
    // The link takes the very name the attachment will ask for and leads out of the folder.
    QVERIFY(QFile::link(victim, noticesFolder() + u"/a.pdf"_s));
    LoopbackServer::Answer file;
    file.body = "%PDF-1.4\n";
    m_server->answer("GET", "/api/files/3/download", file);
    AttachmentOpenFlow flow;
    await(flow.run(attachment(R"({"id":3,"file_name":"a.pdf"})")));
    QCOMPARE(readAll(victim), QByteArray("precious"));
    // The link is neither followed nor replaced; the download is saved under another name, and
    // that file is the one opened.
    QVERIFY(QFileInfo(noticesFolder() + u"/a.pdf"_s).isSymLink());
    QCOMPARE(m_launcher->opened.size(), 1);
    QVERIFY(!m_launcher->opened.first().toLocalFile().endsWith(u"/a.pdf"_s));
}

void TestAttachmentOpenFlow::tileGoneStopsTheDownload()
{
    LoopbackServer::Answer slow;
    slow.body = "%PDF-1.4\n";
    // The answer is held back for 300 ms, which leaves time to destroy the flow in mid-download.
    // The 600 ms wait further down then outlasts it.
    slow.delay = 300ms;
    m_server->answer("GET", "/api/files/4/download", slow);
    auto flow = std::make_unique<AttachmentOpenFlow>();
    flow->open(attachment(R"({"id":4,"file_name":"late.pdf"})"));
    // The request must have reached the server first, otherwise this would only test a download
    // that never began.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    flow.reset();
    // Past the answer: nothing was kept and nothing opened.
    QTest::qWait(600);
    QVERIFY(!QFileInfo::exists(noticesFolder() + u"/late.pdf"_s));
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestAttachmentOpenFlow::secondTapWhileRunningStartsNothing_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("said");
    // An empty second column means that nothing is said: a double tap is ignored silently, while a
    // different file gets a message naming the one in progress.
    QTest::newRow("the same file again: a double tap") << uR"({"id":6,"file_name":"twice.pdf"})"_s << QString();
    QTest::newRow("another file: told to wait") << uR"({"id":7,"file_name":"other.pdf"})"_s
                                                << u"One file at a time: twice.pdf is still opening"_s;
}

void TestAttachmentOpenFlow::secondTapWhileRunningStartsNothing()
{
    QFETCH(QString, second);
    QFETCH(QString, said);
    LoopbackServer::Answer slow;
    slow.body = "%PDF-1.4\n";
    slow.contentType = "application/pdf";
    // Keeps the first download running while the second tap is made.
    slow.delay = 300ms;
    m_server->answer("GET", "/api/files/6/download", slow);
    m_server->answer("GET", "/api/files/7/download", slow);
    AttachmentOpenFlow flow;
    QSignalSpy finished(&flow, &AttachmentOpenFlow::finished);
    QSignalSpy started(&flow, &AttachmentOpenFlow::progressStarted);
    QSignalSpy messages(&flow, &AttachmentOpenFlow::message);
    const NoticeAttachment item = attachment(R"({"id":6,"file_name":"twice.pdf"})");
    const NoticeAttachment next = attachment(second.toUtf8().constData());
    flow.open(item);
    // No event loop runs between the two calls, so the first cannot have finished yet. The message
    // is checked right after, which requires open() to send it before returning.
    flow.open(next);
    QCOMPARE(messages.count(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty())
        QCOMPARE(messages.first().first().toString(), said);
    QTRY_COMPARE(finished.count(), 1);
    // Leaves time for a wrongly started second run to show in the counts that follow.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_server->requestCount(), size_t(1));
    // The one request is for id 6, so the first tap kept its place and the second was not queued.
    QCOMPARE(m_server->lastRequest().path, std::string("/api/files/6/download"));
    QCOMPARE(m_launcher->opened.size(), 1);
    // Once it has finished, a tap downloads again.
    flow.open(next);
    // The attachment refused a moment ago is accepted now, which shows that the busy state is
    // released at the end. In the second row this is the file with id 7.
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(m_server->requestCount(), size_t(2));
}

OVIK_TEST_GUILESS_MAIN(TestAttachmentOpenFlow)
#include "tst_attachment_open_flow.moc"
