#include "data/app_exception.h"
#include "endpoints/app_url.h"
#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"
#include "test_main.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Optional texts in a test table: a null QString stands for "nothing".
std::optional<QString> opt(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

NoticeAttachment attachment(const char *text)
{
    return NoticeAttachment::fromJson(json(text));
}

} // namespace

// The notice and attachment records: lenient scalars, strict shapes, and the values the
// screens derive from an attachment.
class TestNoticeRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void scalarsBecomeText_data();
    void scalarsBecomeText();
    void minimalNoticeRoundTrips();
    void attachmentRoundTripsUnderItsOwnKeys();
    void malformedShapesFail_data();
    void malformedShapesFail();
    void fileNameFallsBackToName_data();
    void fileNameFallsBackToName();
    void displaySize_data();
    void displaySize();
    void displayName_data();
    void displayName();
    void kinds_data();
    void kinds();
    void urls_data();
    void urls();
};

void TestNoticeRecords::initTestCase()
{
    QVERIFY(AppUrl::setBaseForTesting(u"https://api.example.org"_s));
}

void TestNoticeRecords::cleanupTestCase()
{
    AppUrl::setBaseForTesting(QString());
}

void TestNoticeRecords::scalarsBecomeText_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text"); // null: nothing
    QTest::newRow("text stays") << QByteArray(R"("12")") << u"12"_s;
    QTest::newRow("integer as its digits") << QByteArray("12") << u"12"_s;
    QTest::newRow("negative integer") << QByteArray("-3") << u"-3"_s;
    QTest::newRow("boolean true") << QByteArray("true") << u"true"_s;
    QTest::newRow("boolean false") << QByteArray("false") << u"false"_s;
    QTest::newRow("empty text stays empty") << QByteArray(R"("")") << u""_s;
    QTest::newRow("null is nothing") << QByteArray("null") << QString();
}

void TestNoticeRecords::scalarsBecomeText()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    const QByteArray keys[] = {"id", "title", "content", "created_at", "updated_at", "notice_type", "priority",
                               "created_by_name"};
    for (const QByteArray &key : keys) {
        const Json input = json(("{\"" + key + "\":" + value + "}").constData());
        const NoticeModel notice = NoticeModel::fromJson(input);
        const Json out = notice.toJson();
        if (text.isNull())
            QVERIFY2(out.at(key.constData()).is_null(), key.constData());
        else
            QCOMPARE(JsonText::fromStd(out.at(key.constData()).get<std::string>()), text);
    }
    const NoticeAttachment file = NoticeAttachment::fromJson(json(("{\"id\":" + value + ",\"file_type\":" + value + "}").constData()));
    QCOMPARE(file.id, opt(text));
    QCOMPARE(file.fileType, opt(text));
}

void TestNoticeRecords::minimalNoticeRoundTrips()
{
    const NoticeModel notice = NoticeModel::fromJson(json(R"({"id":7,"title":"Exam day"})"));
    QCOMPARE(notice.id, opt(u"7"_s));
    QCOMPARE(notice.title, opt(u"Exam day"_s));
    QVERIFY(!notice.content && !notice.createdAt && !notice.priority && !notice.createdByName);
    QVERIFY(!notice.attachments);
    QCOMPARE(notice.attachmentCount(), 0);
    QCOMPARE(notice.toJson().dump(),
             json(R"({"id":"7","title":"Exam day","content":null,"attachments":null,"created_at":null,
                      "updated_at":null,"notice_type":null,"priority":null,"created_by_name":null})")
                 .dump());
    // An empty list stays a list.
    const NoticeModel empty = NoticeModel::fromJson(json(R"({"attachments":[]})"));
    QVERIFY(empty.attachments && empty.attachments->isEmpty());
    QVERIFY(empty.toJson().at("attachments").is_array());
}

void TestNoticeRecords::attachmentRoundTripsUnderItsOwnKeys()
{
    const NoticeModel notice = NoticeModel::fromJson(json(R"({"attachments":[
        {"id":31,"name":"plan.pdf","file_path":"notices/plan.pdf","mime_type":"application/pdf","file_type":"pdf","file_size":2048},
        {"file_name":"b.png"}]})"));
    QCOMPARE(notice.attachmentCount(), 2);
    QCOMPARE(notice.toJson().at("attachments").dump(),
             json(R"([{"id":"31","file_name":"plan.pdf","file_path":"notices/plan.pdf","mime_type":"application/pdf",
                       "file_type":"pdf","file_size":2048},
                      {"id":null,"file_name":"b.png","file_path":null,"mime_type":null,"file_type":null,"file_size":null}])")
                 .dump());
}

