/*
 * Checks how files are fetched over HTTP and stored: the name a file gets, the folder it lands in,
 * what is left after a failure, and which servers receive the session headers. A test scripts an
 * answer on a local server, starts a download, waits for the coroutine with await, then inspects
 * the result, the disk and the request the server saw. The server, the environment holding the
 * session secrets and the temporary root are shared through members and rebuilt by init, so tests
 * do not depend on each other's files. Further tests cover which local files may be handed to
 * another application and how the image provider loads pictures across threads.
 */
#include "data/storage/file_downloads.h"
#include "data/storage/quiz_media_cache.h"
#include "endpoints/app_url.h"
#include "image_loader_thread.h"
#include "loopback_server.h"
#include "recording_launcher.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/file_opener.h"
#include "utils/session_image_provider.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQuickImageResponse>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

// Downloads into the private folder, the opener's type check and the session image provider.
class TestFileDownloads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function, and again around each data row, so
    // a table with five rows gets five fresh servers and roots.
    void init();
    void cleanup();

    // A slot ending in _data is not run as a test. It fills the table for the function of the same
    // name without the suffix, which reads the current row with QFETCH.
    void cleanFileName_data();
    void cleanFileName();
    void savesWithTheSessionOnlyForTheBackend();
    void neverWritesThroughALink();
    void linkAppearingDuringADownloadIsReplaced();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void emptyAnswersAreNoFile_data();
    void emptyAnswersAreNoFile();
    void nameWithType_data();
    void nameWithType();
    void longKoreanNameSaves();
    void sameNameNeverReplacesAnotherItem_data();
    void sameNameNeverReplacesAnotherItem();
    void overlappingDownloadsKeepEachOther();
    void nameWithoutTypeTakesTheAnswersType();
    void slowDownloadGivesUp_data();
    void slowDownloadGivesUp();
    void cancelledDownloadLeavesNothing();
    void folderIsPrivate();

    void openableTypes_data();
    void openableTypes();
    void openerRefusesAndOpens();

    void imageProviderSendsTheSessionOnlyToTheBackend();

private:
    // Replaced for each test, so requestCount and lastRequest speak of the current test alone.
    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it needs the server's origin, which is not known until init has started the
    // server.
    std::optional<TestEnvironment> m_env;
    // Holds the download root as well as the link targets that must lie outside that root.
    std::unique_ptr<QTemporaryDir> m_root;
};

// The order matters: the environment takes the running server's origin as the backend, and that
// origin decides which requests carry the session. A failed QVERIFY here makes Qt Test skip the
// test function instead of running it half prepared.
void TestFileDownloads::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    // These two values come back in the request checks: s3 inside the Cookie header, c3 as the
    // X-CSRF-Token header.
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("s3"));
    m_env->secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("c3"));
    m_root = std::make_unique<QTemporaryDir>();
    // The root is static state of FileDownloads, so it must be set again for each test;
    // folderIsPrivate points it at a link and relies on this line to undo that. The downloads
    // folder does not exist yet, so it has to be created on first use.
    FileDownloads::setRootForTesting(m_root->filePath(QStringLiteral("downloads")));
}

// Takes things down in reverse: the environment was built on the server's origin and goes first.
// The temporary root stays until the next init replaces it or the test object is destroyed.
void TestFileDownloads::cleanup()
{
    m_env.reset();
    m_server.reset();
}

