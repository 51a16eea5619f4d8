/*
 * Pins down how the records of the question editor read, write and change their data: questions
 * from JSON, formatting ranges, answer choices and trimmed text. Question formatting travels as
 * JSON text inside the question and becomes ranges only when parsed. Questions reject wrongly
 * typed fields with FormatError, while range text that cannot be read gives empty ranges. Most
 * cases are table rows, each fed to the test function of the same name. No state is shared between
 * tests apart from the constant sample question.
 */
#include "data/app_exception.h"
#include "model/authoring/editor_text.h"
#include "model/authoring/quiz_choice_input.h"
#include "model/authoring/quiz_question_model.h"
#include "model/authoring/text_range.h"
#include "model/authoring/word_formatting_ranges.h"
#include "test_main.h"
#include "test_support.h"

// QCOMPARE of a JSON value with text weighs every overload, the qfloat16 one too: it must be complete.
#include <QtCore/qfloat16.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Ranges = WordFormattingRanges::Ranges;

// The choices differ on purpose: A and D have only text, C only a file, B both. One formatting
// field is an object and the other null, so present and absent values are both covered.
const char *kQuestion = R"({"id":12,"quiz_set_id":3,"question":"Read the sign.","optional_text":"공장에서 일합니다.",
    "question_file":"media/sign.png","question_type":"Reading",
    "choice_A":{"text":"금연","file":null},"choice_B":{"text":"출구","file":"media/b.mp3"},
    "choice_C":{"text":null,"file":"media/c.png"},"choice_D":{"text":"식당","file":null},
    "correct_answer":"B","question_word_formatting":{"bold":[{"start":0,"end":4}]},
    "optional_word_formatting":null,"created_at":"2026-01-02 10:00:00","updated_at":"2026-01-03 11:00:00"})";

// Works on a copy, so one base can serve many rows. A key that does not exist yet is added.
Json with(const Json &base, const char *key, const Json &value)
{
    Json object = base;
    object[key] = value;
    return object;
}

// The marker keeps a missing value apart from an empty string, which a plain default would merge.
QString text(const std::optional<QString> &value)
{
    return value.value_or(u"<none>"_s);
}

} // namespace

// Lets the list type be used as a column of test data and fetched by QFETCH.
Q_DECLARE_METATYPE(Ranges)

class TestAuthoringRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionReadsItsFields();
    // Qt Test calls the function ending in _data first, then runs its partner once for each row.
    void questionValues_data();
    void questionValues();
    void questionRejects_data();
    void questionRejects();
    void questionToJsonKeepsItsKeyOrder();

    void rangesToJson_data();
    void rangesToJson();
    void rangesFromJson_data();
    void rangesFromJson();
    void toggling();
    void offsetsAndRangeBasics();
    void shiftedInto_data();
    void shiftedInto();

    void choiceInput();
    void choiceClearDeletesOnlyItsOwnCopy();
    void editorTextTrimsItsWhiteSpaceSet();
};

void TestAuthoringRecords::questionReadsItsFields()
{
    const QuizQuestionModel q = QuizQuestionModel::fromJson(json(kQuestion));
    QCOMPARE(q.id, 12);
    QCOMPARE(text(q.question), u"Read the sign."_s);
    QCOMPARE(text(q.correctAnswer), u"B"_s);
    QCOMPARE(text(q.choiceAText), u"금연"_s);
    QCOMPARE(text(q.choiceAFilePath), u"<none>"_s);
    QCOMPARE(text(q.choiceBFilePath), u"media/b.mp3"_s);
    QCOMPARE(text(q.choiceCText), u"<none>"_s);
    QCOMPARE(text(q.choiceCFilePath), u"media/c.png"_s);
    QCOMPARE(text(q.questionType), u"Reading"_s);
    QCOMPARE(text(q.questionFilePath), u"media/sign.png"_s);
    // The received object is held as compact JSON text; parsedQuestionFormatting() below turns it
    // into ranges.
    QCOMPARE(text(q.questionWordFormatting), uR"({"bold":[{"start":0,"end":4}]})"_s);
    QCOMPARE(text(q.optionalWordFormatting), u"<none>"_s);
    QCOMPARE(text(q.optionalText), u"공장에서 일합니다."_s);
    QCOMPARE(text(q.updatedAt), u"2026-01-03 11:00:00"_s);
    QCOMPARE(q.parsedQuestionFormatting().bold(), (Ranges{{0, 4}}));
    // Null formatting parses to empty ranges and raises no error.
    QVERIFY(q.parsedOptionalFormatting().isEmpty());
}

