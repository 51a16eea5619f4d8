/*
 * Checks the strings, colours and icon names chosen for notices and their attachments against
 * literal expected values. Most tests are table-driven: a _data slot fills rows, and Qt Test runs
 * the slot of the same name once per row, fetching columns by name. Notices and attachments are
 * built from small JSON snippets through fromJson, so the tests cover parsing together with the
 * text made from the result. Dates go in as text with an explicit zone. The tests share no mutable
 * state and can run in any order.
 */
#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"
#include "screens/notices/notice_dates.h"
#include "screens/notices/notice_texts.h"
#include "screens/notices/notice_theme.h"
#include "test_main.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Seconds east of UTC: (300 + 45) * 60 = 20700. An offset that is not a whole number of hours also
// exercises the minutes.
constexpr int kKathmandu = (5 * 60 + 45) * 60;
constexpr int kNewYorkWinter = -5 * 3600;

// Turns a null string into an absent value, while an empty but non-null one stays present. The
// date table needs both cases, and a QString column can carry the difference.
std::optional<QString> opt(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// How the notice screens write dates, counts, priorities and attachment lines.
class TestNoticeTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a data slot with its test purely by the _data suffix, so the two must be
    // renamed together. Column names are matched at run time too, and each QFETCH type must equal
    // the type given to addColumn.
    void dates_data();
    void dates();
    void everyMonthHasItsEnglishName();
    void counts();
    void priorityLabel_data();
    void priorityLabel();
    void priorityColour_data();
    void priorityColour();
    void fallbacks();
    void tileSubtitle_data();
    void tileSubtitle();
    void kindTables_data();
    void kindTables();
};

void TestNoticeTexts::dates_data()
{
    QTest::addColumn<QString>("text"); // null: no creation time
    QTest::addColumn<int>("zoneOffset");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("detail");
    // QString() is null, so opt() passes no value: the card then shows nothing and the detail view
    // shows a fallback. Compare the later row with u""_s, which is present and comes back empty in
    // both.
    QTest::newRow("absent") << QString() << 0 << u""_s << u"Unknown date"_s;
    QTest::newRow("UTC instant, zone east, same day") << u"2024-03-05T10:00:00Z"_s << kKathmandu << u"05 Mar 2024"_s << u"March 5, 2024"_s;
    // 20:00 UTC plus 5:45 is 01:45 on the next day, so the date must be taken after the conversion
    // to the zone.
    QTest::newRow("UTC instant, zone east, next day") << u"2024-03-05T20:00:00Z"_s << kKathmandu << u"06 Mar 2024"_s << u"March 6, 2024"_s;
    // 02:00 UTC minus five hours is 21:00 the evening before, which changes day, month and year at
    // once.
    QTest::newRow("UTC instant, zone west, day before") << u"2025-01-01T02:00:00Z"_s << kNewYorkWinter << u"31 Dec 2024"_s << u"December 31, 2024"_s;
    // 01:30 at +09:00 is 16:30 UTC on the previous day. The next row expects the same result
    // without the colon.
    QTest::newRow("offset converted") << u"2024-07-01T01:30:00+09:00"_s << 0 << u"30 Jun 2024"_s << u"June 30, 2024"_s;
    QTest::newRow("offset without colon") << u"2024-07-01T01:30:00+0900"_s << 0 << u"30 Jun 2024"_s << u"June 30, 2024"_s;
    QTest::newRow("hours-only offset") << u"2024-07-01T01:30:00-02"_s << 0 << u"01 Jul 2024"_s << u"July 1, 2024"_s;
    QTest::newRow("no zone is local time") << u"2024-03-05T23:30:00"_s << kNewYorkWinter << u"05 Mar 2024"_s << u"March 5, 2024"_s;
    QTest::newRow("blank for T") << u"2024-11-09 08:15:00"_s << kKathmandu << u"09 Nov 2024"_s << u"November 9, 2024"_s;
    // Rounding the fraction up to a full second would move this leap day to March 1.
    QTest::newRow("fraction and Z") << u"2024-02-29T23:59:59.999999Z"_s << 0 << u"29 Feb 2024"_s << u"February 29, 2024"_s;
    QTest::newRow("date alone") << u"2025-01-05"_s << kKathmandu << u"05 Jan 2025"_s << u"January 5, 2025"_s;
    QTest::newRow("basic form") << u"20250105T1200Z"_s << 0 << u"05 Jan 2025"_s << u"January 5, 2025"_s;
    QTest::newRow("lower-case z") << u"2024-12-25T12:00:00z"_s << 0 << u"25 Dec 2024"_s << u"December 25, 2024"_s;
    // Text that cannot be read as a date is shown unchanged in both forms, not replaced by the
    // fallback for an absent date.
    QTest::newRow("words stay as they are") << u"yesterday"_s << 0 << u"yesterday"_s << u"yesterday"_s;
    QTest::newRow("impossible date stays") << u"2024-02-30"_s << 0 << u"2024-02-30"_s << u"2024-02-30"_s;
    QTest::newRow("impossible hour stays") << u"2024-02-03T25:00:00Z"_s << 0 << u"2024-02-03T25:00:00Z"_s << u"2024-02-03T25:00:00Z"_s;
    QTest::newRow("empty text stays empty") << u""_s << 0 << u""_s << u""_s;
    QTest::newRow("day-first text stays") << u"05/03/2024"_s << 0 << u"05/03/2024"_s << u"05/03/2024"_s;
}