// The expected names fix the rules: a forbidden character becomes one underscore, runs are not
// merged, and a name with nothing usable becomes "download".
void TestFileDownloads::cleanFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain") << QStringLiteral("Lesson 1 (part 2).pdf") << QStringLiteral("Lesson 1 (part 2).pdf");
    QTest::newRow("korean") << QStringLiteral("듣기 1.mp3") << QStringLiteral("듣기 1.mp3");
    QTest::newRow("korean without extension") << QStringLiteral("Food Flashcards (음식)")
                                              << QStringLiteral("Food Flashcards (음식)");
    QTest::newRow("devanagari and cyrillic") << QStringLiteral("पाठ १ Урок.pdf") << QStringLiteral("पाठ १ Урок.pdf");
    QTest::newRow("empty") << QString() << QStringLiteral("download");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("download");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("download");
    // The two leading dots and both slashes are replaced one for one, while dots further in stay:
    // "../../.bashrc" keeps its 13 characters as "___.._.bashrc". Without a separator the
    // remaining ".." cannot climb.
    QTest::newRow("climbing") << QStringLiteral("../../.bashrc") << QStringLiteral("___.._.bashrc");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("_etc_passwd");
    QTest::newRow("backslash") << QStringLiteral("a\\b.txt") << QStringLiteral("a_b.txt");
    QTest::newRow("line break") << QStringLiteral("a\nb.txt") << QStringLiteral("a_b.txt");
    // The neighbours ">" and ":" give two underscores, which shows that replacements are not
    // collapsed.
    QTest::newRow("reserved characters") << QStringLiteral("a<b>:c\"d|e?f*g.txt") << QStringLiteral("a_b__c_d_e_f_g.txt");
    QTest::newRow("hidden") << QStringLiteral(".profile") << QStringLiteral("_profile");
    // U+202E reverses the display order of the text after it, so a name could appear to end in
    // another type than it has. It is replaced like a separator, and the real ending stays
    // visible.
    QTest::newRow("direction override") << QStringLiteral("fdp\u202E.exe") << QStringLiteral("fdp_.exe");
    // The stem is shortened, not the extension: 239 + 4 = 243 bytes. The other two long rows fit
    // the same cap: 79 syllables make 237 + 4 = 241 bytes, and an 80th would make 244.
    QTest::newRow("long keeps extension") << QString(300, QLatin1Char('x')) + QStringLiteral(".pdf")
                                          << QString(239, QLatin1Char('x')) + QStringLiteral(".pdf");
    // Capped by encoded bytes: three a syllable.
    QTest::newRow("long korean keeps extension") << QString(100, QChar(0xAC00)) + QStringLiteral(".pdf")
                                                 << QString(79, QChar(0xAC00)) + QStringLiteral(".pdf");
    // The character takes four bytes in UTF-8 and two QChars in a QString. Sixty of them are 240
    // bytes and a 61st would reach 244, so the cut falls before a whole character; cutting between
    // the two QChars would leave half a surrogate pair.
    QTest::newRow("long never splits a pair") << QString::fromUtf8("\xF0\x9F\x93\x9A").repeated(70)
                                              << QString::fromUtf8("\xF0\x9F\x93\x9A").repeated(60);
}

// Rows give the wanted name, the server path that may lend its extension, and the resulting name.
// A known type already on the name wins; otherwise the path's type is added if it is a known one.
void TestFileDownloads::nameWithType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    // The borrowed extension is put in lower case: ".JPG" on the path becomes ".jpg" on the saved
    // name.
    QTest::newRow("no extension takes the path's") << QStringLiteral("Food Flashcards (음식)")
                                                   << QStringLiteral("storage/library/vocab-food.JPG")
                                                   << QStringLiteral("Food Flashcards (음식).jpg");
    QTest::newRow("own extension kept") << QStringLiteral("Lesson 1 (part 2).pdf") << QStringLiteral("storage/x.docx")
                                        << QStringLiteral("Lesson 1 (part 2).pdf");
    // Text after the last dot is not enough to count as an extension. " 2 Grammar" is no known
    // type, so ".pdf" is appended rather than taken as already present.
    QTest::newRow("a dot that is no type") << QStringLiteral("Vol. 2 Grammar") << QStringLiteral("storage/g.pdf")
                                           << QStringLiteral("Vol. 2 Grammar.pdf");
    QTest::newRow("path without extension") << QStringLiteral("Notes") << QStringLiteral("storage/notes")
                                            << QStringLiteral("Notes");
    // The extension must come from the last path segment. Searching the whole path for a dot would
    // find "v2/notes" here.
    QTest::newRow("dot in a folder only") << QStringLiteral("Notes") << QStringLiteral("docs.v2/notes")
                                          << QStringLiteral("Notes");
    QTest::newRow("unknown extension") << QStringLiteral("Notes") << QStringLiteral("storage/notes.zzqq")
                                       << QStringLiteral("Notes");
    // The result goes through the same cleaning as other names: "../" turns into three underscores
    // before the stem.
    QTest::newRow("cleaned as well") << QStringLiteral("../문법") << QStringLiteral("storage/g.pdf")
                                     << QStringLiteral("___문법.pdf");
}