// One key changed at a time; the column names the field that is read back.
void TestAuthoringRecords::questionValues_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("real id truncated") << "id"_ba << "12.7"_ba << u"id"_s << u"12"_s;
    QTest::newRow("null choice") << "choice_B"_ba << "null"_ba << u"choiceB"_s << u"<none>|<none>"_s;
    // A choice that is not an object counts as having neither text nor file. Wrong types inside a
    // choice object are rejected instead, see questionRejects_data().
    QTest::newRow("text choice") << "choice_B"_ba << R"("출구")"_ba << u"choiceB"_s << u"<none>|<none>"_s;
    // The flat key is added beside the nested choice_B, whose values must still win. toJson()
    // writes flat keys, so its output is not in the form read here.
    QTest::newRow("flat choice keys are not read") << "choice_B_text"_ba << R"("flat")"_ba << u"choiceB"_s
                                                   << u"출구|media/b.mp3"_s;
    QTest::newRow("null question_file falls back to its path")
        << "question_file"_ba << "null"_ba << u"questionFile"_s << u"media/fallback.png"_s;
    // An empty string is a value and is kept; of these two rows only the null one uses the
    // fallback path.
    QTest::newRow("empty question_file wins") << "question_file"_ba << R"("")"_ba << u"questionFile"_s << u""_s;
    QTest::newRow("empty formatting object") << "question_word_formatting"_ba << "{}"_ba << u"formatting"_s
                                             << u"<none>"_s;
    QTest::newRow("formatting as a list") << "question_word_formatting"_ba << R"([{"bold":true}])"_ba
                                          << u"formatting"_s << u"<none>"_s;
    // Formatting that arrives as a JSON string is not unpacked, although toJson() writes it that
    // way.
    QTest::newRow("formatting as JSON text") << "question_word_formatting"_ba
                                             << R"("{\"bold\":[{\"start\":0,\"end\":5}]}")"_ba << u"formatting"_s
                                             << u"<none>"_s;
    // Italic stays ahead of bold because the received text is kept in its order.
    // WordFormattingRanges would write bold first.
    QTest::newRow("formatting kept in its received order")
        << "question_word_formatting"_ba << R"({"italic":[{"start":6,"end":11}],"bold":[{"start":0,"end":5}]})"_ba
        << u"formatting"_s << uR"({"italic":[{"start":6,"end":11}],"bold":[{"start":0,"end":5}]})"_s;
}

void TestAuthoringRecords::questionValues()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    Json input = with(json(kQuestion), key.constData(), json(value.constData()));
    // Present for both question_file rows, so the empty one proves that it wins over an available
    // fallback.
    if (key == "question_file")
        input["question_file_path"] = "media/fallback.png";
    const QuizQuestionModel q = QuizQuestionModel::fromJson(input);
    QString actual;
    if (field == u"id")
        actual = QString::number(q.id);
    else if (field == u"choiceB")
        actual = text(q.choiceBText) + u'|' + text(q.choiceBFilePath);
    else if (field == u"questionFile")
        actual = q.questionFilePath.value_or(u"<none>"_s);
    else
        actual = text(q.questionWordFormatting);
    // Any field name without a branch of its own above is read as the question formatting.
    QCOMPARE(actual, expected);
}

