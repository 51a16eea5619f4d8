/*
 * Checks the texts, colours and icon addresses that CatalogueText and FolderTheme derive from
 * records, then runs FileDownloadAction against a loopback HTTP server. The rule tests are mostly
 * table driven: a _data slot fills rows, and Qt Test runs the slot of the same name once for each
 * row. The server, the environment pointed at its origin and a temporary downloads root are built
 * anew before a row and taken down after it. The download tests script an answer, start the action
 * with a TestScreen's context, and then read the emitted messages, the recorded launches and the
 * files on disk.
 */
#include "data/storage/file_downloads.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "recording_launcher.h"
#include "screens/catalogue/catalogue_text.h"
#include "screens/catalogue/file_download_action.h"
#include "screens/catalogue/folder_theme.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/display_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// Builds the record from a JSON literal, so a case spells out just the fields it depends on. A key
// left out of the literal is how a test says that the backend did not send that field.
FileModel file(const char *text)
{
    return FileModel::fromJson(json(text));
}

// A default-constructed QVariant is invalid, which is what these tests mean by a missing field. It
// differs from QVariant::fromValue(nullptr), which is a valid variant holding null; counts_data
// has a row for both.
QVariant absent()
{
    return {};
}

} // namespace

// What the catalogue screens show for their records, and the files tab's download.
class TestCatalogueScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void counts_data();
    void counts();
    void quizSetChips_data();
    void quizSetChips();
    void fileStatus_data();
    void fileStatus();
    void fileKind_data();
    void fileKind();
    void fileTexts();
    void wholeNumbers_data();
    void wholeNumbers();
    void iconSources_data();
    void iconSources();
    void cardEntrance();
    void savedName_data();
    void savedName();
    void downloadOutcomes_data();
    void downloadOutcomes();
    void downloadCanBeCancelled();
    void downloadThatCannotBeWritten();
    void noMessageOnceTheScreenIsGone();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_root;
    // Borrowed from the environment, not owned. init sets it again for every run, because the
    // environment it came from is destroyed in cleanup.
    RecordingLauncher *m_launcher = nullptr;
};

void TestCatalogueScreenRules::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The server has to exist first, since the environment is given its origin here.
    m_env.emplace(m_server->origin());
    // When this fails, QVERIFY returns from init and Qt Test skips the test body, so the members
    // set below are not used half prepared.
    QVERIFY(m_env->isReady());
    m_root = std::make_unique<QTemporaryDir>();
    // The test names a subfolder of the temporary directory but does not create it, so creating it
    // is left to the code under test. It must be set on every run, because the directory is new
    // each time and downloadThatCannotBeWritten points the root elsewhere.
    FileDownloads::setRootForTesting(m_root->filePath(QStringLiteral("downloads")));
    m_launcher = &m_env->recordLaunches();
}

void TestCatalogueScreenRules::cleanup()
{
    // Taken down in the reverse order of init, so the environment goes while the server it points
    // to still exists.
    m_root.reset();
    m_env.reset();
    m_server.reset();
}

// A missing count and a zero count are different things: without a count the card says "No files"
// and the header stays empty, while 0 is a real number and both say "0 files". A null counts as
// missing. The last row passes a qint64 to show that the wider integer type is read like an int.
void TestCatalogueScreenRules::counts_data()
{
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("header");
    QTest::newRow("absent") << absent() << "No files" << "";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "No files" << "";
    QTest::newRow("zero") << QVariant(0) << "0 files" << "0 files";
    QTest::newRow("one") << QVariant(1) << "1 file" << "1 file";
    QTest::newRow("many") << QVariant(qint64(12)) << "12 files" << "12 files";
}