void TestFileDownloads::nameWithType()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, saved);
    QCOMPARE(FileDownloads::nameWithType(name, path), saved);
}

// Takes the length cap to a real file system: the requested name is 100 * 3 + 4 = 304 bytes in
// UTF-8, more than the 255 that common Linux file systems accept for one name.
void TestFileDownloads::longKoreanNameSaves()
{
    m_server->answer("GET", "/api/files/8/download", {200, {}, "%PDF-1.4 long", "application/pdf"});
    const auto saved = await(FileDownloads::download(QUrl(m_server->url("/api/files/8/download")),
                                                     QString(100, QChar(0xAC00)) + QStringLiteral(".pdf")));
    QVERIFY2(saved.saved(), qPrintable(saved.error));
    QVERIFY(saved.path.endsWith(QStringLiteral(".pdf")));
    // encodeName gives the bytes the file system sees. QString::size would count a Korean syllable
    // as one and miss an overlong name.
    QVERIFY(QFile::encodeName(QFileInfo(saved.path).fileName()).size() <= 255);
}

void TestFileDownloads::sameNameNeverReplacesAnotherItem_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("private folder") << false;
    QTest::newRow("shared folder") << true;
}

// Two items may share a title, so the name alone must not decide which file is overwritten. The
// URL tells items apart here: the same URL with the same name returns to its old path, a different
// URL gets a numbered name.
void TestFileDownloads::sameNameNeverReplacesAnotherItem()
{
    QFETCH(bool, shared);
    m_server->answer("GET", "/api/files/1/download", {200, {}, "%PDF-1.4 grammar", "application/pdf"});
    m_server->answer("GET", "/api/files/2/download", {200, {}, "%PDF-1.4 words", "application/pdf"});
    DownloadOptions options;
    // Neither Documents nor the folder below it exists yet, so the download has to create both
    // levels.
    if (shared)
        options.sharedFolder = m_root->filePath(QStringLiteral("Documents/OVIK APP"));
    const auto get = [&](int id, const QString &name) {
        return await(FileDownloads::download(QUrl(m_server->url("/api/files/" + std::to_string(id) + "/download")),
                                             name, options));
    };
    // Returns empty bytes when the file cannot be opened. The expected contents are not empty, so
    // a missing file fails the comparison.
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto grammar = get(1, QStringLiteral("문법.pdf"));
    const auto words = get(2, QStringLiteral("문법.pdf"));
    QVERIFY(grammar.saved() && words.saved());
    QCOMPARE(QFileInfo(grammar.path).fileName(), QStringLiteral("문법.pdf"));
    // The counter goes before the extension, which keeps the file type recognisable to the opener.
    QCOMPARE(QFileInfo(words.path).fileName(), QStringLiteral("문법 (1).pdf"));
    QCOMPARE(read(grammar.path), QByteArray("%PDF-1.4 grammar"));
    QCOMPARE(read(words.path), QByteArray("%PDF-1.4 words"));

    // The same item again replaces its own copy, under the name it had.
    m_server->answer("GET", "/api/files/1/download", {200, {}, "%PDF-1.4 grammar 2", "application/pdf"});
    // Scripting the path again changes its answer, so new content at the old path proves that the
    // copy was really replaced.
    const auto again = get(1, QStringLiteral("문법.pdf"));
    QCOMPARE(again.path, grammar.path);
    QCOMPARE(read(grammar.path), QByteArray("%PDF-1.4 grammar 2"));
    QCOMPARE(read(words.path), QByteArray("%PDF-1.4 words"));
}