void TestAuthoringRecords::questionRejects_data()
{
    QTest::addColumn<QByteArray>("input");
    const Json base = json(kQuestion);
    Json noId = base;
    // A missing id and a null id are separate rows, since a reader may handle the two differently;
    // both must fail.
    noId.erase("id");
    QTest::newRow("no id") << QByteArray::fromStdString(noId.dump());
    QTest::newRow("null id") << QByteArray::fromStdString(with(base, "id", nullptr).dump());
    QTest::newRow("text id") << QByteArray::fromStdString(with(base, "id", "12").dump());
    QTest::newRow("numeric question") << QByteArray::fromStdString(with(base, "question", 5).dump());
    // The choice is an object here, so its members are checked for type; 3 is not converted to
    // "3".
    QTest::newRow("numeric choice text")
        << QByteArray::fromStdString(with(base, "choice_B", json(R"({"text":3})")).dump());
    QTest::newRow("list as a choice file")
        << QByteArray::fromStdString(with(base, "choice_A", json(R"({"file":[]})")).dump());
    QTest::newRow("boolean type") << QByteArray::fromStdString(with(base, "question_type", true).dump());
    QTest::newRow("numeric date") << QByteArray::fromStdString(with(base, "updated_at", 20260103).dump());
    QTest::newRow("not an object") << "[1,2]"_ba;
}

void TestAuthoringRecords::questionRejects()
{
    QFETCH(QByteArray, input);
    // Every row is well-formed JSON, so the exception has to come from reading the question and
    // not from a syntax error.
    QVERIFY_THROWS_EXCEPTION(FormatError, (void)QuizQuestionModel::fromJson(json(input.constData())));
}

void TestAuthoringRecords::questionToJsonKeepsItsKeyOrder()
{
    const Json out = QuizQuestionModel::fromJson(json(kQuestion)).toJson();
    QStringList keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    // The order is not alphabetical, so the JSON type has to keep keys as they were inserted. All
    // choice texts come before all choice files.
    QCOMPARE(keys, (QStringList{u"id"_s, u"question"_s, u"correct_answer"_s, u"choice_A_text"_s, u"choice_B_text"_s,
                                u"choice_C_text"_s, u"choice_D_text"_s, u"choice_A_file_path"_s,
                                u"choice_B_file_path"_s, u"choice_C_file_path"_s, u"choice_D_file_path"_s,
                                u"question_type"_s, u"question_file_path"_s, u"question_word_formatting"_s,
                                u"optional_text"_s, u"optional_word_formatting"_s, u"created_at"_s, u"updated_at"_s}));
    // A missing value is written as null; its key is not left out.
    QVERIFY(out["choice_C_text"].is_null());
    QCOMPARE(out["choice_B_file_path"], "media/b.mp3");
    // Written as a string holding JSON, not as a nested object.
    QCOMPARE(out["question_word_formatting"], R"({"bold":[{"start":0,"end":4}]})");
}

void TestAuthoringRecords::rangesToJson_data()
{
    QTest::addColumn<Ranges>("bold");
    QTest::addColumn<Ranges>("underline");
    QTest::addColumn<Ranges>("italic");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("empty gives none") << Ranges{} << Ranges{} << Ranges{} << QString();
    // Kinds without ranges get no key at all.
    QTest::newRow("only italic") << Ranges{} << Ranges{} << Ranges{{6, 11}} << uR"({"italic":[{"start":6,"end":11}]})"_s;
    // Bold, underline, italic is the fixed order of the keys. Within a kind nothing is sorted: 3
    // to 4 stays ahead of 0 to 2.
    QTest::newRow("fixed key order, list order kept")
        << Ranges{{3, 4}, {0, 2}} << Ranges{{1, 2}} << Ranges{{6, 11}}
        << uR"({"bold":[{"start":3,"end":4},{"start":0,"end":2}],"underline":[{"start":1,"end":2}],"italic":[{"start":6,"end":11}]})"_s;
}

void TestAuthoringRecords::rangesToJson()
{
    QFETCH(Ranges, bold);
    QFETCH(Ranges, underline);
    QFETCH(Ranges, italic);
    QFETCH(QString, expected);
    // The constructor takes bold, italic, underline, which differs from the column order and from
    // the order written. All three have the same type, so the compiler would not notice a swap.
    const std::optional<QString> out = WordFormattingRanges(bold, italic, underline).toJsonString();
    QCOMPARE(out.value_or(QString()), expected);
    // Tells no text apart from empty text, which the comparison above treats as equal.
    QCOMPARE(out.has_value(), !expected.isEmpty());
    // What is written reads back as the same ranges.
    if (out)
        QCOMPARE(WordFormattingRanges::fromJsonString(out), WordFormattingRanges(bold, italic, underline));
}