void TestCatalogueScreenRules::counts()
{
    QFETCH(QVariant, count);
    QFETCH(QString, card);
    QFETCH(QString, header);
    // The two comparisons with the row's values are the table's part. The checks after them use
    // fixed values and simply run again with every row.
    QCOMPARE(CatalogueText::folderCardCount(count), card);
    QCOMPARE(CatalogueText::folderHeaderCount(count), header);
    // Totals: the folder header has no singular form, the quiz-set line has.
    QCOMPARE(CatalogueText::foldersTotal(1), u"1 folders total"_s);
    QCOMPARE(CatalogueText::quizSetsTotal(1), u"1 quiz set total"_s);
    QCOMPARE(CatalogueText::quizSetsTotal(0), u"0 quiz sets total"_s);
    QCOMPARE(CatalogueText::displayName(absent()), u"—"_s);
    QCOMPARE(CatalogueText::deleteQuestion(absent(), QStringLiteral("this folder")),
             u"Remove \"this folder\" permanently? This cannot be undone."_s);
    QCOMPARE(CatalogueText::deleteQuestion(QStringLiteral("Week 1"), QStringLiteral("this file")),
             u"Remove \"Week 1\" permanently? This cannot be undone."_s);
    // A very long name is shown by its start only.
    const QString longName = u"Week "_s + QString(256 * 1024, u'w');
    // The expected text comes from DisplayText::clipped itself, so the test follows whatever limit
    // that function applies instead of repeating a number here.
    QCOMPARE(CatalogueText::displayName(longName), DisplayText::clipped(longName));
    QCOMPARE(CatalogueText::deleteQuestion(longName, QStringLiteral("this file")),
             u"Remove \"%1\" permanently? This cannot be undone."_s.arg(DisplayText::clipped(longName)));
}

// Unlike the folder card, a missing question count reads as zero: "0 Qs". The status is matched
// exactly, so "Published" keeps its spelling as the label but gets the warning colour, not the
// success colour. A missing status becomes "Draft" with a capital, whereas a stored "draft" is
// shown as it stands.
void TestCatalogueScreenRules::quizSetChips_data()
{
    QTest::addColumn<QVariant>("questions");
    QTest::addColumn<QString>("questionText");
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<bool>("green");
    QTest::newRow("one question, published") << QVariant(1) << "1 Q" << QVariant(QStringLiteral("published")) << "published" << true;
    QTest::newRow("zero, draft") << QVariant(0) << "0 Qs" << QVariant(QStringLiteral("draft")) << "draft" << false;
    QTest::newRow("absent count, no status") << absent() << "0 Qs" << absent() << "Draft" << false;
    QTest::newRow("twelve, capitalised status") << QVariant(12) << "12 Qs" << QVariant(QStringLiteral("Published"))
                                                << "Published" << false;
}

void TestCatalogueScreenRules::quizSetChips()
{
    QFETCH(QVariant, questions);
    QFETCH(QString, questionText);
    QFETCH(QVariant, status);
    QFETCH(QString, statusText);
    QFETCH(bool, green);
    QCOMPARE(CatalogueText::questionCount(questions), questionText);
    QCOMPARE(CatalogueText::statusLabel(status), statusText);
    QCOMPARE(CatalogueText::statusColor(status), green ? FolderTheme::success() : FolderTheme::warning());
    QCOMPARE(CatalogueText::durationChip(QVariant(50)), u"50m"_s);
    // A missing duration or passing score gives an empty text rather than "0m" or "Pass: 0%".
    QCOMPARE(CatalogueText::durationChip(absent()), QString());
    QCOMPARE(CatalogueText::passingChip(QVariant(60)), u"Pass: 60%"_s);
    QCOMPARE(CatalogueText::passingChip(absent()), QString());
}

// The badge and the sheet's first selection treat an unknown value differently. For "archived" the
// badge falls back to "Active", while the selection keeps "archived" as it came. A missing status
// gives "Active" and "active".
void TestCatalogueScreenRules::fileStatus_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("selected");
    QTest::newRow("absent") << absent() << "Active" << "active";
    QTest::newRow("active") << QVariant(QStringLiteral("active")) << "Active" << "active";
    QTest::newRow("inactive") << QVariant(QStringLiteral("inactive")) << "Inactive" << "inactive";
    QTest::newRow("unknown value") << QVariant(QStringLiteral("archived")) << "Active" << "archived";
}

void TestCatalogueScreenRules::fileStatus()
{
    QFETCH(QVariant, status);
    QFETCH(QString, badge);
    QFETCH(QString, selected);
    QCOMPARE(CatalogueText::fileStatusBadge(status).value(QStringLiteral("label")).toString(), badge);
    QCOMPARE(CatalogueText::initialFileStatus(status), selected);
    const QVariantList options = CatalogueText::fileStatusOptions();
    QCOMPARE(options.size(), 2);
    // The order of the options is part of the rule: the first carries the green and the second the
    // grey. A QColor made from such a number ignores the alpha byte, so both are opaque.
    QCOMPARE(options[0].toMap().value(QStringLiteral("color")).value<QColor>(), QColor(0x10B981));
    QCOMPARE(options[1].toMap().value(QStringLiteral("color")).value<QColor>(), QColor(0x6B7280));
}