void TestNoticeTexts::dates()
{
    QFETCH(QString, text);
    QFETCH(int, zoneOffset);
    QFETCH(QString, card);
    QFETCH(QString, detail);
    // A fixed offset has no daylight saving, and passing it explicitly keeps the expected dates
    // independent of the machine's own zone.
    const QTimeZone zone(zoneOffset);
    QCOMPARE(NoticeDates::cardDate(opt(text), zone), card);
    QCOMPARE(NoticeDates::detailDate(opt(text), zone), detail);
}

void TestNoticeTexts::everyMonthHasItsEnglishName()
{
    const QStringList names{u"January"_s, u"February"_s, u"March"_s,     u"April"_s,   u"May"_s,      u"June"_s,
                            u"July"_s,    u"August"_s,   u"September"_s, u"October"_s, u"November"_s, u"December"_s};
    const QTimeZone utc(0);
    for (int month = 1; month <= 12; ++month) {
        // The month is padded to two digits, so 3 gives 2023-03-15.
        const QString text = u"2023-%1-15"_s.arg(month, 2, 10, QLatin1Char('0'));
        QCOMPARE(NoticeDates::detailDate(text, utc), names.at(month - 1) + u" 15, 2023"_s);
        // The short form is the first three letters of the English name, so September becomes Sep
        // and May stays whole.
        QCOMPARE(NoticeDates::cardDate(text, utc), u"15 "_s + names.at(month - 1).left(3) + u" 2023"_s);
    }
}

void TestNoticeTexts::counts()
{
    QCOMPARE(NoticeTexts::fileCount(1), u"1 file"_s);
    QCOMPARE(NoticeTexts::fileCount(5), u"5 files"_s);
    QCOMPARE(NoticeTexts::noticeCount(0), u"0 notices"_s);
    QCOMPARE(NoticeTexts::noticeCount(1), u"1 notice"_s);
    QCOMPARE(NoticeTexts::noticeCount(2), u"2 notices"_s);
    QCOMPARE(NoticeTexts::totalCount(12), u"12 total"_s);
}

void TestNoticeTexts::priorityLabel_data()
{
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("label");
    QTest::newRow("lower case") << u"high"_s << u"High"_s;
    QTest::newRow("capitals stay") << u"URGENT"_s << u"URGENT"_s;
    // Only the first letter is raised; the rest is not lowered, so mEDIUM gives MEDIUM and not
    // Medium.
    QTest::newRow("rest unchanged") << u"mEDIUM"_s << u"MEDIUM"_s;
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("Korean") << u"긴급"_s << u"긴급"_s;
}

void TestNoticeTexts::priorityLabel()
{
    QFETCH(QString, priority);
    QFETCH(QString, label);
    QCOMPARE(NoticeTexts::priorityLabel(priority), label);
}

void TestNoticeTexts::priorityColour_data()
{
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QColor>("colour");
    // The value is laid out as 0xAARRGGBB. The leading FF makes the colour opaque, and QColor's
    // comparison includes alpha.
    const QColor red = QColor::fromRgba(0xFFF44336);
    const QColor green = QColor::fromRgba(0xFF4CAF50);
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    QTest::newRow("high") << u"high"_s << red;
    QTest::newRow("HIGH") << u"HIGH"_s << red;
    QTest::newRow("Low") << u"Low"_s << green;
    QTest::newRow("medium") << u"medium"_s << orange;
    // Orange is also the result for words that match neither high nor low. Matching ignores case
    // but does not trim, as the padded row shows.
    QTest::newRow("empty") << u""_s << orange;
    QTest::newRow("padded word is another word") << u" high"_s << orange;
}

void TestNoticeTexts::priorityColour()
{
    QFETCH(QString, priority);
    QFETCH(QColor, colour);
    QCOMPARE(NoticeTheme::priorityColor(priority), colour);
}