void TestAuthoringRecords::rangesFromJson_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Ranges>("bold");
    QTest::addColumn<Ranges>("italic");
    QTest::newRow("none") << QString() << Ranges{} << Ranges{};
    // The 7 is dropped alone; the valid range beside it and the italic list survive.
    QTest::newRow("element that is not an object is skipped")
        << uR"({"bold":[{"start":0,"end":5},7],"italic":[{"start":1,"end":2}]})"_s << Ranges{{0, 5}} << Ranges{{1, 2}};
    // A broken bound is treated more strictly than a stray element: one range without an end
    // empties the italic list too.
    QTest::newRow("a range without end discards everything")
        << uR"({"bold":[{"start":0}],"italic":[{"start":1,"end":2}]})"_s << Ranges{} << Ranges{};
    QTest::newRow("a text bound discards everything")
        << uR"({"bold":[{"start":"0","end":5}],"italic":[{"start":1,"end":2}]})"_s << Ranges{} << Ranges{};
    // Only the kind with the wrong shape is lost, here bold; italic is still read.
    QTest::newRow("a kind that is not a list is empty")
        << uR"({"bold":{"start":0,"end":5},"italic":[{"start":1,"end":2}]})"_s << Ranges{} << Ranges{{1, 2}};
    // Fractions are cut off, not rounded: 1.9 becomes 1 and 5.2 becomes 5.
    QTest::newRow("real bounds truncated") << uR"({"bold":[{"start":1.9,"end":5.2}]})"_s << Ranges{{1, 5}} << Ranges{};
    // 1e12 is far above 2147483647, the largest 32-bit int, and counts as unreadable instead of
    // being wrapped or clamped.
    QTest::newRow("bound beyond int discards everything")
        << uR"({"bold":[{"start":0,"end":1e12}],"italic":[{"start":1,"end":2}]})"_s << Ranges{} << Ranges{};
    QTest::newRow("a JSON array") << uR"([{"start":0,"end":5}])"_s << Ranges{} << Ranges{};
    QTest::newRow("not JSON") << u"bold 0-5"_s << Ranges{} << Ranges{};
}

void TestAuthoringRecords::rangesFromJson()
{
    QFETCH(QString, input);
    QFETCH(Ranges, bold);
    QFETCH(Ranges, italic);
    const WordFormattingRanges ranges =
        WordFormattingRanges::fromJsonString(input.isNull() ? std::nullopt : std::optional<QString>(input));
    QCOMPARE(ranges.bold(), bold);
    QCOMPARE(ranges.italic(), italic);
    QVERIFY(ranges.underline().isEmpty());
}

void TestAuthoringRecords::toggling()
{
    const WordFormattingRanges twice(Ranges{{0, 5}, {0, 5}}, {}, {});
    // Every identical range goes; the receiver stays as it was.
    QVERIFY(twice.toggleBold({0, 5}).bold().isEmpty());
    // Toggling returns a new object; code that ignores the result changes nothing.
    QCOMPARE(twice.bold().size(), 2);
    // A range with other bounds is added beside the one it overlaps.
    QCOMPARE(WordFormattingRanges(Ranges{{0, 5}}, {}, {}).toggleBold({0, 6}).bold(), (Ranges{{0, 5}, {0, 6}}));
    // Each kind on its own; toggling twice restores the lists.
    const WordFormattingRanges mixed = WordFormattingRanges().toggleBold({0, 5}).toggleUnderline({0, 5}).toggleItalic({6, 9});
    QCOMPARE(mixed.bold(), (Ranges{{0, 5}}));
    QCOMPARE(mixed.underline(), (Ranges{{0, 5}}));
    QCOMPARE(mixed.italic(), (Ranges{{6, 9}}));
    // The first call removes the range and the second adds it back. With one range in the list,
    // its position cannot differ afterwards.
    QCOMPARE(mixed.toggleUnderline({0, 5}).toggleUnderline({0, 5}), mixed);
    QVERIFY(mixed.toggleBold({0, 5}).toggleUnderline({0, 5}).toggleItalic({6, 9}).isEmpty());
}