// The kind follows from the extension in file_path, whatever its letter case: "a.PNG" is an image.
// An extension outside the known groups, such as zip, ends in the general "file" kind with its own
// colour.
void TestCatalogueScreenRules::fileKind_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("color");
    QTest::newRow("image") << QByteArray(R"({"file_path":"a.PNG"})") << "image" << QColor(0x10B981);
    QTest::newRow("pdf") << QByteArray(R"({"file_path":"a.pdf"})") << "pdf" << QColor(0xEF4444);
    QTest::newRow("audio") << QByteArray(R"({"file_path":"a.ogg"})") << "audio" << QColor(0x8B5CF6);
    QTest::newRow("video") << QByteArray(R"({"file_path":"a.mov"})") << "video" << QColor(0xF59E0B);
    QTest::newRow("document") << QByteArray(R"({"file_path":"a.xlsx"})") << "document" << QColor(0x3B82F6);
    QTest::newRow("other") << QByteArray(R"({"file_path":"a.zip"})") << "file" << QColor(0x4F8EF7);
}

void TestCatalogueScreenRules::fileKind()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, icon);
    QFETCH(QColor, color);
    const QVariantMap kind = CatalogueText::fileKind(file(input.constData()));
    QCOMPARE(kind.value(QStringLiteral("icon")).toString(), icon);
    QCOMPARE(kind.value(QStringLiteral("color")).value<QColor>(), color);
}

void TestCatalogueScreenRules::fileTexts()
{
    // The date is what stands before the blank: "2024-05-01 10:20:00" gives "2024-05-01". An ISO
    // text with a T has no blank to cut at and is shown whole.
    QCOMPARE(CatalogueText::createdDate(QStringLiteral("2024-05-01 10:20:00")), u"2024-05-01"_s);
    QCOMPARE(CatalogueText::createdDate(QStringLiteral("2024-05-01T10:20:00Z")), u"2024-05-01T10:20:00Z"_s);
    QCOMPARE(CatalogueText::createdDate(absent()), QString());
    // The unit changes exactly at the power of 1024: 1023 is still bytes and 1024 is "1.0 KB".
    // 1572864 is 1.5 times 1048576, hence "1.5 MB".
    QCOMPARE(CatalogueText::formatSize(1023), u"1023 B"_s);
    QCOMPARE(CatalogueText::formatSize(1024), u"1.0 KB"_s);
    QCOMPARE(CatalogueText::formatSize(1048576), u"1.0 MB"_s);
    QCOMPARE(CatalogueText::formatSize(1572864), u"1.5 MB"_s);
    // Three sources in order: the last segment of file_path, then the name, then a fixed text. The
    // first record has both fields, and the path wins over the name "N".
    QCOMPARE(CatalogueText::currentFileName(file(R"({"file_path":"uploads/2024/notes.pdf","name":"N"})")), u"notes.pdf"_s);
    QCOMPARE(CatalogueText::currentFileName(file(R"({"name":"Notes"})")), u"Notes"_s);
    QCOMPARE(CatalogueText::currentFileName(file("{}")), u"Current file"_s);
    // A quiz set opens its questions only with both an id and a name; the two records after this
    // one lack one of them each.
    QVERIFY(CatalogueText::opensQuestions(QuizSetModel::fromJson(json(R"({"id":3,"name":"Mock"})"))));
    QVERIFY(!CatalogueText::opensQuestions(QuizSetModel::fromJson(json(R"({"id":3})"))));
    QVERIFY(!CatalogueText::opensQuestions(QuizSetModel::fromJson(json(R"({"name":"Mock"})"))));
}

// Blanks around the number are dropped and a minus sign is accepted, so no range is enforced at
// this point. A fraction or a unit makes the whole text unreadable: "45.5" gives no value, not 45.
void TestCatalogueScreenRules::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("45") << "45" << QVariant(qint64(45));
    QTest::newRow("blanks around") << "  30 " << QVariant(qint64(30));
    QTest::newRow("negative") << "-5" << QVariant(qint64(-5));
    QTest::newRow("fraction") << "45.5" << absent();
    QTest::newRow("empty") << "" << absent();
    QTest::newRow("with unit") << "30 min" << absent();
}