// The first answer is held back by 300 ms, so the second download, begun later, finishes while the
// first is still running. Both ask for "a.pdf" in the same folder, which is the case where
// checking for a free name at the start is not enough.
void TestFileDownloads::overlappingDownloadsKeepEachOther()
{
    // Both run at once: neither may take the other's name, nor drop the other's entry in the
    // folder's list of our files.
    m_server->answer("GET", "/api/files/1/download", {200, {}, "%PDF-1.4 slow", "application/pdf", std::chrono::milliseconds(300)});
    m_server->answer("GET", "/api/files/2/download", {200, {}, "%PDF-1.4 fast", "application/pdf"});
    m_server->answer("GET", "/api/files/3/download", {200, {}, "%PDF-1.4 third", "application/pdf"});
    DownloadOptions options;
    options.sharedFolder = m_root->filePath(QStringLiteral("Documents/OVIK APP"));
    // A QCoro task starts running when it is created, so both downloads are under way before the
    // first co_await. The lambda captures by reference and is a coroutine, so it has to stay a
    // named object that lives until await returns. The pair is ordered slow, fast, although the
    // fast one is awaited first.
    const auto both = [&]() -> QCoro::Task<std::pair<DownloadResult, DownloadResult>> {
        auto slow = FileDownloads::download(QUrl(m_server->url("/api/files/1/download")), QStringLiteral("a.pdf"), options);
        auto fast = FileDownloads::download(QUrl(m_server->url("/api/files/2/download")), QStringLiteral("a.pdf"), options);
        auto fastResult = co_await std::move(fast);
        auto slowResult = co_await std::move(slow);
        co_return std::pair{std::move(slowResult), std::move(fastResult)};
    };
    const auto [slow, fast] = await(both());
    QVERIFY(slow.saved() && fast.saved());
    QVERIFY(slow.path != fast.path);

    // Both are still known as ours: the same items again replace their copies, a third item
    // takes a new name.
    const auto slowAgain = await(FileDownloads::download(QUrl(m_server->url("/api/files/1/download")), QStringLiteral("a.pdf"), options));
    // Had either finishing download overwritten the list with its own older view, one of these
    // repeats would no longer be recognised and would get a new name.
    const auto fastAgain = await(FileDownloads::download(QUrl(m_server->url("/api/files/2/download")), QStringLiteral("a.pdf"), options));
    QCOMPARE(slowAgain.path, slow.path);
    QCOMPARE(fastAgain.path, fast.path);
    const auto third = await(FileDownloads::download(QUrl(m_server->url("/api/files/3/download")), QStringLiteral("a.pdf"), options));
    QVERIFY(third.path != slow.path && third.path != fast.path);
}

// Neither the name nor the URL path has an extension here, so the type can come only from the
// answer's Content-Type. That means the final name is not settled until the headers have arrived.
void TestFileDownloads::nameWithoutTypeTakesTheAnswersType()
{
    m_server->answer("GET", "/api/res/x", {200, {}, "%PDF-1.4 typed", "application/pdf"});
    const auto saved = await(FileDownloads::download(QUrl(m_server->url("/api/res/x")), QStringLiteral("Report")));
    QVERIFY2(saved.saved(), qPrintable(saved.error));
    QCOMPARE(QFileInfo(saved.path).fileName(), QStringLiteral("Report.pdf"));
    // The added extension has a practical use: the opener judges by name as well as content, so
    // the saved report can be opened.
    QVERIFY(FileOpener::isOpenable(saved.path));
    // No second file may remain under the name without its type.
    QVERIFY(!QFileInfo::exists(FileDownloads::folder() + QStringLiteral("/Report")));

    // A type that says nothing leaves the name as it is.
    m_server->answer("GET", "/api/res/y", {200, {}, "bytes", "application/octet-stream"});
    const auto plain = await(FileDownloads::download(QUrl(m_server->url("/api/res/y")), QStringLiteral("Blob")));
    QCOMPARE(QFileInfo(plain.path).fileName(), QStringLiteral("Blob"));
}

void TestFileDownloads::cleanFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(FileDownloads::cleanFileName(name), cleaned);
}