void TestAuthoringRecords::offsetsAndRangeBasics()
{
    // Arguments are bold, italic, underline, so italic is 2 to 3 and underline 4 to 8.
    const WordFormattingRanges ranges(Ranges{{0, 5}}, Ranges{{2, 3}}, Ranges{{4, 8}});
    QVERIFY(ranges.isBoldAt(0));
    QVERIFY(ranges.isBoldAt(4));
    // The end is exclusive: 0 to 5 covers offsets 0 to 4. In the same way 2 to 3 covers offset 2
    // alone.
    QVERIFY(!ranges.isBoldAt(5));
    QVERIFY(ranges.isItalicAt(2));
    QVERIFY(!ranges.isItalicAt(3));
    QVERIFY(ranges.isUnderlineAt(7));
    QVERIFY(!ranges.isUnderlineAt(8));

    QCOMPARE((TextRange{0, 5}), (TextRange{0, 5}));
    QVERIFY((TextRange{0, 5}) != (TextRange{0, 6}));
    // Equal ranges must hash alike, or lookups in a QSet or QHash would miss them.
    QCOMPARE(qHash(TextRange{3, 9}), qHash(TextRange{3, 9}));
    QCOMPARE(QString::fromStdString(TextRange{2, 7}.toJson().dump()), uR"({"start":2,"end":7})"_s);
    QCOMPARE(TextRange::fromJson(json(R"({"start":1.9,"end":4})")), (TextRange{1, 4}));
    // A single range throws on a missing bound, whereas fromJsonString() answers the same input
    // with empty ranges.
    QVERIFY_THROWS_EXCEPTION(FormatError, (void)TextRange::fromJson(json(R"({"start":1})")));
    QVERIFY_THROWS_EXCEPTION(FormatError, (void)TextRange::fromJson(json(R"({"start":"1","end":2})")));
}

void TestAuthoringRecords::shiftedInto_data()
{
    // The shift is the number of characters removed in front, the length that of the text left
    // over. Both bounds move down by the shift, are held within 0 and the length, and a range that
    // ends up empty is dropped.
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("length");
    QTest::addColumn<Ranges>("input");
    QTest::addColumn<Ranges>("expected");
    QTest::newRow("untouched text") << 0 << 11 << Ranges{{0, 5}, {6, 11}} << Ranges{{0, 5}, {6, 11}};
    QTest::newRow("leading spaces move every range") << 2 << 11 << Ranges{{2, 7}, {8, 13}} << Ranges{{0, 5}, {6, 11}};
    // 0 to 9 becomes -2 to 7 after the shift, then 0 to 5 within the length.
    QTest::newRow("a range over trimmed spaces is cut") << 2 << 5 << Ranges{{0, 9}} << Ranges{{0, 5}};
    // 0 to 2 becomes -2 to 0 and is cut to nothing at the front; 7 to 9 becomes 5 to 7 and is cut
    // to nothing at the end.
    QTest::newRow("a range only over spaces goes") << 2 << 5 << Ranges{{0, 2}, {7, 9}} << Ranges{};
    // Subtracting 3 from -2147483647 goes below the smallest 32-bit int, so plain int arithmetic
    // would overflow before the bounds are cut.
    QTest::newRow("far offsets do not overflow") << 3 << 5 << Ranges{{-2147483647, 2147483647}} << Ranges{{0, 5}};
}

void TestAuthoringRecords::shiftedInto()
{
    QFETCH(int, shift);
    QFETCH(int, length);
    QFETCH(Ranges, input);
    QFETCH(Ranges, expected);
    // The same list goes in as all three kinds, so a kind left unshifted or treated differently
    // shows up.
    const WordFormattingRanges out = WordFormattingRanges(input, input, input).shiftedInto(shift, length);
    QCOMPARE(out.bold(), expected);
    QCOMPARE(out.italic(), expected);
    QCOMPARE(out.underline(), expected);
}