void TestCatalogueScreenRules::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const QVariant read = CatalogueText::wholeNumber(text);
    // Validity is compared first, because toLongLong on an invalid variant returns 0 and would
    // pass for a number that was typed.
    QCOMPARE(read.isValid(), value.isValid());
    if (value.isValid())
        QCOMPARE(read.toLongLong(), value.toLongLong());
    QCOMPARE(CatalogueText::numberText(QVariant(30)), u"30"_s);
    QCOMPARE(CatalogueText::numberText(absent()), QString());
}

void TestCatalogueScreenRules::iconSources_data()
{
    // Qt Test calls the _data slot before init, so there is no server and no port yet. The rows
    // carry a placeholder, and iconSources fills it in when the row runs.
    const QString base = u"http://127.0.0.1:{port}"_s;
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<QString>("plain");   // {port} stands for the port; the URL as sent
    QTest::addColumn<QString>("session"); // "-": not a session icon
    QTest::newRow("absent") << absent() << "" << "";
    QTest::newRow("empty") << QVariant(QString()) << "" << "";
    // Any session text other than the empty one and "-" selects the provider check; its wording is
    // never compared. The blank in the path has to come out as %20 after the /api/res/ prefix.
    QTest::newRow("relative") << QVariant(QStringLiteral("icons/a b.png")) << base + u"/api/res/icons/a%20b.png"_s
                              << "through the provider";
    QTest::newRow("data URI shown as it is") << QVariant(QStringLiteral("data:image/png;base64,iVBORw0KGgo="))
                                             << "data:image/png;base64,iVBORw0KGgo=" << "-";
    // Without a comma this cannot be a data URI, so it is handled as a resource path. Its colon is
    // encoded as %3A, since "data:" would otherwise read as a scheme.
    QTest::newRow("data URI without a comma is a path") << QVariant(QStringLiteral("data:bad"))
                                                        << base + u"/api/res/data%3Abad"_s << "-";
    QTest::newRow("absolute URL unchanged") << QVariant(QStringLiteral("https://cdn.example/i.png"))
                                            << "https://cdn.example/i.png" << "-";
}

void TestCatalogueScreenRules::iconSources()
{
    QFETCH(QVariant, path);
    QFETCH(QString, plain);
    QFETCH(QString, session);
    const QString expected = QString(plain).replace(u"{port}"_s, QString::number(m_server->port()));
    // Compared in the form that goes on the wire: a space must stay encoded.
    QCOMPARE(CatalogueText::plainIcon(path).toString(QUrl::FullyEncoded), expected);
    // An empty expectation means no icon at all, and "-" leaves the session form unchecked.
    // Otherwise the whole plain URL is percent-encoded into one path segment, which encodes its
    // escapes a second time: a%20b becomes a%2520b.
    if (session.isEmpty())
        QCOMPARE(CatalogueText::sessionIcon(path), QUrl());
    else if (session != QLatin1String("-"))
        QCOMPARE(CatalogueText::sessionIcon(path).toString(QUrl::FullyEncoded),
                 u"image://session/"_s + QString::fromLatin1(QUrl::toPercentEncoding(expected)));
    // The folder sheet's background: Base64 text shown from its bytes, an http URL as it
    // is, a plain path nothing.
    QCOMPARE(CatalogueText::folderSheetBackground(QStringLiteral("uploads/icons/a.png")), QUrl());
    QVERIFY(CatalogueText::folderSheetBackground(QStringLiteral("iVBORw0KGgo=")).toString().startsWith(u"data:"_s));
    QCOMPARE(CatalogueText::folderSheetBackground(QStringLiteral("https://x.example/a.png")),
             QUrl(QStringLiteral("https://x.example/a.png")));
}

// The fade grows by 30 ms for each card from 250 ms and stops at 550 ms. Card 10 gives 250 + 300 =
// 550; card 15 would give 700 and is held at 550.
void TestCatalogueScreenRules::cardEntrance()
{
    QCOMPARE(FolderTheme::cardFadeMs(0), 250);
    QCOMPARE(FolderTheme::cardFadeMs(1), 280);
    QCOMPARE(FolderTheme::cardFadeMs(10), 550);
    QCOMPARE(FolderTheme::cardFadeMs(15), 550);
}

