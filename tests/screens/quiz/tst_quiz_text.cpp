/*
 * Checks the rich text built from a quiz text, a list of per-word styles and a plain prefix.
 * Instead of comparing HTML strings, the tests load the result into a QTextDocument and compare
 * what a reader would see, so the exact tags are free to change. Each data row gives the input and
 * the expected stretches of uniform style.
 */
#include "screens/quiz/quiz_text.h"
#include "test_main.h"
#include "test_support.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace Qt::StringLiterals;

namespace {

// What a reader sees of rich text: the plain text, and each stretch of one style as
// "text|biu" (letters for bold, italic, underline present).
struct Rendered
{
    QString plain;
    QStringList pieces;
};

// Walks the blocks of the parsed document and the fragments in each. Neighbouring characters of
// equal format form one fragment, so plain words and the spaces between them come out as a single
// piece such as " bold</b> & <i>|".
Rendered render(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    Rendered rendered{document.toPlainText(), {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString style;
            // Fonts heavier than bold count as bold too.
            if (format.fontWeight() >= QFont::Bold)
                style += u'b';
            if (format.fontItalic())
                style += u'i';
            if (format.fontUnderline())
                style += u'u';
            rendered.pieces.append(fragment.text() + u'|' + style);
        }
    }
    return rendered;
}

// Turns a JSON array into the style list, one entry for each word position; an empty object leaves
// its word plain.
WordFormatting formatting(const char *text)
{
    WordFormatting list;
    for (const Json &style : json(text))
        list.append(style);
    return list;
}

} // namespace

class TestQuizText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void styledWords_data();
    void styledWords();
    void emptyTextShowsNothing();
};

void TestQuizText::styledWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("prefix plain, words styled one by one")
        << u"What is this?"_s << uR"([{"bold": true}, {}, {"italic": true}])"_s << u"5. "_s
        << QStringList{u"5. |"_s, u"What|b"_s, u" is |"_s, u"this?|i"_s};
    QTest::newRow("no list shows the whole text plain")
        << u"All plain here"_s << u"[]"_s << QString() << QStringList{u"All plain here|"_s};
    // Neither the string "true" nor the number 1 is a JSON boolean, so both are ignored, and the
    // third word has no entry at all.
    QTest::newRow("words beyond the list and non-boolean values stay plain")
        << u"one two three"_s << uR"([{"bold": "true"}, {"underline": 1}])"_s << QString()
        << QStringList{u"one two three|"_s};
    // Splitting at each single space gives "a", "" and "b". The bold entry falls on the empty word
    // and shows nothing, so "b" takes the third entry and is underlined.
    QTest::newRow("double space makes an empty word that takes a style slot")
        << u"a  b"_s << uR"([{}, {"bold": true}, {"underline": true}])"_s << QString()
        << QStringList{u"a  |"_s, u"b|u"_s};
    QTest::newRow("all three styles on one word")
        << u"x y"_s << uR"([{"bold": true, "italic": true, "underline": true}])"_s << QString()
        << QStringList{u"x|biu"_s, u" y|"_s};
    // Words are cut from the text as typed, so "<b>not" is the first word and takes the italic
    // style, angle brackets included.
    QTest::newRow("markup in the text is shown as typed")
        << u"<b>not bold</b> & <i>"_s << uR"([{"italic": true}])"_s << QString()
        << QStringList{u"<b>not|i"_s, u" bold</b> & <i>|"_s};
    QTest::newRow("markup without a list too")
        << u"1 < 2 &amp; <br/>"_s << u"[]"_s << QString() << QStringList{u"1 < 2 &amp; <br/>|"_s};
    QTest::newRow("markup in the prefix is escaped")
        << u"word"_s << u"[]"_s << u"<u>9</u>. "_s << QStringList{u"<u>9</u>. word|"_s};
    // Only spaces separate words; "a", the tab and "b" share the first entry.
    QTest::newRow("tabs do not split words")
        << u"a\tb c"_s << uR"([{"bold": true}])"_s << QString() << QStringList{u"a\tb|b"_s, u" c|"_s};
}

void TestQuizText::styledWords()
{
    QFETCH(QString, text);
    QFETCH(QString, styles);
    QFETCH(QString, prefix);
    QFETCH(QStringList, pieces);
    const Rendered rendered = render(QuizText::richText(text, formatting(styles.toUtf8().constData()), prefix));
    // Whatever the styles, the visible characters must be exactly the prefix and the text, with
    // nothing lost or taken for markup.
    QCOMPARE(rendered.plain, prefix + text);
    QCOMPARE(rendered.pieces, pieces);
}

void TestQuizText::emptyTextShowsNothing()
{
    // A style entry without a word to apply to must not leave empty tags behind.
    QCOMPARE(QuizText::richText(QString(), formatting(R"([{"bold": true}])")), QString());
    QVERIFY(QuizText::runs(QString(), {}).isEmpty());
    // A line break in a passage stays a line break.
    QCOMPARE(render(QuizText::richText(u"first\nsecond"_s, {})).plain, u"first\nsecond"_s);
}

OVIK_TEST_MAIN(TestQuizText)
#include "tst_quiz_text.moc"