void TestAuthoringRecords::choiceInput()
{
    QuizChoiceInput choice;
    QVERIFY(!choice.hasText());
    QVERIFY(!choice.hasFile());
    QVERIFY(!choice.hasExistingFile());
    choice.text = u"   "_s;
    // Text made only of spaces counts as none, yet the spaces around real text are kept, as the
    // later checks show.
    QVERIFY(!choice.hasText());
    choice.text = u" 가 "_s;
    QVERIFY(choice.hasText());
    // A stored file alone is not a new attachment.
    choice.existingPath = u"media/a.mp3"_s;
    choice.fileName = u"a.mp3"_s;
    choice.mimeType = u"audio/mp3"_s;
    QVERIFY(choice.hasExistingFile());
    // Name and type are set but no bytes, so they describe the stored file and do not count as an
    // attachment.
    QVERIFY(!choice.hasFile());
    choice.setFile("ID3"_ba, u"audio/mpeg"_s, u"b.mp3"_s, std::nullopt);
    QVERIFY(choice.hasFile());
    // Picking a new file does not forget the stored one; both are known until clearFile() drops
    // them together.
    QCOMPARE(text(choice.existingPath), u"media/a.mp3"_s);
    // The picked file replaces the stored file's type and name; the text stays as typed.
    QCOMPARE(text(choice.mimeType), u"audio/mpeg"_s);
    QCOMPARE(text(choice.fileName), u"b.mp3"_s);
    QCOMPARE(text(choice.text), u" 가 "_s);
    choice.clearFile();
    QVERIFY(!choice.hasFile());
    QVERIFY(!choice.hasExistingFile());
    QCOMPARE(text(choice.text), u" 가 "_s);
    // Goes further than clearFile() by removing the text as well.
    choice.clear();
    QVERIFY(!choice.text);
}

void TestAuthoringRecords::choiceClearDeletesOnlyItsOwnCopy()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"choice_A_1.jpg"_s);
    const QString picked = dir.filePath(u"picked.mp3"_s);
    // Both files must really exist first, or the checks for deletion and survival would prove
    // nothing.
    for (const QString &path : {copy, picked}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QuizChoiceInput choice;
    // The last argument hands over the path of a copy that the choice owns and deletes when
    // cleared. Passing nullopt, as for audio below, means there is nothing to delete.
    choice.setFile("jpeg"_ba, u"image/jpeg"_s, u"choice_A_1.jpg"_s, copy);
    choice.clearFile();
    QVERIFY(!QFile::exists(copy));
    // Audio keeps no copy of its own: clearing it leaves the administrator's file alone.
    choice.setFile("ID3"_ba, u"audio/mpeg"_s, u"picked.mp3"_s, std::nullopt);
    choice.clear();
    QVERIFY(QFile::exists(picked));
    // A copy already gone is no failure.
    choice.setFile("jpeg"_ba, u"image/jpeg"_s, u"gone.jpg"_s, dir.filePath(u"gone.jpg"_s));
    choice.clear();
    // The bytes are dropped even though there was no file on disk to remove.
    QVERIFY(!choice.bytes);
}

void TestAuthoringRecords::editorTextTrimsItsWhiteSpaceSet()
{
    // Twelve characters, beyond plain ASCII space: control characters, the no-break space, the
    // byte order mark, line and paragraph separators, and wide spaces.
    const QString spaces = u"\t\n\v\f\r \u00A0\uFEFF\u2028\u2029\u3000\u2003"_s;
    const EditorText::Trimmed trimmed = EditorText::trim(spaces + u"Hello, world"_s + spaces);
    QCOMPARE(trimmed.text, u"Hello, world"_s);
    // Counts only what was removed in front, 12 here and not 24. This is the kind of number
    // shiftedInto() needs to move ranges; the space inside "Hello, world" stays.
    QCOMPARE(trimmed.leading, int(spaces.size()));
    QVERIFY(EditorText::isBlank(spaces));
    // A null string is blank too, so callers need no separate check.
    QVERIFY(EditorText::isBlank(QString()));
    QVERIFY(!EditorText::isBlank(u"\u200B"_s)); // a zero-width space is no space separator
}

OVIK_TEST_GUILESS_MAIN(TestAuthoringRecords)
#include "tst_authoring_records.moc"