// The first download goes to the backend origin and must carry both session headers; the second
// goes elsewhere and must carry neither. The first name also begins with "../", which must not
// move the file out of the chosen subfolder.
void TestFileDownloads::savesWithTheSessionOnlyForTheBackend()
{
    m_server->answer("GET", "/api/files/7/download", {200, {}, "%PDF-1.4 body", "application/pdf"});
    DownloadOptions options;
    options.subfolder = QStringLiteral("files");
    const auto saved = await(FileDownloads::download(QUrl(m_server->url("/api/files/7/download")),
                                                     QStringLiteral("../Lesson 7.pdf"), options));
    QVERIFY2(saved.saved(), qPrintable(saved.error));
    QCOMPARE(QFileInfo(saved.path).dir().absolutePath(), QDir(m_root->filePath(QStringLiteral("downloads/files"))).absolutePath());
    QFile file(saved.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 body"));
    QCOMPARE(m_server->lastRequest().header("Cookie"), std::string("OVIK_SESSION=s3"));
    QCOMPARE(m_server->lastRequest().header("X-CSRF-Token"), std::string("c3"));

    // Another origin (same machine, other port) never sees the session.
    LoopbackServer other;
    // An origin is scheme, host and port together. Comparing the host alone would treat this
    // server as the backend, since both run on the same machine.
    other.answer("GET", "/x.pdf", {200, {}, "%PDF-1.4 other", "application/pdf"});
    const auto foreign = await(FileDownloads::download(QUrl(other.url("/x.pdf")), QStringLiteral("x.pdf")));
    QVERIFY(foreign.saved());
    QVERIFY(!other.lastRequest().hasHeader("Cookie"));
    QVERIFY(!other.lastRequest().hasHeader("X-CSRF-Token"));
}

// A link already sits at the wanted name and points outside the folder. Opening that name for
// writing would follow the link and overwrite the target, so the download must count the name as
// taken and pick another.
void TestFileDownloads::neverWritesThroughALink()
{
    const QString folder = FileDownloads::folder();
    QVERIFY(!folder.isEmpty());
    // Lies in the temporary root but beside the downloads folder, so a change to it means that a
    // write left the folder.
    const QString outside = m_root->filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/notes.txt")));
    m_server->answer("GET", "/api/res/notes.txt", {200, {}, "new text", "text/plain"});
    const auto saved = await(FileDownloads::download(QUrl(m_server->url("/api/res/notes.txt")), QStringLiteral("notes.txt")));
    QVERIFY(saved.saved());
    QVERIFY(saved.path != folder + QStringLiteral("/notes.txt"));
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
}

// Covers the gap between choosing a path and finishing the file. With downloadTo the path is
// fixed, so the download cannot dodge to another name as in neverWritesThroughALink; the link
// itself has to be replaced and its target left alone.
void TestFileDownloads::linkAppearingDuringADownloadIsReplaced()
{
    const QString folder = FileDownloads::folder(QStringLiteral("cache"));
    QVERIFY(!folder.isEmpty());
    const QString outside = m_root->filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    LoopbackServer::Answer slow;
    slow.body = "the clip";
    slow.contentType = "audio/mpeg";
    // Spreads the body over time, which leaves room to plant the link while the transfer is still
    // running.
    slow.trickle = std::chrono::milliseconds(20);
    m_server->answer("GET", "/api/res/clip.mp3", slow);
    DownloadOptions options;
    options.withSession = false;
    options.durable = false;
    const QString target = folder + QStringLiteral("/clip.mp3");
    // Not awaited yet: the task already runs, and the event loop spun by the next check drives it.
    auto download = FileDownloads::downloadTo(QUrl(m_server->url("/api/res/clip.mp3")), target, options);
    // Waits until the server has the request, so the link appears after the download has begun and
    // not before it.
    QTRY_COMPARE(int(m_server->requestCount()), 1);
    QVERIFY(QFile::link(outside, target));
    const DownloadResult saved = await(std::move(download));
    QVERIFY2(saved.saved(), qPrintable(saved.error));
    QVERIFY(!QFileInfo(target).isSymLink());
    // The clip must now be a regular file holding the full body, and the file outside must still
    // have its old text. Checking both tells a replaced link from one that was written through.
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("the clip"));
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    // Only the file itself is left: no temporary file beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{QStringLiteral("clip.mp3")});
}