void TestNoticeTexts::fallbacks()
{
    // With no title key each text has its own fallback. A title that is present but empty, tested
    // below, is used as it stands.
    const NoticeModel bare = NoticeModel::fromJson(json("{}"));
    QCOMPARE(NoticeTexts::cardTitle(bare), u"Untitled"_s);
    QCOMPARE(NoticeTexts::detailTitle(bare), u"Notice"_s);
    QCOMPARE(NoticeTexts::deleteQuestion(bare), u"Remove \"this notice\" permanently?\nThis cannot be undone."_s);
    QVERIFY(!NoticeTexts::hasContent(bare));

    const NoticeModel empty = NoticeModel::fromJson(json(R"({"title":"","content":""})"));
    QCOMPARE(NoticeTexts::cardTitle(empty), u""_s);
    QCOMPARE(NoticeTexts::deleteQuestion(empty), u"Remove \"\" permanently?\nThis cannot be undone."_s);
    QVERIFY(!NoticeTexts::hasContent(empty));
    // Blanks count as content, since the text is not trimmed before the test.
    QVERIFY(NoticeTexts::hasContent(NoticeModel::fromJson(json(R"({"content":"  "})"))));

    const NoticeModel titled = NoticeModel::fromJson(json(R"({"title":"Exam %1 moved"})"));
    // A title may itself contain a placeholder such as %1, and it must come out verbatim. A
    // further arg() call on the already filled text would replace it.
    QCOMPARE(NoticeTexts::deleteQuestion(titled), u"Remove \"Exam %1 moved\" permanently?\nThis cannot be undone."_s);
    // With only a path given, the question names its last segment.
    QCOMPARE(NoticeTexts::removeAttachmentQuestion(NoticeAttachment::fromJson(json(R"({"file_path":"n/plan.pdf"})"))),
             u"Remove \"plan.pdf\" from this notice?"_s);
}

void TestNoticeTexts::tileSubtitle_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("subtitle");
    // Parts are joined by a middle dot, and a missing part takes its separator with it. Here 2048
    // / 1024 gives 2.0 KB, while sizes such as 100 stay in plain bytes.
    QTest::newRow("docx with size") << QByteArray(R"({"file_type":"docx","file_size":2048})") << u"DOCX · 2.0 KB · Tap to open"_s;
    QTest::newRow("pdf") << QByteArray(R"({"file_name":"a.pdf","file_size":100})") << u"PDF · 100 B · Tap to open"_s;
    // The two fields disagree on purpose: video by MIME type wins over audio by file type.
    QTest::newRow("video before audio") << QByteArray(R"({"mime_type":"video/mp4","file_type":"mp3"})") << u"Video · Tap to open"_s;
    QTest::newRow("audio") << QByteArray(R"({"file_type":"wav"})") << u"Audio · Tap to open"_s;
    QTest::newRow("no type, no size") << QByteArray(R"({"file_name":"notes"})") << u"Tap to open"_s;
    QTest::newRow("empty type word") << QByteArray(R"({"file_type":"","file_size":5})") << u"5 B · Tap to open"_s;
}

void TestNoticeTexts::tileSubtitle()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, subtitle);
    QCOMPARE(NoticeTexts::tileSubtitle(NoticeAttachment::fromJson(json(input.constData()))), subtitle);
}

void TestNoticeTexts::kindTables_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("tileIcon");
    QTest::addColumn<QString>("formIcon");
    // The PDF check comes before video, so the conflicting MIME type has no effect.
    QTest::newRow("pdf first") << QByteArray(R"({"file_type":"pdf","mime_type":"video/mp4"})") << u"pdf"_s << u"pdf"_s;
    QTest::newRow("video") << QByteArray(R"({"file_type":"mov"})") << u"video"_s << u"video"_s;
    QTest::newRow("audio") << QByteArray(R"({"mime_type":"audio/ogg"})") << u"audio"_s << u"audio"_s;
    // The type word is matched without regard to case. Tiles have icons for documents, tables and
    // text, where the form falls back to the generic file.
    QTest::newRow("word document by type") << QByteArray(R"({"file_type":"DOC"})") << u"document"_s << u"file"_s;
    QTest::newRow("spreadsheet by type") << QByteArray(R"({"file_type":"xlsx"})") << u"table"_s << u"file"_s;
    QTest::newRow("text by type") << QByteArray(R"({"file_type":"txt"})") << u"article"_s << u"file"_s;
    // A .docx extension in the name does not select the document icon; that needs file_type.
    QTest::newRow("document by name only is generic") << QByteArray(R"({"file_name":"a.docx"})") << u"file"_s << u"file"_s;
    // Images are the reverse case: the form has an icon for them and the tile uses the generic
    // one.
    QTest::newRow("image") << QByteArray(R"({"file_type":"png"})") << u"file"_s << u"gallery"_s;
}

void TestNoticeTexts::kindTables()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, tileIcon);
    QFETCH(QString, formIcon);
    const NoticeAttachment file = NoticeAttachment::fromJson(json(input.constData()));
    QCOMPARE(NoticeTheme::tileIcon(file), tileIcon);
    QCOMPARE(NoticeTheme::formIcon(file), formIcon);
}

// A class with Q_OBJECT defined in a source file needs its moc output included in that same file,
// after the class definition.
OVIK_TEST_GUILESS_MAIN(TestNoticeTexts)
#include "tst_notice_texts.moc"
