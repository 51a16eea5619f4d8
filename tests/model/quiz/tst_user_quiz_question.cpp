#include "data/app_exception.h"
#include "model/quiz/quiz_load_status.h"
#include "model/quiz/user_quiz_question.h"
#include "test_main.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QStringList flags(const WordFormatting &formatting)
{
    // Each style as "b", "i", "u" letters in that order; "-" for a plain word.
    QStringList list;
    for (const Json &style : formatting) {
        QString f;
        for (const char *key : {"bold", "italic", "underline"}) {
            const auto it = style.find(key);
            if (it != style.end() && it->is_boolean() && it->get<bool>())
                f += QLatin1Char(key[0]);
        }
        list.append(f.isEmpty() ? QStringLiteral("-") : f);
    }
    return list;
}

} // namespace

class TestUserQuizQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsOfAnEmptyElement();
    void choiceLayouts_data();
    void choiceLayouts();
    void questionType_data();
    void questionType();
    void identifier_data();
    void identifier();
    void wrongTypesFailTheRecord_data();
    void wrongTypesFailTheRecord();
    void wordFormatting_data();
    void wordFormatting();
    void correctLetterIsKeptAsGiven();
    void statusText();
};

void TestUserQuizQuestion::defaultsOfAnEmptyElement()
{
    const UserQuizQuestion q = UserQuizQuestion::fromJson(json("{}"));
    QCOMPARE(q.id, qint64(0));
    QCOMPARE(q.question, QString());
    QCOMPARE(q.optionalText, QString());
    QCOMPARE(q.questionFile, QString());
    QCOMPARE(q.questionType, QStringLiteral("Reading"));
    QCOMPARE(q.correctAnswer, QStringLiteral("A"));
    QCOMPARE(q.choices().keys(), strings({"A", "B", "C", "D"}));
    QCOMPARE(q.choices().values(), strings({"", "", "", ""}));
    QVERIFY(q.questionWordFormatting.isEmpty());
    QVERIFY(q.optionalWordFormatting.isEmpty());

    const UserQuizQuestion nulls = UserQuizQuestion::fromJson(
        json(R"({"id": null, "question": null, "question_type": null, "correct_answer": null, "choice_A_text": null})"));
    QCOMPARE(nulls.id, qint64(0));
    QCOMPARE(nulls.questionType, QStringLiteral("Reading"));
    QCOMPARE(nulls.correctAnswer, QStringLiteral("A"));
}

void TestUserQuizQuestion::choiceLayouts_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("flat keys") << uR"({"choice_A_text": "one", "choice_B_text": "two", "choice_D_file": "d.mp3"})"_s
                               << strings({"one", "two", "", ""}) << strings({"", "", "", "d.mp3"});
    QTest::newRow("nested object wins over its flat keys, others stay flat")
        << uR"({"choice_A": {"text": "nested", "file": "a.png"}, "choice_A_text": "flat", "choice_B_text": "bee"})"_s
        << strings({"nested", "bee", "", ""}) << strings({"a.png", "", "", ""});
    QTest::newRow("nested object without text gives an empty text")
        << uR"({"choice_C": {"file": "c.wav"}, "choice_C_text": "ignored"})"_s << strings({"", "", "", ""})
        << strings({"", "", "c.wav", ""});
    QTest::newRow("a text under the choice key is not the nested form")
        << uR"({"choice_A": "loose", "choice_A_text": "flat"})"_s << strings({"flat", "", "", ""})
        << strings({"", "", "", ""});
}

void TestUserQuizQuestion::choiceLayouts()
{
    QFETCH(QString, element);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, files);
    const UserQuizQuestion q = UserQuizQuestion::fromJson(json(element.toUtf8().constData()));
    QCOMPARE(q.choices().values(), texts);
    QCOMPARE(q.choiceFiles().values(), files);
    for (const WordFormatting &formatting : q.choiceWordFormattings())
        QVERIFY(formatting.isEmpty());
    QCOMPARE(q.questionType, QStringLiteral("Reading"));
}

void TestUserQuizQuestion::questionType_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capitals with a trailing space") << uR"("LISTENING ")"_s << u"Listening"_s;
    QTest::newRow("lower case") << uR"("reading")"_s << u"Reading"_s;
    QTest::newRow("spaces only") << uR"("   ")"_s << u"Reading"_s;
    QTest::newRow("empty") << uR"("")"_s << u"Reading"_s;
    QTest::newRow("a number as text") << u"3"_s << u"3"_s;
    QTest::newRow("two words keep the second in lower case") << uR"("GRAMMAR Part")"_s << u"Grammar part"_s;
}

void TestUserQuizQuestion::questionType()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Json element = json((QStringLiteral(R"({"question_type": )") + value + QLatin1Char('}')).toUtf8().constData());
    QCOMPARE(UserQuizQuestion::fromJson(element).questionType, expected);
}