// maxBytes of -1 means that the row leaves the default limit in place.
void TestFileDownloads::failuresLeaveNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("maxBytes");
    QTest::newRow("404") << 404 << qint64(-1);
    QTest::newRow("401") << 401 << qint64(-1);
    QTest::newRow("redirect not followed") << 302 << qint64(-1);
    // The status is fine here and the limit alone causes the failure: the body "some bytes" has 10
    // bytes against 4 allowed.
    QTest::newRow("larger than allowed") << 200 << qint64(4);
    // A 206 is a success code, yet its body is by definition a part of the file, so saving it
    // would leave a truncated copy.
    QTest::newRow("partial content") << 206 << qint64(-1);
}

void TestFileDownloads::failuresLeaveNoFile()
{
    QFETCH(int, status);
    QFETCH(qint64, maxBytes);
    // The Location header is sent in all rows, but it has a meaning only for the 302.
    m_server->answer("GET", "/api/files/1/download", {status, {{"Location", "http://127.0.0.1:1/x"}}, "some bytes", "text/plain"});
    DownloadOptions options;
    if (maxBytes >= 0)
        options.maxBytes = maxBytes;
    const auto result = await(FileDownloads::download(QUrl(m_server->url("/api/files/1/download")), QStringLiteral("a.txt"), options));
    QCOMPARE(result.outcome, DownloadResult::Outcome::Failed);
    QVERIFY(!result.error.isEmpty());
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // found.
    QCOMPARE(QDir(FileDownloads::folder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestFileDownloads::emptyAnswersAreNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("204") << 204;
    QTest::newRow("empty 200") << 200;
}

// A successful status with no bytes counts as a failure, so that an empty file is not mistaken for
// a downloaded one.
void TestFileDownloads::emptyAnswersAreNoFile()
{
    QFETCH(int, status);
    m_server->answer("GET", "/api/files/4/download", {status, {}, "", "application/pdf"});
    const auto result = await(FileDownloads::download(QUrl(m_server->url("/api/files/4/download")), QStringLiteral("e.pdf")));
    QCOMPARE(result.outcome, DownloadResult::Outcome::Failed);
    QCOMPARE(QDir(FileDownloads::folder()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The quiz media cache: no empty file is kept, and an empty one left over is no copy.
    const QString target = m_root->filePath(QStringLiteral("media.mp3"));
    // downloadTo writes to exactly the given path, without choosing a free name, so its handling
    // of empty answers is checked separately.
    const auto media = await(FileDownloads::downloadTo(QUrl(m_server->url("/api/files/4/download")), target));
    QVERIFY(!media.saved());
    QVERIFY(!QFileInfo::exists(target));
    QFile empty(target);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Existence is not enough for the cache. A file of zero bytes must count as absent, or the
    // media would not be fetched again.
    QVERIFY(!QuizMediaCache::hasFile(target));
}

// Two separate limits are covered: the stall timeout measures silence between data, the deadline
// measures the whole download. A deadlineMs of 0 keeps the default deadline.
void TestFileDownloads::slowDownloadGivesUp_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("trickleMs");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<QString>("error");
    // The server stays silent for 3000 ms, far beyond the 200 ms stall timeout set in the test,
    // which the message reports as 0.2 seconds.
    QTest::newRow("no data for a while") << 3000 << 0 << 0 << QStringLiteral("The download stopped: no data for 0.2 seconds");
    QTest::newRow("past its deadline while the data still comes")
        << 0 << 20 << 300 << QStringLiteral("The download took longer than 0.3 seconds");
}

void TestFileDownloads::slowDownloadGivesUp()
{
    QFETCH(int, delayMs);
    QFETCH(int, trickleMs);
    QFETCH(int, deadlineMs);
    QFETCH(QString, error);
    // In the trickle row these 100 bytes arrive with 20 ms steps. The gaps stay well under the 200
    // ms stall timeout, so that timer keeps being reset and the 300 ms deadline has to end the
    // download.
    LoopbackServer::Answer slow{200, {}, std::string(100, 'x'), "text/plain"};
    slow.delay = std::chrono::milliseconds(delayMs);
    slow.trickle = std::chrono::milliseconds(trickleMs);
    m_server->answer("GET", "/api/files/2/download", slow);
    DownloadOptions options;
    options.stallTimeout = std::chrono::milliseconds(200);
    if (deadlineMs > 0)
        options.deadline = std::chrono::milliseconds(deadlineMs);
    const auto result = await(FileDownloads::download(QUrl(m_server->url("/api/files/2/download")), QStringLiteral("b.txt"), options));
    QCOMPARE(result.outcome, DownloadResult::Outcome::Failed);
    QCOMPARE(result.error, error);
    QCOMPARE(QDir(FileDownloads::folder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The server holds its answer for 3000 ms and the timer cancels after 100 ms, so the request is
// still open at that moment. The outcome must be Cancelled, not Failed, so that callers can tell a
// user's choice from an error.
void TestFileDownloads::cancelledDownloadLeavesNothing()
{
    m_server->answer("GET", "/api/files/3/download", {200, {}, "late", "text/plain", std::chrono::milliseconds(3000)});
    DownloadCancellation cancellation;
    // The cancellation object is also the timer's context, so the call is dropped if that object
    // is gone before the timer fires.
    QTimer::singleShot(100, &cancellation, &DownloadCancellation::cancel);
    DownloadOptions options;
    options.cancellation = &cancellation;
    const auto result = await(FileDownloads::download(QUrl(m_server->url("/api/files/3/download")), QStringLiteral("c.txt"), options));
    QCOMPARE(result.outcome, DownloadResult::Outcome::Cancelled);
    QCOMPARE(QDir(FileDownloads::folder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// A subfolder name is treated like untrusted input: "../notices" must still end up below the
// download folder.
void TestFileDownloads::folderIsPrivate()
{
    const QString folder = FileDownloads::folder(QStringLiteral("../notices"));
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder.startsWith(FileDownloads::folder() + QLatin1Char('/')));
    // Masks out the group and other read bits and expects none of them to be set.
    QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // A link where the folder should be is refused.
    QTemporaryDir elsewhere;
    const QString linked = m_root->filePath(QStringLiteral("linked"));
    // The link leads to a real directory, so following it would work. Refusal shows as an empty
    // path, which callers must check before building file names from it.
    QVERIFY(QFile::link(elsewhere.path(), linked));
    FileDownloads::setRootForTesting(linked);
    QVERIFY(FileDownloads::folder().isEmpty());
}

// Both the name and the bytes must agree on a harmless type; either one can rule a file out.
void TestFileDownloads::openableTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("openable");
    QTest::newRow("pdf") << QStringLiteral("a.pdf") << QByteArray("%PDF-1.4\n%\xe2\xe3\n") << true;
    QTest::newRow("text") << QStringLiteral("a.txt") << QByteArray("hello\n") << true;
    QTest::newRow("png") << QStringLiteral("a.png") << QByteArray("\x89PNG\r\n\x1a\n", 8) << true;
    // The name says plain text, but "#!" at the start marks a script, so the content overrules the
    // name.
    QTest::newRow("script named text") << QStringLiteral("a.txt") << QByteArray("#!/bin/sh\nrm -rf ~\n") << false;
    // The literal is split after \x7f because E is a hexadecimal digit: written in one piece, the
    // escape would swallow it and the first bytes would differ.
    QTest::newRow("program named pdf") << QStringLiteral("a.pdf") << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << false;
    // The opposite case: the content is harmless-looking text without "#!", and the extension
    // decides.
    QTest::newRow("shell script") << QStringLiteral("a.sh") << QByteArray("echo hi\n") << false;
    QTest::newRow("desktop entry") << QStringLiteral("a.desktop") << QByteArray("[Desktop Entry]\nExec=x\n") << false;
    QTest::newRow("web page") << QStringLiteral("a.html") << QByteArray("<html><script></script></html>") << false;
    QTest::newRow("svg") << QStringLiteral("a.svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << false;
}

void TestFileDownloads::openableTypes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, openable);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the buffered bytes. Without it the check could read an empty file and judge
    // by the name alone.
    file.close();
    QCOMPARE(FileOpener::isOpenable(path), openable);
}

// Runs the opener through its four outcomes with a launcher that records URLs instead of starting
// applications.
void TestFileDownloads::openerRefusesAndOpens()
{
    auto launcher = std::make_unique<RecordingLauncher>();
    // Ownership moves to UrlLauncher on the next line, so this raw pointer is kept to read the
    // recording. It is valid only as long as that launcher stays installed.
    RecordingLauncher *recording = launcher.get();
    UrlLauncher::setInstance(std::move(launcher));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    for (const auto &[path, body] : {std::pair{pdf, QByteArray("%PDF-1.4\n")}, std::pair{script, QByteArray("#!/bin/sh\n")}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    QCOMPARE(await(FileOpener::open(script)), FileOpener::Outcome::Refused);
    QCOMPARE(await(FileOpener::open(dir.filePath(QStringLiteral("gone.pdf")))), FileOpener::Outcome::Missing);
    QCOMPARE(await(FileOpener::open(pdf)), FileOpener::Outcome::Opened);
    // Exactly one URL may have reached the launcher. The refused script and the missing file must
    // have been stopped before it.
    QCOMPARE(recording->opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    // The launcher now reports failure, which the opener must pass on as NoApplication although
    // the file itself passed the type check.
    recording->opens = false;
    QCOMPARE(await(FileOpener::open(pdf)), FileOpener::Outcome::NoApplication);
}

void TestFileDownloads::imageProviderSendsTheSessionOnlyToTheBackend()
{
    // The picture is encoded at run time, so both servers deliver a valid PNG and an empty error
    // string means that it was decoded.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    m_server->answer("GET", "/api/res/icons/a b.png", {200, {}, png.toStdString(), "image/png"});
    LoopbackServer other;
    other.answer("GET", "/p.png", {200, {}, png.toStdString(), "image/png"});

    SessionImageProvider provider;
    // The whole URL is percent-encoded into the image id, so "%20" travels as "%2520". The
    // provider has to decode exactly once: decoding twice would turn the escape in the path into a
    // bare space.
    const auto load = [&](const QString &url) {
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(QString::fromLatin1(QUrl::toPercentEncoding(url)), QSize(20, 10)));
        // The spy is attached after the request, so the response must emit finished later, from
        // the event loop. A signal sent during the request itself would be missed and end as "no
        // answer".
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        if (!finished.wait(5000))
            return QString(QStringLiteral("no answer"));
        return response->errorString();
    };
    // The URL holds "a%20b.png" while the server's route is written with a real space, so the
    // escape has to survive up to the request and be resolved by the server.
    QCOMPARE(load(m_server->url("/api/res/icons/a%20b.png")), QString());
    QCOMPARE(m_server->lastRequest().header("Cookie"), std::string("OVIK_SESSION=s3"));
    QCOMPARE(load(other.url("/p.png")), QString());
    QVERIFY(!other.lastRequest().hasHeader("Cookie"));
    QVERIFY(!load(QStringLiteral("http://192.0.2.1/p.png")).isEmpty()); // refused before any request

    // The engine asks from its image loader thread, which runs its own event loop; the request
    // still leaves from the application's thread, where the network manager lives.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("different thread")));
    ImageLoaderThread loader;
    // A QPointer turns null when its object is destroyed, which lets the end of this test watch
    // the response being deleted without owning it.
    const QPointer<QQuickImageResponse> fromLoader =
        loader.request(provider, m_server->url("/api/res/icons/a%20b.png"), QSize(20, 10));
    // The response was requested on the loader thread but must belong to this one, so that its
    // network work and signals run here.
    QCOMPARE(fromLoader->thread(), QThread::currentThread());
    bool finished = false;
    QObject::connect(fromLoader, &QQuickImageResponse::finished, this, [&] { finished = true; });
    // Spins this thread's event loop while waiting. A plain blocking wait would stall the very
    // thread that has to carry out the request.
    QTRY_VERIFY(finished);
    QCOMPARE(fromLoader->errorString(), QString());
    // Finished and not taken by an engine: the response goes when its loader thread ends.
    QVERIFY(loader.end());
    // Polled, because the deletion may still be waiting in this thread's event loop when the
    // loader thread has ended.
    QTRY_VERIFY(!fromLoader);
}

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// the class definition; without it the meta-object would be missing at link time.
OVIK_TEST_MAIN(TestFileDownloads)
#include "tst_file_downloads.moc"