// The saved name is the record's name plus the extension taken from file_path. Without a name it
// starts with "file", and without an extension nothing is appended.
void TestCatalogueScreenRules::savedName_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("name");
    // The raw string needs its own delimiter here, because the text contains a closing bracket
    // followed by a quote, which would end a plain R"( literal.
    QTest::newRow("blanks and brackets kept") << QByteArray(R"j({"name":"Lesson 1 (final)","file_path":"f/x.pdf"})j")
                                              << "Lesson 1 (final).pdf";
    QTest::newRow("letters outside ASCII kept") << QByteArray(R"({"name":"듣기 1","file_path":"x.mp3"})") << "듣기 1.mp3";
    // Both dots and the slash turn into underscores one by one, so "../" becomes "___" and the
    // name can no longer lead to a parent folder.
    QTest::newRow("a separator in the name") << QByteArray(R"({"name":"../Week 1","file_path":"x.pdf"})")
                                             << "___Week 1.pdf";
    QTest::newRow("no name") << QByteArray(R"({"file_path":"x.docx"})") << "file.docx";
    QTest::newRow("no extension") << QByteArray(R"({"name":"README","file_path":"."})") << "README";
    // The extension is cleaned like the name: a path without a dot gives no way out of the folder.
    QTest::newRow("extension with a slash") << QByteArray(R"({"name":"Report","file_path":"../../etc/passwd"})")
                                            << "Report._etc_passwd";
}

void TestCatalogueScreenRules::savedName()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, name);
    QCOMPARE(FileDownloadAction::savedName(file(input.constData())), name);
}

// The messages are beginnings, not whole texts, since a saved path differs on every run. The
// column opened tells whether the launcher was asked, not whether it succeeded: in the row without
// an application it is true although the launcher refuses.
void TestCatalogueScreenRules::downloadOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("launcherOpens");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opened");
    QTest::newRow("document saved and opened")
        << 200 << QByteArray(R"({"id":5,"name":"Week 1","file_path":"f/w.pdf"})") << true
        << QStringList{u"Download complete! Opening…"_s} << true;
    QTest::newRow("no application for it")
        << 200 << QByteArray(R"({"id":5,"name":"Week 1","file_path":"f/w.pdf"})") << false
        << QStringList{u"Download complete! Opening…"_s,
                       u"No app found to open this file. Saved to "_s}
        << true;
    QTest::newRow("a script is saved, not opened")
        << 200 << QByteArray(R"({"id":5,"name":"setup","file_path":"f/setup.sh"})") << true
        << QStringList{u"Download complete! Saved to "_s} << false;
    QTest::newRow("refused") << 403 << QByteArray(R"({"id":5,"name":"Week 1","file_path":"f/w.pdf"})") << true
                             << QStringList{u"Download failed (403)"_s} << false;
    QTest::newRow("no id") << 200 << QByteArray(R"({"name":"Week 1","file_path":"f/w.pdf"})") << true
                           << QStringList{u"Error: the file has no id"_s} << false;
}

void TestCatalogueScreenRules::downloadOutcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, record);
    QFETCH(bool, launcherOpens);
    QFETCH(QStringList, messages);
    QFETCH(bool, opened);
    m_launcher->opens = launcherOpens;
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.contentType = status == 200 ? "application/octet-stream" : "application/json";
    // The script row is recognised by "setup" in its record. The refusal carries a message of its
    // own, yet the row expects a text beginning with the status, "Download failed (403)".
    answer.body = status == 200 ? (record.contains("setup") ? "#!/bin/sh\necho hi\n" : "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n")
                                : R"({"message":"Access to this file has not been granted"})";
    m_server->answer("GET", "/api/files/5/download", answer);
    // The stored session value must come back as the cookie OVIK_SESSION=s1, which is checked on
    // the request further down.
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("s1"));

    TestScreen screen;
    FileDownloadAction action;
    QSignalSpy shown(&action, &FileDownloadAction::message);
    // The awaited form comes back when the download is over, so the checks below need no polling.
    // The cancel test uses download() instead, because it has to act in the middle.
    await(action.downloadAsync(file(record.constData()), screen.context()));
    QVERIFY(!action.isDownloading());
    QStringList texts;
    for (const QList<QVariant> &signal : shown)
        texts.append(signal.at(0).toString());
    // Comparing the sizes first keeps texts[i] within bounds in the loop.
    QCOMPARE(texts.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(texts[i].startsWith(messages[i]), qPrintable(texts[i]));
    // A message that says where the file was saved names the file itself.
    for (const QString &text : texts) {
        if (text.contains(u"Saved to "_s))
            QVERIFY2(QFileInfo(text.section(u"Saved to "_s, 1)).isFile(), qPrintable(text));
    }
    QCOMPARE(!m_launcher->opened.isEmpty(), opened);

    const QStringList saved = QDir(FileDownloads::folder(QStringLiteral("files"))).entryList(QDir::Files);
    // A file is left on disk only for a 200 answer to a record with an id. The search for "id"
    // with its quotes singles out the row that has none.
    QCOMPARE(saved.isEmpty(), status != 200 || !record.contains("\"id\""));
    if (status == 200 && record.contains("\"id\"")) {
        QCOMPARE(m_server->lastRequest().header("cookie"), "OVIK_SESSION=s1");
        QVERIFY(saved.first().startsWith(record.contains("setup") ? u"setup.sh"_s : u"Week 1.pdf"_s));
    }
}