void TestNoticeRecords::malformedShapesFail_data()
{
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<bool>("fails");
    QTest::newRow("attachments a map") << QByteArray(R"({"attachments":{"id":1}})") << true;
    QTest::newRow("attachments a text") << QByteArray(R"({"attachments":"a.pdf"})") << true;
    QTest::newRow("attachment not a map") << QByteArray(R"({"attachments":["a.pdf"]})") << true;
    QTest::newRow("file size fractional") << QByteArray(R"({"attachments":[{"file_size":1.5}]})") << true;
    QTest::newRow("file size whole but real") << QByteArray(R"({"attachments":[{"file_size":3.0}]})") << true;
    QTest::newRow("file size as text") << QByteArray(R"({"attachments":[{"file_size":"12"}]})") << true;
    QTest::newRow("file size boolean") << QByteArray(R"({"attachments":[{"file_size":true}]})") << true;
    QTest::newRow("file size null") << QByteArray(R"({"attachments":[{"file_size":null}]})") << false;
    QTest::newRow("file size integer") << QByteArray(R"({"attachments":[{"file_size":12}]})") << false;
    QTest::newRow("attachments null") << QByteArray(R"({"attachments":null})") << false;
    QTest::newRow("notice not a map") << QByteArray(R"(["x"])") << true;
}

void TestNoticeRecords::malformedShapesFail()
{
    QFETCH(QByteArray, notice);
    QFETCH(bool, fails);
    bool threw = false;
    try {
        (void)NoticeModel::fromJson(json(notice.constData()));
    } catch (const FormatError &) {
        threw = true;
    }
    QCOMPARE(threw, fails);
}

void TestNoticeRecords::fileNameFallsBackToName_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("name alone") << QByteArray(R"({"name":"a.pdf"})") << u"a.pdf"_s;
    QTest::newRow("file_name wins") << QByteArray(R"({"file_name":"b.pdf","name":"a.pdf"})") << u"b.pdf"_s;
    QTest::newRow("null file_name falls back") << QByteArray(R"({"file_name":null,"name":"a.pdf"})") << u"a.pdf"_s;
    QTest::newRow("neither") << QByteArray(R"({})") << QString();
}

void TestNoticeRecords::fileNameFallsBackToName()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, fileName);
    const NoticeAttachment file = attachment(input.constData());
    QCOMPARE(file.fileName, opt(fileName));
    QCOMPARE(file.toJson().contains("name"), false);
}

void TestNoticeRecords::displaySize_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QByteArray("null") << u""_s;
    QTest::newRow("zero") << QByteArray("0") << u"0 B"_s;
    QTest::newRow("512") << QByteArray("512") << u"512 B"_s;
    QTest::newRow("1023") << QByteArray("1023") << u"1023 B"_s;
    QTest::newRow("1024") << QByteArray("1024") << u"1.0 KB"_s;
    QTest::newRow("1536") << QByteArray("1536") << u"1.5 KB"_s;
    QTest::newRow("half rounds up") << QByteArray("1280") << u"1.3 KB"_s;
    QTest::newRow("2048") << QByteArray("2048") << u"2.0 KB"_s;
    QTest::newRow("1048575 rounds to 1024.0 KB") << QByteArray("1048575") << u"1024.0 KB"_s;
    QTest::newRow("1048576") << QByteArray("1048576") << u"1.0 MB"_s;
    QTest::newRow("2 MB") << QByteArray("2097152") << u"2.0 MB"_s;
    QTest::newRow("5 GB stays in MB") << QByteArray("5368709120") << u"5120.0 MB"_s;
}

void TestNoticeRecords::displaySize()
{
    QFETCH(QByteArray, size);
    QFETCH(QString, text);
    QCOMPARE(attachment(("{\"file_size\":" + size + "}").constData()).displaySize(), text);
}

void TestNoticeRecords::displayName_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("name");
    QTest::newRow("file name") << QByteArray(R"({"file_name":"Guide.pdf","file_path":"x/y.pdf"})") << u"Guide.pdf"_s;
    QTest::newRow("last path segment") << QByteArray(R"({"file_path":"notices/2024/a.pdf"})") << u"a.pdf"_s;
    QTest::newRow("neither") << QByteArray(R"({})") << u"Attachment"_s;
    QTest::newRow("empty path") << QByteArray(R"({"file_path":""})") << u""_s;
}

void TestNoticeRecords::displayName()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, name);
    QCOMPARE(attachment(input.constData()).displayName(), name);
}