void TestUserQuizQuestion::identifier_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << u"7"_s << qint64(7);
    QTest::newRow("fraction truncated") << u"12.9"_s << qint64(12);
    QTest::newRow("negative fraction truncated towards zero") << u"-3.7"_s << qint64(-3);
}

void TestUserQuizQuestion::identifier()
{
    QFETCH(QString, value);
    QFETCH(qint64, expected);
    const Json element = json((QStringLiteral(R"({"id": )") + value + QLatin1Char('}')).toUtf8().constData());
    QCOMPARE(UserQuizQuestion::fromJson(element).id, expected);
}

void TestUserQuizQuestion::wrongTypesFailTheRecord_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("id as text") << uR"({"id": "12"})"_s;
    QTest::newRow("question as number") << uR"({"question": 5})"_s;
    QTest::newRow("passage as list") << uR"({"optional_text": []})"_s;
    QTest::newRow("question file as object") << uR"({"question_file": {}})"_s;
    QTest::newRow("correct answer as number") << uR"({"correct_answer": 1})"_s;
    QTest::newRow("flat choice text as boolean") << uR"({"choice_B_text": true})"_s;
    QTest::newRow("nested choice file as number") << uR"({"choice_D": {"file": 9}})"_s;
    QTest::newRow("null inside a formatting list") << uR"({"question_word_formatting": [{"bold": true}, null]})"_s;
    QTest::newRow("text inside a choice's formatting list") << uR"({"choice_A": {"word_formatting": ["bold"]}})"_s;
    QTest::newRow("element is not an object") << uR"([1, 2])"_s;
}

void TestUserQuizQuestion::wrongTypesFailTheRecord()
{
    QFETCH(QString, element);
    QVERIFY_THROWS_EXCEPTION(FormatError, UserQuizQuestion::fromJson(json(element.toUtf8().constData())));
}

void TestUserQuizQuestion::wordFormatting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    const QString threeWords = uR"([{"bold": true}, {}, {"italic": true, "underline": true}])"_s;
    QTest::newRow("array of objects") << threeWords << strings({"b", "-", "iu"});
    QTest::newRow("the same array as JSON text")
        << QString::fromStdString(Json(threeWords.toStdString()).dump()) << strings({"b", "-", "iu"});
    QTest::newRow("text that is not JSON") << uR"("bold please")"_s << QStringList{};
    QTest::newRow("JSON text of an object") << uR"("{\"bold\": true}")"_s << QStringList{};
    QTest::newRow("JSON text of a list holding a number") << uR"("[{\"bold\": true}, 3]")"_s << QStringList{};
    QTest::newRow("editor's range form yields nothing") << uR"({"bold": [{"start": 0, "end": 4}]})"_s << QStringList{};
    QTest::newRow("empty text") << uR"("")"_s << QStringList{};
    QTest::newRow("number") << u"4"_s << QStringList{};
    QTest::newRow("text true is not a style") << uR"([{"bold": "true"}, {"bold": 1}])"_s << strings({"-", "-"});
}

void TestUserQuizQuestion::wordFormatting()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const QString element = QStringLiteral(R"({"question_word_formatting": %1, "optional_word_formatting": %1,
        "choice_A_word_formatting": %1, "choice_B": {"word_formatting": %1}})")
                                .arg(value);
    const UserQuizQuestion q = UserQuizQuestion::fromJson(json(element.toUtf8().constData()));
    QCOMPARE(flags(q.questionWordFormatting), expected);
    QCOMPARE(flags(q.optionalWordFormatting), expected);
    QCOMPARE(flags(q.choiceWordFormattings().value(u"A"_s)), expected);
    QCOMPARE(flags(q.choiceWordFormattings().value(u"B"_s)), expected);
    QVERIFY(q.choiceWordFormattings().value(u"C"_s).isEmpty());
}

void TestUserQuizQuestion::correctLetterIsKeptAsGiven()
{
    QCOMPARE(UserQuizQuestion::fromJson(json(R"({"correct_answer": " b "})")).correctAnswer, QStringLiteral(" b "));
}

void TestUserQuizQuestion::statusText()
{
    QCOMPARE(quizLoadStatusText(QuizLoadStatus::idle), QStringLiteral("QuizLoadStatus.idle"));
    QCOMPARE(quizLoadStatusText(QuizLoadStatus::downloadingMedia), QStringLiteral("QuizLoadStatus.downloadingMedia"));
    QCOMPARE(quizLoadStatusName(QuizLoadStatus::error), QStringLiteral("error"));
}

OVIK_TEST_GUILESS_MAIN(TestUserQuizQuestion)
#include "tst_user_quiz_question.moc"