void TestCatalogueScreenRules::downloadCanBeCancelled()
{
    LoopbackServer::Answer slow;
    slow.body = std::string(1024, 'x');
    // Long enough for the test to see the download running and cancel it before the answer
    // arrives.
    slow.delay = 2000ms;
    m_server->answer("GET", "/api/files/5/download", slow);
    TestScreen screen;
    FileDownloadAction action;
    QSignalSpy shown(&action, &FileDownloadAction::message);
    action.download(file(R"({"id":5,"name":"Big","file_path":"b.mp4"})"), screen.context());
    QVERIFY(action.isDownloading());
    QCOMPARE(action.fileLabel(), u"Big"_s);
    // Waits until the server has the request, so that the cancel hits a transfer under way and not
    // one that has yet to start.
    QTRY_COMPARE(m_server->requestCount(), 1u);
    action.cancel();
    QTRY_VERIFY(!action.isDownloading());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), u"Download cancelled"_s);
    // A folder that was never created lists as empty too, so this holds whether or not the action
    // made it.
    QVERIFY(QDir(FileDownloads::folder(QStringLiteral("files"))).entryList(QDir::Files).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestCatalogueScreenRules::downloadThatCannotBeWritten()
{
    // The downloads folder's place is taken by a plain file: nothing can be written there.
    QFile blocker(m_root->filePath(QStringLiteral("blocked")));
    // Opening for writing creates the file; it stays empty, and its size is compared with 0 at the
    // end.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FileDownloads::setRootForTesting(blocker.fileName());
    // The server would answer with success, so the count of 0 requests below shows that the
    // missing folder is noticed before anything is asked of the backend.
    m_server->answerJson("GET", "/api/files/5/download", 200, R"({"never":"read"})");
    TestScreen screen;
    FileDownloadAction action;
    QSignalSpy shown(&action, &FileDownloadAction::message);
    await(action.downloadAsync(file(R"({"id":5,"name":"Week 1","file_path":"f/w.pdf"})"), screen.context()));
    QVERIFY(!action.isDownloading());
    QCOMPARE(shown.count(), 1);
    QVERIFY2(shown.at(0).at(0).toString().startsWith(u"Error: "_s), qPrintable(shown.at(0).at(0).toString()));
    // The signal's second argument is the tone, which must mark this message as an error.
    QCOMPARE(shown.at(0).at(1).value<FileDownloadAction::Tone>(), FileDownloadAction::Tone::Error);
    QVERIFY(m_launcher->opened.isEmpty());
    QCOMPARE(m_server->requestCount(), 0u);
    QCOMPARE(QFileInfo(blocker.fileName()).size(), 0);
}

void TestCatalogueScreenRules::noMessageOnceTheScreenIsGone()
{
    LoopbackServer::Answer answer;
    answer.body = "%PDF-1.4\n";
    // The delay makes the answer come after the screen has been closed, which is the case under
    // test.
    answer.delay = 200ms;
    m_server->answer("GET", "/api/files/5/download", answer);
    TestScreen screen;
    FileDownloadAction action;
    QSignalSpy shown(&action, &FileDownloadAction::message);
    action.download(file(R"({"id":5,"name":"W","file_path":"w.pdf"})"), screen.context());
    screen.close();
    // The action outlives the screen here. It must still come to an end and reset its state, but
    // without a message or a launch.
    QTRY_VERIFY(!action.isDownloading());
    QCOMPARE(shown.count(), 0);
    QVERIFY(m_launcher->opened.isEmpty());
}

// A class with Q_OBJECT in a source file needs its moc output included after the class definition,
// hence the include below.
OVIK_TEST_GUILESS_MAIN(TestCatalogueScreenRules)
#include "tst_catalogue_screen_rules.moc"