void TestNoticeRecords::kinds_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("image by content type") << QByteArray(R"({"mime_type":"image/png"})") << true << false << false << false;
    QTest::newRow("content type prefix is case-sensitive") << QByteArray(R"({"mime_type":"Image/PNG"})") << false << false << false << false;
    QTest::newRow("capital extension passes") << QByteArray(R"({"mime_type":"Image/PNG","file_name":"A.PNG"})") << true << false << false << false;
    QTest::newRow("webp by name") << QByteArray(R"({"file_name":"a.webp"})") << true << false << false << false;
    QTest::newRow("audio by content type") << QByteArray(R"({"mime_type":"audio/mpeg"})") << false << true << false << false;
    QTest::newRow("m4a by path") << QByteArray(R"({"file_path":"n/a.m4a"})") << false << true << false << false;
    QTest::newRow("video by content type") << QByteArray(R"({"mime_type":"video/mp4"})") << false << false << true << false;
    QTest::newRow("mkv by name") << QByteArray(R"({"file_name":"clip.MKV"})") << false << false << true << false;
    QTest::newRow("pdf content type exact") << QByteArray(R"({"mime_type":"application/pdf"})") << false << false << false << true;
    QTest::newRow("pdf content type other case") << QByteArray(R"({"mime_type":"Application/PDF"})") << false << false << false << false;
    QTest::newRow("file type PDF beats the name") << QByteArray(R"({"file_type":"PDF","file_name":"a.png"})") << false << false << false << true;
    QTest::newRow("file type beats the name") << QByteArray(R"({"file_type":"docx","file_name":"a.png"})") << false << false << false << false;
    QTest::newRow("name ending in a dot has no extension") << QByteArray(R"({"file_name":"scan."})") << false << false << false << false;
    QTest::newRow("dot name ends, content type still counts") << QByteArray(R"({"file_name":"scan.","mime_type":"image/jpeg"})") << true << false << false << false;
    QTest::newRow("no dot") << QByteArray(R"({"file_name":"README"})") << false << false << false << false;
    QTest::newRow("document") << QByteArray(R"({"file_name":"list.xlsx"})") << false << false << false << false;
    QTest::newRow("file name before the path") << QByteArray(R"({"file_name":"a.pdf","file_path":"x/b.mp3"})") << false << false << false << true;
}

void TestNoticeRecords::kinds()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, image);
    QFETCH(bool, audio);
    QFETCH(bool, video);
    QFETCH(bool, pdf);
    const NoticeAttachment file = attachment(input.constData());
    QCOMPARE(file.isImage(), image);
    QCOMPARE(file.isAudio(), audio);
    QCOMPARE(file.isVideo(), video);
    QCOMPARE(file.isPdf(), pdf);
}

void TestNoticeRecords::urls_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("fileUrl");
    QTest::addColumn<QString>("downloadUrl");
    QTest::newRow("path and id") << QByteArray(R"({"id":31,"file_path":"notices/x.jpg"})")
                                 << u"https://api.example.org/api/res/notices/x.jpg"_s
                                 << u"https://api.example.org/api/files/31/download"_s;
    QTest::newRow("neither") << QByteArray(R"({})") << QString() << QString();
    QTest::newRow("segments encoded") << QByteArray(R"({"id":"a/b","file_path":"notices/Exam plan #2.pdf"})")
                                      << u"https://api.example.org/api/res/notices/Exam%20plan%20%232.pdf"_s
                                      << u"https://api.example.org/api/files/a%2Fb/download"_s;
    QTest::newRow("leading slash and dot segments dropped") << QByteArray(R"({"file_path":"/notices/../x.jpg"})")
                                                            << u"https://api.example.org/api/res/notices/x.jpg"_s << QString();
    QTest::newRow("a path of nothing names no file") << QByteArray(R"({"file_path":"/../"})") << QString() << QString();
    // Parsed, "/api/files/../download" would be "/api/download".
    QTest::newRow("dot ids name no download") << QByteArray(R"({"id":"..","file_path":"notices/x.jpg"})")
                                              << u"https://api.example.org/api/res/notices/x.jpg"_s << QString();
    QTest::newRow("one dot too") << QByteArray(R"({"id":"."})") << QString() << QString();
    QTest::newRow("three dots are a name") << QByteArray(R"({"id":"..."})") << QString()
                                           << u"https://api.example.org/api/files/.../download"_s;
}

void TestNoticeRecords::urls()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, fileUrl);
    QFETCH(QString, downloadUrl);
    const NoticeAttachment file = attachment(input.constData());
    QCOMPARE(file.fileUrl(), opt(fileUrl));
    QCOMPARE(file.downloadUrl(), opt(downloadUrl));
}

OVIK_TEST_GUILESS_MAIN(TestNoticeRecords)
#include "tst_notice_records.moc"
