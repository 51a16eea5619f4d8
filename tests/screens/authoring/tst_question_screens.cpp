/*
 * Tests the question list page of a quiz set with its editor dialog, and the rules and media files
 * behind them, against a loopback server. The rules are called directly, the file classes download
 * or store into a temporary folder, and the screens are built from QML and driven through a window
 * with mouse and key events. One window, engine and question view model serve the whole run, while
 * the page, the default list answer and the download folder are renewed for each case. Since the
 * view model keeps the previous case's questions, a page test has to wait for its own load before
 * it relies on the list.
 */
#include "question_pages.h"
#include "quiet_wait.h"
#include "quiz_page_fixture.h"
#include "data/app_exception.h"
#include "data/storage/credential_store.h"
#include "data/storage/file_downloads.h"
#include "scoped_timings.h"
#include "screens/authoring/question_files.h"
#include "screens/authoring/question_formatting.h"
#include "screens/authoring/picked_media_file.h"
#include "screens/authoring/server_media_file.h"
#include "screens/authoring/question_media_rules.h"
#include "screens/authoring/quiz_set_detail_page_state.h"
#include "utils/banner_host.h"
#include "utils/display_text.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"
#include "test_main.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QQuickItem>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Ranges = WordFormattingRanges::Ranges;
using Tokens = QList<QuestionText::Token>;
using Spans = QList<QuestionText::Span>;

// The 7 must match the quizSetId that openPage gives the page, or the server has no answer for its
// load. Single questions are addressed by appending their id, as in kList + "/3".
const std::string kList = "/api/quiz-sets/7/questions";

using QuestionPages::page;
using QuestionPages::question;

// Asked for on each call and not kept, because init points the download root at a new temporary
// folder for every case.
QString mediaFolder()
{
    return FileDownloads::folder(QuestionFiles::kSubfolder);
}

} // namespace

// The macro specialises a Qt template and so has to stand at global scope, after the namespace
// whose aliases it names is closed. Tokens is the type of a test data column in tokenise_data.
Q_DECLARE_METATYPE(Ranges)
Q_DECLARE_METATYPE(Tokens)

class TestQuestionScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The rules behind the screens.
    void tokenise_data();
    void tokenise();
    void formattedSpans();
    void chipTokensMarkOnlyExactRanges();
    void mediaKinds_data();
    void mediaKinds();
    void filePreviewKinds_data();
    void filePreviewKinds();
    void playerNumbers();
    void pageTexts();
    void boldWordsHaveAFaceOfTheirOwn();

    // The players' files.
    void storedMediaIsDownloadedOncePrivately();
    void failedDownloadTriesAgainLater();
    void sameNamesNeverShareAFile();
    void sessionStaysWithTheBackend();
    void pickedMediaIsWrittenPrivately();

    // The screens, loaded offscreen.
    void everyScreenFileCompiles_data();
    void everyScreenFileCompiles();
    void listPagesOnAndShowsTheBackendTotal();
    void scrollingNearTheEndLoadsTheNextPage();
    void emptyListAndTypedCard();
    void cardsMadeWhileScrollingFitTheirText();
    void megabyteTextsReachTheCardClipped();
    void deleteAsksThenShowsTheOverlay();
    void editorReadinessAndChecks();
    void editorStaysForTheNextQuestionAfterAdding();
    void editorLetsGoOfAnEditedQuestion();
    void closedEditorForgetsPickedFiles_data();
    void closedEditorForgetsPickedFiles();
    void formatterGestures();

private:
    // Searches below the page only. The result is looked up afresh each time, which matters
    // because list cards and their items come and go; use inWindow for the editor, menus, dialogs
    // and toasts.
    QQuickItem *item(const QString &name) const { return QuizPageFixture::find(m_page.get(), name); }
    // An item on the window; or one of the page's layers while it is closed (and out of the
    // window).
    QQuickItem *inWindow(const QString &name) const
    {
        if (QQuickItem *shown = AppWindow::findVisual(m_fixture->window()->contentItem(), name))
            return shown;
        // This walks the object tree and not the visual one, so it also finds items of a closed
        // layer. A result that is not null therefore does not mean the item is on screen, and
        // callers check isVisible as well.
        return m_page ? m_page->findChild<QQuickItem *>(name) : nullptr;
    }
    [[nodiscard]] bool openPage();
    void click(QQuickItem *target) const;
    // Moves the list to `distance` pixels before its end.
    void scrollToEnd(double distance) const;
    QStringList bannerTexts() const;
    NewQuizSetQuestionsViewModel *viewModel() const;

    // Members are destroyed in reverse order: the download folder and the page go first, then the
    // banner host that points at the window, and last the fixture with the engine that the page
    // was created by. Keep the fixture declared first.
    std::unique_ptr<QuizPageFixture> m_fixture;
    std::unique_ptr<BannerHost> m_banners;
    std::unique_ptr<QQuickItem> m_page;
    std::unique_ptr<QTemporaryDir> m_downloads;
};

void TestQuestionScreens::initTestCase()
{
    // Sends QStandardPaths to its test locations, so that a run does not touch the user's own
    // settings and files. It comes before the fixture, so everything the fixture creates already
    // sees those locations.
    QStandardPaths::setTestModeEnabled(true);
    // Fixed gesture times make formatterGestures independent of the platform's settings: a single
    // tap counts after 400 ms without a second one, and a press counts as long after 700 ms.
    Timings::setForTesting(Timings{.doubleTap = 400ms, .longPress = 700ms});
    // One window and engine for every case, as in the application: the question view
    // model lives as long as the engine.
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    QVERIFY(m_fixture->showWindow(QSize(1000, 760)));
    m_banners = std::make_unique<BannerHost>();
    m_banners->setWindow(m_fixture->window());
}

void TestQuestionScreens::cleanupTestCase()
{
    // Puts back the default times that initTestCase replaced. The banner host then goes before the
    // fixture, because it was given the fixture's window.
    Timings::setForTesting(Timings{});
    m_banners.reset();
    m_fixture.reset();
}

// Gives each case an empty download folder, the default first page and a request count of zero.
// The "downloads" path inside the temporary folder is only named here, not created, so the code
// under test has to make its own folders.
void TestQuestionScreens::init()
{
    m_downloads = std::make_unique<QTemporaryDir>();
    FileDownloads::setRootForTesting(m_downloads->filePath(u"downloads"_s));
    // The arguments are the first id, the number of questions and the total: ids 1 to 8 out of 12.
    // With 4 questions left over, a second page exists unless a case sets another answer.
    m_fixture->server().answerJson("GET", kList, 200, page(1, 8, 12));
    m_fixture->server().clearRequests();
}

void TestQuestionScreens::cleanup()
{
    // The page goes first, while the banner host, the server and the download folder that it may
    // still use are in place.
    m_page.reset();
    // Loops over a copy, because dismiss changes the host's own list and would disturb an
    // iteration over it. Banners left behind would show up in the next case's bannerTexts.
    for (const BannerHost::Banner &banner : QList(m_banners->banners()))
        m_banners->dismiss(banner.id);
    FileDownloads::setRootForTesting(QString());
    // Destroying the QTemporaryDir deletes the folder with everything the case stored, so the root
    // is moved away from it first.
    m_downloads.reset();
}

void TestQuestionScreens::tokenise_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Tokens>("tokens");
    // A token is the word with its start and its end, the end not included. In "Hello,  world" the
    // comma is unit 5, so the first word is 0 to 6; units 6 and 7 are the spaces, and "world" runs
    // from 8 to 13.
    QTest::newRow("punctuation stays, double spaces belong to no word")
        << u"Hello,  world"_s << Tokens{{u"Hello,"_s, 0, 6}, {u"world"_s, 8, 13}};
    QTest::newRow("blank text has no words") << u" \t\n\u00A0\u3000"_s << Tokens{};
    // Letters sit at the even offsets and a different separator at each odd one, so a separator
    // that failed to split would join two letters and shift the count. U+FEFF has to split here,
    // although the zero-width space in the next row must not.
    QTest::newRow("every space separator splits")
        << u"a\u00A0b\u2003c\u3000d\u2028e\uFEFFf\tg\vh"_s
        << Tokens{{u"a"_s, 0, 1}, {u"b"_s, 2, 3}, {u"c"_s, 4, 5}, {u"d"_s, 6, 7},
                  {u"e"_s, 8, 9}, {u"f"_s, 10, 11}, {u"g"_s, 12, 13}, {u"h"_s, 14, 15}};
    QTest::newRow("a zero-width space does not") << u"a\u200Bb c"_s << Tokens{{u"a\u200Bb"_s, 0, 3}, {u"c"_s, 4, 5}};
    // The emoji is a surrogate pair and takes units 0 and 1, the space is unit 2, and the two
    // Hangul syllables are 3 and 4. Counting code points instead would put the second word at 2 to
    // 4 and style the wrong text.
    QTest::newRow("offsets in UTF-16 units") << u"😀 한국"_s << Tokens{{u"😀"_s, 0, 2}, {u"한국"_s, 3, 5}};
}

void TestQuestionScreens::tokenise()
{
    QFETCH(QString, text);
    QFETCH(Tokens, tokens);
    QCOMPARE(QuestionText::tokenise(text), tokens);
}

// Turns stored ranges into runs of equally styled text. The flags of a Span follow the order of
// the three range lists given to WordFormattingRanges. In the surrogate case the range 1 to 3
// starts in the middle of the emoji, so the whole emoji stays plain and only the "a" at unit 2
// becomes bold.
void TestQuestionScreens::formattedSpans()
{
    using QuestionText::Span;
    const WordFormattingRanges bold(Ranges{{0, 5}}, {}, {});
    QCOMPARE(QuestionText::spans(u"Hello world"_s, bold),
             (Spans{Span{u"Hello"_s, true, false, false}, Span{u" world"_s, false, false, false}}));
    // A range past the end formats to the end and no further.
    QCOMPARE(QuestionText::spans(u"Hi"_s, WordFormattingRanges(Ranges{{1, 40}}, {}, {})),
             (Spans{Span{u"H"_s}, Span{u"i"_s, true}}));
    // A range over two words styles both; overlapping kinds merge into runs.
    const WordFormattingRanges mixed(Ranges{{0, 12}}, Ranges{{7, 12}}, Ranges{{0, 6}});
    // The first list covers 0 to 12, the second 7 to 12 and the third 0 to 6. Their borders cut
    // the text at 6 and 7, which leaves three runs; the space between the words carries only the
    // first style.
    QCOMPARE(QuestionText::spans(u"Hello, world"_s, mixed),
             (Spans{Span{u"Hello,"_s, true, false, true}, Span{u" "_s, true}, Span{u"world"_s, true, true}}));
    // A surrogate pair is never split between two spans.
    QCOMPARE(QuestionText::spans(u"😀a"_s, WordFormattingRanges(Ranges{{1, 3}}, {}, {})),
             (Spans{Span{u"😀"_s}, Span{u"a"_s, true}}));
    // Plain when there are no ranges; markup in the text is shown as typed.
    QuestionFormatting formatting;
    // An empty result means that there is nothing to format, so the caller can show the text as
    // plain text, where typed markup needs no escaping.
    QVERIFY(formatting.richText(u"<b>x</b>"_s, {}).isEmpty());
    const QString rich = formatting.richText(u"<b>x</b> & y\nz"_s, bold);
    // The range 0 to 5 counts the typed characters, not the escaped ones: it covers "<b>x<", so
    // the span closes right after the second "&lt;" and before "/b". Escaping before cutting would
    // move every later offset.
    QVERIFY(rich.contains(u"&lt;b&gt;x&lt;</span>/b&gt;"_s));
    QVERIFY(rich.contains(u"&amp; y<br/>z"_s));
    // No raw tag from the typed text may survive, or the rich text item would interpret it. Bold
    // is therefore written as a font weight in a span and not as a b element.
    QVERIFY(!rich.contains(u"<b>"_s));
    QVERIFY(rich.contains(u"font-weight:800"_s));
}

// Chips are stricter than the displayed text: spans styles whatever a range touches, while a chip
// is marked only when a range has exactly its word's start and end. This way a tap on a chip
// toggles just what the chip shows.
void TestQuestionScreens::chipTokensMarkOnlyExactRanges()
{
    QuestionFormatting formatting;
    // A stored range over both words marks neither chip.
    const WordFormattingRanges wide(Ranges{{0, 12}}, {}, {});
    // The words lie at 0 to 6 and 7 to 12. The stored range 0 to 12 equals neither of them, so
    // both chips stay plain although the card would draw both words bold.
    QVariantList tokens = formatting.tokens(u"Hello, world"_s, wide);
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.at(0).toMap().value(u"bold"_s).toBool(), false);
    QCOMPARE(tokens.at(0).toMap().value(u"look"_s).toString(), u"plain"_s);
    // Each toggle returns a new set of ranges and leaves the one it is called on alone, so the
    // calls can be chained from the constant wide.
    const WordFormattingRanges exact = wide.toggleBold({0, 6}).toggleUnderline({0, 6}).toggleItalic({7, 12});
    tokens = formatting.tokens(u"Hello, world"_s, exact);
    QCOMPARE(tokens.at(0).toMap().value(u"look"_s).toString(), u"bold"_s);
    // The first word is both bold and underlined, yet its look is "bold": one look is chosen for
    // the chip, and the separate flags still tell the whole state.
    QVERIFY(tokens.at(0).toMap().value(u"underline"_s).toBool());
    QCOMPARE(tokens.at(1).toMap().value(u"look"_s).toString(), u"italic"_s);
    // Order of precedence when several styles meet: bold with italic first, even if underlined as
    // well; without bold, underline wins over italic.
    QCOMPARE(QuestionText::chipLook(true, true, true), QuestionText::ChipLook::BoldItalic);
    QCOMPARE(QuestionText::chipLook(false, true, true), QuestionText::ChipLook::Underline);
    // After the text changes, old offsets no longer match a word.
    tokens = formatting.tokens(u"Hi, world"_s, exact);
    // In "Hi, world" the first word is 0 to 3, while the stored ranges are still 0 to 6 and 7 to
    // 12. Ranges are matched by offset alone, so an edit of the text silently unmarks the chips.
    QCOMPARE(tokens.at(0).toMap().value(u"look"_s).toString(), u"plain"_s);
}

// The kind comes from what follows the last dot, compared without regard to case. In
// "clip.mp3?v=2" that is "mp3?v=2", which is no known ending, so the result is the general "file".
// Without a dot the whole path is taken as the ending.
void TestQuestionScreens::mediaKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::newRow("upper-case picture") << u"quiz/7/Photo.JPG"_s << u"image"_s;
    QTest::newRow("webp") << u"a.webp"_s << u"image"_s;
    QTest::newRow("a query leaves no kind") << u"clip.mp3?v=2"_s << u"file"_s;
    QTest::newRow("m4a is audio") << u"x/talk.m4a"_s << u"audio"_s;
    QTest::newRow("webm is video only") << u"x/movie.webm"_s << u"video"_s;
    QTest::newRow("a document") << u"files/notes.pdf"_s << u"file"_s;
    QTest::newRow("no dot: the whole path") << u"mp4"_s << u"video"_s;
}

void TestQuestionScreens::mediaKinds()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QCOMPARE(QuestionMediaRules::mediaPreviewKind(path), kind);
    // These two checks do not use the row's data and simply run again with each row: an empty path
    // is no video, and webm counts as video even though audioPath rules might be asked first.
    QVERIFY(!QuestionMediaRules::isVideoPath(QString()));
    QVERIFY(!QuestionMediaRules::isAudioPath(u"x/movie.webm"_s));
}

// The flag hasBytes alone decides which side is read. New bytes are judged by their MIME type and
// get a kind ending in "Bytes"; without them only the ending of the stored path counts. The two
// sides never fill in for each other.
void TestQuestionScreens::filePreviewKinds_data()
{
    QTest::addColumn<bool>("hasBytes");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("existingPath");
    QTest::addColumn<QString>("kind");
    QTest::newRow("new picture wins over the stored file") << true << u"image/jpeg"_s << u"q/1/a.mp3"_s
                                                           << u"imageBytes"_s;
    QTest::newRow("new pdf shows nothing") << true << u"application/pdf"_s << QString() << u"none"_s;
    // The stored a.png must not show here: the new bytes would replace it on saving, so previewing
    // the old picture would mislead. An unknown type gives "none".
    QTest::newRow("new bytes without a type") << true << QString() << u"q/1/a.png"_s << u"none"_s;
    QTest::newRow("'image' without a slash is no picture") << true << u"imagery"_s << QString() << u"none"_s;
    QTest::newRow("new audio") << true << u"audio/mpeg"_s << QString() << u"audioBytes"_s;
    QTest::newRow("stored picture") << false << QString() << u"q/1/a.png"_s << u"image"_s;
    // The same path gives "file" from mediaPreviewKind, but there is nothing to draw for a
    // document, so the preview kind is "none".
    QTest::newRow("stored document shows nothing") << false << QString() << u"files/notes.pdf"_s << u"none"_s;
    QTest::newRow("stored video") << false << u"video/mp4"_s << u"q/v.mov"_s << u"video"_s;
    QTest::newRow("nothing") << false << QString() << QString() << u"none"_s;
}

void TestQuestionScreens::filePreviewKinds()
{
    QFETCH(bool, hasBytes);
    QFETCH(QString, mimeType);
    QFETCH(QString, existingPath);
    QFETCH(QString, kind);
    QCOMPARE(QuestionMediaRules::filePreviewKind(hasBytes, mimeType, existingPath), kind);
}

// The player's number rules. Times come in milliseconds and the slider works in whole seconds. The
// time text has no hours: 3725 seconds are 62 minutes and 5 seconds, and the minutes wrap at 60 to
// give "02:05".
void TestQuestionScreens::playerNumbers()
{
    for (const auto &[seconds, text] : std::initializer_list<std::pair<qint64, QString>>{
             {0, u"00:00"_s}, {59, u"00:59"_s}, {60, u"01:00"_s}, {75, u"01:15"_s}, {3599, u"59:59"_s},
             {3725, u"02:05"_s}})
        QCOMPARE(QuestionMediaRules::timeText(seconds * 1000), text);
    // A clip shorter than a second still gets a slider end of 1, so the slider's range is never
    // empty. Longer ones are cut down to full seconds: 95700 ms gives 95, not 96.
    QCOMPARE(QuestionMediaRules::sliderEnd(400), 1);
    QCOMPARE(QuestionMediaRules::sliderEnd(95700), 95);
    // The slider's position is cut to the full second before it is turned into milliseconds, so
    // 42.8 seeks to 42000.
    QCOMPARE(QuestionMediaRules::seekTarget(42.8), 42000);
    // A duration of 0 means no progress and must not lead to a division by zero. A position past
    // the end is held at 1, as with 6000 of 4000.
    QCOMPARE(QuestionMediaRules::progress(500, 0), 0.0);
    QCOMPARE(QuestionMediaRules::progress(4000, 4000), 1.0);
    QCOMPARE(QuestionMediaRules::progress(6000, 4000), 1.0);
    // Unlike the kind of a path, the file name of a URL leaves the query out.
    QCOMPARE(QuestionMediaRules::urlFileName(u"http://h/api/res/v/clip.mp4?sig=1"_s), u"clip.mp4"_s);
    QCOMPARE(QuestionMediaRules::kindOfMime(u"application/octet-stream"_s), u"other"_s);
    QCOMPARE(QuestionMediaRules::kindOfMime(u"audio/mp3"_s), u"audio"_s);
    QCOMPARE(QuestionMediaRules::kindOfMime(QString()), u"none"_s);
    // The stored path has no leading slash, so one is put in after the resource base. The space is
    // percent-encoded while the slash between folder and file is kept.
    QCOMPARE(QuestionMediaRules::resourceUrl(u"uploads/Listening 1.mp3"_s),
             AppUrl::resources() + u"/uploads/Listening%201.mp3"_s);
}

// Only a count of exactly 1 takes the singular; 0 is plural like the rest.
void TestQuestionScreens::pageTexts()
{
    QCOMPARE(QuizSetDetailPageState::countLine(1), u"1 question total"_s);
    QCOMPARE(QuizSetDetailPageState::countLine(0), u"0 questions total"_s);
    QCOMPARE(QuizSetDetailPageState::allLoadedLine(12), u"All 12 questions loaded"_s);
    QCOMPARE(QuizSetDetailPageState::allLoadedLine(1), u"All 1 question loaded"_s);
}

void TestQuestionScreens::boldWordsHaveAFaceOfTheirOwn()
{
    // A card's question is semibold (600) and its bold words extra bold (800); a passage is
    // regular with bold words. Each weight must be drawn from a face of its own, for the
    // Latin and the Hangul of a question alike.
    const QString family = themeValue(*m_fixture->engine(), u"AuthoringTheme"_s, "textFamily").toString();
    QVERIFY(!family.isEmpty());
    for (const QFontDatabase::WritingSystem script : {QFontDatabase::Latin, QFontDatabase::Korean}) {
        QFont font(family);
        font.setPixelSize(15);
        // One QFont is reused with a new weight for each call. That works because QRawFont takes
        // hold of the physical face at the moment of the call, and later weights do not change it.
        const auto faceFor = [&](int weight) {
            font.setWeight(QFont::Weight(weight));
            return QRawFont::fromFont(font, script);
        };
        const QRawFont regular = faceFor(400), semibold = faceFor(600), extraBold = faceFor(800);
        // A missing family is quietly replaced by another that is also valid, so the name has to
        // be compared too; otherwise the weights of a substitute would be tested.
        QVERIFY2(regular.isValid() && regular.familyName() == family,
                 qPrintable(u"%1 is not installed (fonts-nanum)"_s.arg(family)));
        // The faces themselves, by their names: a weight without a face of its own would
        // be the next face made heavier or lighter by the engine, if at all.
        QVERIFY2(extraBold.styleName() != semibold.styleName(),
                 qPrintable(u"weights 600 and 800 are both drawn as %1 %2 (fonts-nanum-extra missing?)"_s
                                .arg(extraBold.familyName(), extraBold.styleName())));
        QVERIFY(semibold.styleName() != regular.styleName());
    }
}

// The answer is held back for 200 ms, which leaves time to see the loading state and to ask a
// second time. Both early calls end in a single prepared signal and a single request.
void TestQuestionScreens::storedMediaIsDownloadedOncePrivately()
{
    LoopbackServer &server = m_fixture->server();
    server.answer("GET", "/api/res/q/a.mp3", {200, {}, "ID3 clip", "audio/mpeg", 200ms});
    ServerMediaFile file;
    file.setUrl(AppUrl::resources() + u"/q/a.mp3"_s);
    file.setFileName(u"a.mp3"_s);
    QSignalSpy prepared(&file, &ServerMediaFile::prepared);
    file.prepare();
    QVERIFY(file.isLoading());
    // A second tap while it downloads does nothing.
    file.prepare();
    QTRY_COMPARE(prepared.count(), 1);
    QCOMPARE(prepared.first().first().toBool(), true);
    const QString local = file.localUrl().toLocalFile();
    QCOMPARE(QFileInfo(local).absolutePath(), QFileInfo(mediaFolder()).absoluteFilePath());
    // The stored name is derived from the URL as well as the display name, so the expected name is
    // computed with the same function instead of being written out.
    QCOMPARE(QFileInfo(local).fileName(), QuestionFiles::nameFor(QUrl(file.url()), u"a.mp3"_s));
    QFile copy(local);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), "ID3 clip"_ba);
    // The folder must not be readable by the group or by others, since the clips in it were
    // fetched with the user's session.
    QCOMPARE(QFile::permissions(mediaFolder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Later plays use the copy.
    file.prepare();
    // With a copy at hand prepare reports at once, before it returns, so this count is compared
    // without waiting. The request count below confirms that the server was not asked again.
    QCOMPARE(prepared.count(), 2);
    QCOMPARE(server.requestCount(), size_t(1));
    // Another file for the player starts over.
    file.setUrl(AppUrl::resources() + u"/q/b.mp3"_s);
    // A changed URL has to drop the old local copy from the object, or a player that is reused for
    // another question would play the previous clip.
    QVERIFY(file.localUrl().isEmpty());
}

void TestQuestionScreens::failedDownloadTriesAgainLater()
{
    LoopbackServer &server = m_fixture->server();
    server.answerJson("GET", "/api/res/q/gone.mp3", 404, R"({"message":"Not found"})");
    ServerMediaFile file;
    file.setUrl(AppUrl::resources() + u"/q/gone.mp3"_s);
    file.setFileName(u"gone.mp3"_s);
    QSignalSpy prepared(&file, &ServerMediaFile::prepared);
    file.prepare();
    QTRY_COMPARE(prepared.count(), 1);
    QCOMPARE(prepared.first().first().toBool(), false);
    QVERIFY(file.localUrl().isEmpty());
    QVERIFY(!file.isLoading());
    // A failed download leaves nothing behind. A stored error page or partial file could otherwise
    // be taken for the finished copy by the next call.
    QVERIFY(QDir(mediaFolder()).entryList(QDir::Files).isEmpty());
    // The new answer takes the place of the 404. The second call has to ask the server again, so a
    // failure is not remembered: two requests in all.
    server.answer("GET", "/api/res/q/gone.mp3", {200, {}, "back", "audio/mpeg"});
    file.prepare();
    QTRY_COMPARE(prepared.count(), 2);
    QVERIFY(prepared.last().first().toBool());
    QCOMPARE(server.requestCount(), size_t(2));

    // A download that takes longer than its limit gives up.
    server.answer("GET", "/api/res/q/slow.mp4", {200, {}, "late", "video/mp4", 1500ms});
    ServerMediaFile slow;
    slow.setUrl(AppUrl::resources() + u"/q/slow.mp4"_s);
    // The limit of 150 ms is a tenth of the server's delay of 1500 ms, so even on a slow machine
    // the limit is reached well before the answer.
    slow.setTimeout(150);
    QSignalSpy slowPrepared(&slow, &ServerMediaFile::prepared);
    slow.prepare();
    QTRY_COMPARE(slowPrepared.count(), 1);
    QCOMPARE(slowPrepared.first().first().toBool(), false);
}

void TestQuestionScreens::sameNamesNeverShareAFile()
{
    LoopbackServer &server = m_fixture->server();
    server.answer("GET", "/api/res/q1/a.mp3", {200, {}, "first", "audio/mpeg"});
    server.answer("GET", "/api/res/q2/a.mp3", {200, {}, "second", "audio/mpeg"});
    ServerMediaFile one;
    ServerMediaFile two;
    one.setUrl(AppUrl::resources() + u"/q1/a.mp3"_s);
    two.setUrl(AppUrl::resources() + u"/q2/a.mp3"_s);
    one.setFileName(u"a.mp3"_s);
    two.setFileName(u"a.mp3"_s);
    QVERIFY(await(one.prepareFile()));
    QVERIFY(await(two.prepareFile()));
    QVERIFY(one.localUrl() != two.localUrl());
    // The first file is read only after the second has been stored. If both shared one path, it
    // would now hold "second".
    QFile first(one.localUrl().toLocalFile());
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), "first"_ba);

    // A name from the backend cannot lead out of the folder.
    const QString stored = QuestionFiles::storeBytes("bytes", u"../../a.mp3"_s);
    // The name asked for was "../../a.mp3", which would climb two levels up. The stored file has
    // to lie directly in the media folder all the same.
    QCOMPARE(QFileInfo(stored).absolutePath(), QFileInfo(mediaFolder()).absoluteFilePath());

    // A folder replaced by a link is not written through.
    QTemporaryDir elsewhere;
    const QString folder = mediaFolder();
    // The folder was created by the downloads above and has to go first, as a link cannot be made
    // over an existing directory.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(elsewhere.path(), folder));
    // The write has to fail with an exception rather than follow the link, and the check after it
    // makes sure that nothing reached the link's target.
    QVERIFY_THROWS_EXCEPTION(HttpClientError, (void)QuestionFiles::storeBytes("bytes", u"a.mp3"_s));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    // Removes the link itself and not the directory it points to.
    QFile::remove(folder);
}

// The session cookie and the CSRF token may go only to the backend. A second server plays a
// foreign host: the same class downloads from both, and only the backend's request may carry the
// two headers.
void TestQuestionScreens::sessionStaysWithTheBackend()
{
    LoopbackServer other;
    other.answer("GET", "/elsewhere/a.png", {200, {}, "png", "image/png"});
    m_fixture->server().answer("GET", "/api/res/a.png", {200, {}, "png", "image/png"});
    // The cast is unchecked and relies on the test run having a MemoryCredentialStore as the
    // credential store. Setting the values directly gives a session without a login.
    auto &store = static_cast<MemoryCredentialStore &>(CredentialStore::instance());
    store.values = {{u"session"_s, u"abc"_s}, {u"csrf"_s, u"tok"_s}};
    ServerMediaFile elsewhere;
    elsewhere.setUrl(other.url("/elsewhere/a.png"));
    QVERIFY(await(elsewhere.prepareFile()));
    QVERIFY(!other.lastRequest().hasHeader("Cookie"));
    QVERIFY(!other.lastRequest().hasHeader("X-CSRF-Token"));
    ServerMediaFile backend;
    backend.setUrl(AppUrl::resources() + u"/a.png"_s);
    QVERIFY(await(backend.prepareFile()));
    QCOMPARE(m_fixture->server().lastRequest().header("Cookie"), "OVIK_SESSION=abc");
    QCOMPARE(m_fixture->server().lastRequest().header("X-CSRF-Token"), "tok");
}

// Drives the class without QML, so the test itself calls classBegin and componentComplete as the
// QML engine would, with the properties set in between. The view model is declared first and so
// outlives the object that points to it. Slots count from 0, so slot 1 is choice B.
void TestQuestionScreens::pickedMediaIsWrittenPrivately()
{
    NewQuizSetQuestionsViewModel vm;
    vm.setChoiceFileFromBytes(1, "RIFF clip"_ba, u"audio/wav"_s, std::nullopt, u"a.wav"_s);
    PickedMediaFile file;
    file.classBegin();
    file.setViewModel(&vm);
    file.setSlot(1);
    file.setFileName(u"a.wav"_s);
    file.componentComplete();
    QTRY_VERIFY(file.isReady());
    const QString first = file.localUrl().toLocalFile();
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(mediaFolder()).absoluteFilePath());
    QFile written(first);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), "RIFF clip"_ba);
    // Another notification about the same bytes writes nothing new.
    vm.setQuestionText(u"x"_s);
    // Any change of the view model may notify the file object. It has to recognise that its bytes
    // are the same, or each typed letter would write another copy and interrupt a playing clip.
    QCOMPARE(file.localUrl().toLocalFile(), first);
    // A new clip under the same name is a new file.
    vm.setChoiceFileFromBytes(1, "RIFF other"_ba, u"audio/wav"_s, std::nullopt, u"a.wav"_s);
    // Both conditions are waited for together: right after the change the object may still report
    // the old clip as ready.
    QTRY_VERIFY(file.isReady() && file.localUrl().toLocalFile() != first);
    // The earlier file stays on disk, since a player may still have it open.
    QVERIFY(QFile::exists(first));
    // A picked clip sent from its path plays from there: nothing is copied.
    QTemporaryDir picked;
    const QString clip = picked.filePath(u"talk.wav"_s);
    QFile source(clip);
    QVERIFY(source.open(QIODevice::WriteOnly) && source.write("RIFF picked") > 0);
    source.close();
    vm.setChoiceFileFromPath(1, clip, u"audio/wav"_s, u"talk.wav"_s);
    // Compared without waiting, because a clip that already lies on disk needs no writing and its
    // own path is used straight away.
    QCOMPARE(file.localUrl().toLocalFile(), clip);
    QVERIFY(file.isReady());
}

// ---- QML ------------------------------------------------------------------------------

void TestQuestionScreens::everyScreenFileCompiles_data()
{
    QTest::addColumn<QString>("file");
    const QDir folder(u":/qt/qml/Ovik/screens/authoring"_s);
    // One row for each QML file in the compiled resources, so a new screen is covered without
    // being listed here.
    for (const QString &name : folder.entryList({u"*.qml"_s}))
        QTest::newRow(qPrintable(name)) << u"screens/authoring/"_s + name;
    // Guards the listing itself: if the resource folder were renamed or left out of the build,
    // this fails instead of the rows quietly disappearing.
    QVERIFY(folder.entryList({u"*.qml"_s}).size() > 10);
}

// Only compiles the file and its imports; no object is created, so errors that show up when
// bindings run are not found here. A qrc file is loaded synchronously, so the state can be read at
// once.
void TestQuestionScreens::everyScreenFileCompiles()
{
    QFETCH(QString, file);
    QQmlComponent component(m_fixture->engine(), QUrl(u"qrc:/qt/qml/Ovik/"_s + file));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

// Requires an open page. The result is null if the page's property holds no such view model, which
// openPage turns into a failure.
NewQuizSetQuestionsViewModel *TestQuestionScreens::viewModel() const
{
    return m_page->property("viewModel").value<NewQuizSetQuestionsViewModel *>();
}

// Creates the page for quiz set 7 with a name that contains markup, so that the list case can
// check it is shown as typed. It returns before the questions have arrived, and because the view
// model is shared, the list may still hold those of the case before.
bool TestQuestionScreens::openPage()
{
    m_page = m_fixture->createPage(u"screens/authoring/QuizSetDetailPage.qml"_s,
                                   {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock <b>Test</b> 1"_s}});
    if (!m_page)
        qWarning().noquote() << m_fixture->errorString();
    return m_page && viewModel();
}

void TestQuestionScreens::click(QQuickItem *target) const
{
    // In a helper, QVERIFY leaves only the helper: the case is marked as failed, but the caller
    // carries on with its next line.
    QVERIFY(target);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Sets the position directly, without a gesture. The end is read from the list at each call,
// because it moves as cards are laid out; a single call made too early may land somewhere else.
void TestQuestionScreens::scrollToEnd(double distance) const
{
    auto *list = item(u"questionList"_s);
    // The list's top lies at originY less the top margin, so offsets are counted from there. For
    // example, with originY 0, a top margin of 20, maxOffset 900 and a distance of 250, contentY
    // becomes 900 - 250 - 20 = 630.
    const double origin = list->property("originY").toReal() - list->property("topMargin").toReal();
    list->setProperty("contentY", list->property("maxOffset").toReal() - distance + origin);
}

// The messages in the host's order. Cases compare the whole list, so an unexpected extra banner
// fails them too.
QStringList TestQuestionScreens::bannerTexts() const
{
    QStringList texts;
    for (const BannerHost::Banner &banner : m_banners->banners())
        texts.append(banner.message);
    return texts;
}

void TestQuestionScreens::listPagesOnAndShowsTheBackendTotal()
{
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    QCOMPARE(item(u"quizSetName"_s)->property("text").toString(), u"Mock <b>Test</b> 1"_s);
    QCOMPARE(item(u"quizSetName"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(item(u"countLine"_s)->property("text").toString(), u"12 questions total"_s);
    // Set this variable to keep a picture of the page for looking at; no check depends on it.
    if (qEnvironmentVariableIsSet("AUTHORING_SHOTS"))
        m_fixture->window()->grabWindow().save(u"/tmp/authoring-list.png"_s);

    QTRY_VERIFY(item(u"loadMoreButton"_s) && item(u"loadMoreButton"_s)->isVisible());
    QVERIFY(item(u"loadMoreIcon"_s) && item(u"loadMoreIcon"_s)->isVisible());
    QCOMPARE(item(u"loadMoreIcon"_s)->property("name").toString(), u"chevronDown"_s);
    QVERIFY(!item(u"allLoadedLine"_s)->isVisible());
    // Replaces the answer for the list as a whole, so it has to be set after the first page has
    // arrived and before the button asks for the second: ids 9 to 12.
    m_fixture->server().answerJson("GET", kList, 200, page(9, 4, 12));
    QMetaObject::invokeMethod(item(u"loadMoreButton"_s), "clicked");
    // The fetching state has to be set before the click handler returns, since that is what keeps
    // a second click or a scroll from asking for the same page again.
    QVERIFY(viewModel()->isFetchingMore());
    QTRY_COMPARE(viewModel()->questions().size(), 12);
    QCOMPARE(m_fixture->server().lastRequest().queryValue("page"), "2");
    QTRY_VERIFY(item(u"allLoadedLine"_s)->isVisible());
    QVERIFY(!item(u"loadMoreButton"_s)->isVisible());
    // The backend's total, not the number of cards.
    QCOMPARE(item(u"allLoadedLine"_s)->property("text").toString(), u"All 12 questions loaded"_s);
    // On the last page, moving to the end asks for nothing more.
    scrollToEnd(0);
    QVERIFY(!viewModel()->isFetchingMore());
}

// The next page is asked for within 300 pixels of the end, so the case tries 400 and then 250. The
// wait scrolls anew on every poll and accepts either a running fetch or all 12 questions, because
// a quick answer may arrive between two polls.
void TestQuestionScreens::scrollingNearTheEndLoadsTheNextPage()
{
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    // Bound to page=2, so the default answer stays in force for the first page and an early or
    // wrong request cannot receive these questions.
    m_fixture->server().answerJsonWhen("GET", kList, "page", "2", 200, page(9, 4, 12));
    // Farther than 300 pixels from the end: nothing.
    scrollToEnd(400);
    QVERIFY(!viewModel()->isFetchingMore());
    // The cards are laid out on a later frame, which moves the end: scroll again until the
    // position near the end holds and the next page is asked for.
    QTRY_VERIFY((scrollToEnd(250), viewModel()->isFetchingMore() || viewModel()->questions().size() == 12));
    QTRY_COMPARE(viewModel()->questions().size(), 12);
    QCOMPARE(m_fixture->server().lastRequest().queryValue("page"), "2");
}

void TestQuestionScreens::emptyListAndTypedCard()
{
    Json typed = question(5);
    typed["question_type"] = "LISTENING";
    typed["correct_answer"] = "a";
    typed["optional_text"] = "Passage <i>text</i>";
    typed["question_word_formatting"] = json(R"({"bold":[{"start":0,"end":8}]})");
    // Choice C has neither text nor file and its row must be hidden; choice D has only a file,
    // which is enough to show the row.
    typed["choice_C"] = {{"text", nullptr}, {"file", nullptr}};
    typed["choice_D"] = {{"text", nullptr}, {"file", "files/notes.pdf"}};
    m_fixture->server().answerJson("GET", kList, 200,
                                   Json{{"success", true}, {"data", {{"questions", {typed}}, {"total", 1}}}}.dump());
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 1);
    QTRY_VERIFY(item(u"questionNumber"_s));
    // The number on the card is the position in the list and not the id, which is 5 here.
    QCOMPARE(item(u"questionNumber"_s)->property("text").toString(), u"1"_s);
    QCOMPARE(item(u"countLine"_s)->property("text").toString(), u"1 question total"_s);
    QVERIFY(item(u"listeningIcon"_s));
    QCOMPARE(item(u"typeText"_s)->property("text").toString(), u"LISTENING"_s);
    // "a" is not the letter A: no row is marked, the chip shows it as stored.
    QCOMPARE(item(u"correctText"_s)->property("text").toString(), u"Correct: a"_s);
    QVERIFY(!item(u"correctMarkA"_s)->isVisible());
    QVERIFY(item(u"questionText"_s)->property("text").toString().contains(u"font-weight:800"_s));
    QCOMPARE(item(u"passageText"_s)->property("text").toString(), u"Passage <i>text</i>"_s);
    QCOMPARE(item(u"passageText"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(!item(u"choiceRowC"_s)->isVisible());
    QVERIFY(item(u"choiceRowD"_s)->isVisible());
    QCOMPARE(item(u"genericFileName"_s)->property("text").toString(), u"notes.pdf"_s);
    // A passage of one line: its box holds its heading and that line, and no more.
    QQuickItem *passage = item(u"passageText"_s);
    const qreal line = QFontMetricsF(passage->property("font").value<QFont>()).height() * passage->property("lineHeight").toReal();
    // Less than one and a half lines means exactly one line, with room for rounding. The wait is
    // needed because the height is settled only once the card is laid out.
    QTRY_VERIFY2(passage->height() > 0 && passage->height() < 1.5 * line, qPrintable(QString::number(passage->height())));
    // The box may be at most 50 pixels higher than the passage, which leaves no space for a second
    // line and shows an unwanted minimum height.
    QTRY_VERIFY2(item(u"passageBox"_s)->height() <= passage->height() + 24 + 6 + 20,
                 qPrintable(u"%1 px for a line of %2 px"_s.arg(item(u"passageBox"_s)->height()).arg(passage->height())));

    // The file chip downloads with the session and reports a failure in a toast.
    m_fixture->server().answerJson("GET", "/api/files/notes.pdf", 404, "{}");
    click(item(u"genericFileChip"_s));
    QTRY_VERIFY(inWindow(u"toastMessage"_s) && inWindow(u"toastMessage"_s)->isVisible());
    QCOMPARE(inWindow(u"toastMessage"_s)->property("text").toString(), u"Download failed (404)"_s);

    // Emptied list: the empty state with its own Add button.
    m_fixture->server().answerJson("GET", kList, 200, page(1, 0, 0));
    QMetaObject::invokeMethod(item(u"refreshButton"_s), "clicked");
    QTRY_VERIFY(item(u"emptyState"_s)->isVisible());
    // With no questions the line need not exist at all, so a missing item counts as not visible.
    QCOMPARE(item(u"allLoadedLine"_s) ? item(u"allLoadedLine"_s)->isVisible() : false, false);
}

void TestQuestionScreens::megabyteTextsReachTheCardClipped()
{
    // A 2 MB question text with its first word bold, a passage and a choice as long: each
    // card shows a card's worth and says that there is more.
    const std::string longText = [] {
        std::string text;
        // Adds 5 characters at a time until 2097152 is reached, which ends at 2097155. The text is
        // plain ASCII, so its size in bytes equals the number of UTF-16 units compared at the end
        // of the case.
        while (text.size() < 2 * 1024 * 1024)
            text += "word ";
        return text;
    }();
    Json typed = question(5);
    typed["question"] = longText;
    typed["question_word_formatting"] = json(R"({"bold":[{"start":0,"end":4}]})");
    typed["optional_text"] = longText;
    typed["choice_A"] = {{"text", longText}, {"file", nullptr}};
    typed["correct_answer"] = std::string(1024 * 1024, 'B');
    m_fixture->server().answerJson("GET", kList, 200,
                                   Json{{"success", true}, {"data", {{"questions", {typed}}, {"total", 1}}}}.dump());
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 1);
    QTRY_VERIFY(item(u"questionText"_s));
    // The longest content a card may hold: the card limit, 3 more characters and the note that the
    // text was shortened.
    const qsizetype most = DisplayText::kMaxCardChars + 3 + DisplayText::shortenedNote().size();
    for (const QString &name : {u"questionText"_s, u"passageText"_s}) {
        // The size is taken from "content" and not from "text", because the question's text
        // property holds rich text whose added markup would count as well.
        const QString content = item(name)->property("content").toString();
        QVERIFY2(content.size() <= most, qPrintable(name + u" holds %1"_s.arg(content.size())));
        QVERIFY2(content.endsWith(DisplayText::shortenedNote()), qPrintable(name));
    }
    // Formatting has to survive the shortening: the bold range lies in the first word, which is
    // still shown.
    QVERIFY(item(u"questionText"_s)->property("text").toString().contains(u"font-weight:800"_s));
    QVERIFY(item(u"choiceTextA"_s)->property("text").toString().size() <= most);
    // The 20 leaves room for what the chip adds to the stored answer, such as the 9 characters of
    // "Correct: ". The answer itself is a million letters long here, so the chip must shorten it
    // too.
    QVERIFY(item(u"correctText"_s)->property("text").toString().size() <= DisplayText::kMaxShownChars + 20);
    // The editor takes the question whole.
    QCOMPARE(viewModel()->questions().constFirst().question.value_or(QString()).size(), qsizetype(longText.size()));
}

void TestQuestionScreens::cardsMadeWhileScrollingFitTheirText()
{
    // Formatted texts of two lines or more, on cards tall enough that most of them are made
    // only once the list scrolls to them.
    Json list = Json::array();
    for (qint64 id = 1; id <= 8; ++id) {
        Json stored = question(id);
        stored["question"] = "다음 공지를 읽고 맞는 것을 고르십시오. (Read the notice below, then choose the one statement "
                             "about the factory's holiday that is true, and mark it on the answer sheet before the "
                             "time runs out.) " + std::to_string(id);
        // The offsets fall on whole words: 0 to 2 is the first word and 7 to 9 the third. Together
        // with the italic range of the passage they make both items rich text, which misfit
        // insists on.
        stored["question_word_formatting"] = json(R"({"bold":[{"start":0,"end":2}],"underline":[{"start":7,"end":9}]})");
        stored["optional_text"] = "저는 한국의 자동차 부품 공장에서 일합니다. 아침 여덟 시에 일을 시작하고 오후 다섯 시에 "
                                  "끝납니다. 점심시간은 한 시간입니다. I work at a car parts factory in Korea; the day "
                                  "starts at eight in the morning and ends at five, with an hour for lunch.";
        stored["optional_word_formatting"] = json(R"({"italic":[{"start":3,"end":6}]})");
        list.push_back(stored);
    }
    m_fixture->server().answerJson("GET", kList, 200,
                                   Json{{"success", true}, {"data", {{"questions", list}, {"total", 8}}}}.dump());
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    auto *view = item(u"questionList"_s);
    QTRY_VERIFY(item(u"questionText"_s));

    // The first formatted text on a card that is not as high as its lines, described; empty
    // when every one fits. The lines are counted from the text as laid out at its width.
    QSet<int> checked;
    // Looks only at cards that exist at the moment and notes in checked those that fit, so calling
    // it again after each scroll collects the whole list. It returns a description instead of
    // failing, so that QTRY_COMPARE can repeat it until the layout has settled and print the last
    // misfit.
    const auto misfit = [&]() -> QString {
        const auto *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *card : content->childItems()) {
            const QVariant index = card->property("index");
            // The list's content item has other children besides the cards; only the cards have an
            // index.
            if (!index.isValid())
                continue;
            for (const QString &name : {u"questionText"_s, u"passageText"_s}) {
                auto *text = AppWindow::findVisual(card, name);
                if (!text)
                    return u"card %1 has no %2"_s.arg(index.toInt()).arg(name);
                if (text->property("textFormat").toInt() != int(Qt::RichText))
                    return u"card %1: %2 is not formatted"_s.arg(index.toInt()).arg(name);
                const qreal line = QFontMetricsF(text->property("font").value<QFont>()).height()
                                   * text->property("lineHeight").toReal();
                // With lines of 20 pixels and a content height of 60 this gives 3 lines. The item
                // may then be 40 to 70 pixels high: more would be a gap below the text, less would
                // cut it off.
                const int lines = qRound(text->property("contentHeight").toReal() / line);
                // Half a line of slack for the rounding of each line's height.
                if (lines < 2 || text->height() > (lines + 0.5) * line || text->height() < (lines - 1) * line)
                    return u"card %1: %2 is %3 px high for %4 lines of %5 px"_s.arg(index.toInt())
                        .arg(name)
                        .arg(text->height())
                        .arg(lines)
                        .arg(line);
                checked.insert(index.toInt());
            }
        }
        return {};
    };
    QTRY_COMPARE(misfit(), QString());
    // If all 8 cards existed already, scrolling would create none and the case would not test what
    // it is meant to.
    QVERIFY2(checked.size() < 8, "every card was made before the list scrolled");
    // Down the list a little at a time, as a wheel would move it.
    const double origin = view->property("originY").toReal() - view->property("topMargin").toReal();
    // The end is read again at each step, because it changes as cards are measured. The bound of
    // 20000 pixels ends the loop if some card never turns up; the count after it then fails.
    for (double offset = 200; checked.size() < 8 && offset < 20000; offset += 200) {
        view->setProperty("contentY", origin + std::min(offset, view->property("maxOffset").toReal()));
        QTRY_COMPARE(misfit(), QString());
    }
    QCOMPARE(checked.size(), 8);
}

void TestQuestionScreens::deleteAsksThenShowsTheOverlay()
{
    QVERIFY(openPage());
    // The view model outlives the page: wait for this page's own list, not the last case's.
    QTRY_COMPARE(m_fixture->server().requestCount(), size_t(1));
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    auto *state = m_page->findChild<QuizSetDetailPageState *>();
    QVERIFY(state);
    // The cards of a long list make their menus only when one is tapped.
    QCOMPARE(drawingCostsIn(item(u"questionList"_s)), QStringList());
    // The card's menu: Edit with its pencil, Delete with its bin.
    click(item(u"questionMenuButton"_s));
    QTRY_VERIFY(inWindow(u"deleteItem"_s) && inWindow(u"deleteItem"_s)->isVisible());
    for (const QString &name : {u"editItemIcon"_s, u"deleteItemIcon"_s}) {
        QQuickItem *icon = inWindow(name);
        QVERIFY2(icon && icon->isVisible() && icon->width() > 0, qPrintable(name));
    }
    QCOMPARE(inWindow(u"deleteItemIcon"_s)->property("name").toString(), u"delete"_s);
    QCOMPARE(inWindow(u"editItemIcon"_s)->property("name").toString(), u"edit"_s);
    // The menu fades in. Clicking only at full opacity makes sure that the item is in place and
    // takes the press.
    QTRY_VERIFY(inWindow(u"deleteItem"_s)->property("opacity").toReal() == 1.0);
    click(inWindow(u"deleteItem"_s));
    QTRY_VERIFY(inWindow(u"deleteMessage"_s) && inWindow(u"deleteMessage"_s)->isVisible());
    // Cancel sends nothing. (A closed dialog's items leave the window: keep hold of them.)
    QQuickItem *message = inWindow(u"deleteMessage"_s);
    QVERIFY(AppWindow::waitUntilAtRest(inWindow(u"cancelDelete"_s)));
    click(inWindow(u"cancelDelete"_s));
    QTRY_VERIFY(!message->isVisible());
    // Still only the list load from opening the page; neither the menu nor Cancel sent anything.
    QCOMPARE(m_fixture->server().requestCount(), size_t(1));

    // The delay of 300 ms keeps the request running long enough for the overlay to be seen. The
    // list answer set next is the one for the reload after the deletion, with the total down from
    // 12 to 11.
    m_fixture->server().answer("DELETE", kList + "/3",
                               {200, {}, R"({"success":true,"message":"Question deleted"})", "application/json", 300ms});
    m_fixture->server().answerJson("GET", kList, 200, page(1, 7, 11));
    // Takes the row and not the id: row 2 holds question 3, which is why the DELETE answer above
    // is set for "/3".
    state->askDelete(2);
    QTRY_VERIFY(message->isVisible());
    QVERIFY(AppWindow::waitUntilAtRest(inWindow(u"confirmDeleteButton"_s)));
    click(inWindow(u"confirmDeleteButton"_s));
    QTRY_VERIFY(inWindow(u"processingOverlay"_s)->isVisible());
    QVERIFY(state->isProcessing());
    QTRY_VERIFY(!inWindow(u"processingOverlay"_s)->isVisible());
    QCOMPARE(bannerTexts(), QStringList{u"Question deleted"_s});
    QTRY_COMPARE(item(u"countLine"_s)->property("text").toString(), u"11 questions total"_s);
}

// Walks through what the editor demands before it saves. There are two layers: the dialog's own
// check of the question reports in a toast, and the view model's check of the choices reports in a
// banner. Neither may send a request.
void TestQuestionScreens::editorReadinessAndChecks()
{
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    click(item(u"addButton"_s));
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    QCOMPARE(inWindow(u"editorTitle"_s)->property("text").toString(), u"Add Question"_s);
    QVERIFY(!inWindow(u"editKeepsStoredNote"_s)->isVisible());
    QCOMPARE(inWindow(u"readinessText"_s)->property("text").toString(), u"Text or File required"_s);
    QCOMPARE(inWindow(u"correctAnswerBox"_s)->property("displayText").toString(), u"Answer A"_s);
    QCOMPARE(inWindow(u"questionTypeBox"_s)->property("currentText").toString(), u"Reading"_s);
    // Empty, the question and passage boxes are one line high; they grow with their text.
    for (const QString &name : {u"questionField"_s, u"passageField"_s}) {
        QQuickItem *field = inWindow(name);
        const qreal line = QFontMetricsF(field->property("area").value<QQuickItem *>()->property("font").value<QFont>()).lineSpacing();
        // Less than two lines of text and 28 pixels for the frame, so an empty field that reserves
        // a second line fails.
        QVERIFY2(field->height() < 28 + 2 * line, qPrintable(u"%1 is %2 px high"_s.arg(name).arg(field->height())));
    }
    // Blanks only: still not ready, no formatter.
    auto *area = inWindow(u"questionField"_s)->property("area").value<QQuickItem *>();
    area->setProperty("text", u"   "_s);
    QCOMPARE(inWindow(u"readinessText"_s)->property("text").toString(), u"Text or File required"_s);
    QVERIFY(!inWindow(u"questionFormatter"_s)->isVisible());

    click(inWindow(u"editorSave"_s));
    QTRY_VERIFY(inWindow(u"toastMessage"_s)->isVisible());
    QCOMPARE(inWindow(u"toastMessage"_s)->property("text").toString(), u"Question must have text or a file"_s);

    // A newly attached file makes it ready and changes the hint.
    viewModel()->setQuestionFileFromBytes(silentWav(300), u"audio/wav"_s, std::nullopt, u"clip.wav"_s);
    QCOMPARE(inWindow(u"readinessText"_s)->property("text").toString(), u"✓ Ready"_s);
    QCOMPARE(inWindow(u"questionField"_s)->property("placeholderText").toString(),
             u"Question text (optional — file attached)"_s);
    QVERIFY(inWindow(u"questionFileChip"_s)->isVisible());
    // The button becomes usable only when the picked clip is ready to play, which takes a moment
    // longer than the chip does to appear.
    QTRY_VERIFY(inWindow(u"audioPlayButton"_s) && inWindow(u"audioPlayButton"_s)->isEnabled());
    viewModel()->clearQuestionFile();
    QCOMPARE(inWindow(u"readinessText"_s)->property("text").toString(), u"Text or File required"_s);

    area->setProperty("text", u"Which sign?"_s);
    QCOMPARE(inWindow(u"readinessText"_s)->property("text").toString(), u"✓ Ready"_s);
    QVERIFY(inWindow(u"questionFormatter"_s)->isVisible());
    // The view model's own check: choice A has nothing yet.
    m_fixture->server().clearRequests();
    click(inWindow(u"editorSave"_s));
    QTRY_COMPARE(bannerTexts(), QStringList{u"Choice A must have text or a file"_s});
    QVERIFY(inWindow(u"questionEditor"_s)->isVisible());
    QCOMPARE(m_fixture->server().requestCount(), size_t(0));

    // An attached picture of a choice shows its preview.
    const QByteArray png = pngBytes(60, 40, Qt::darkCyan);
    // The bytes are PNG although the type and the name say JPEG, so the preview has to work from
    // the content.
    viewModel()->setChoiceFileFromBytes(0, png, u"image/jpeg"_s, std::nullopt, u"choice_A_1.jpg"_s);
    QTRY_VERIFY(inWindow(u"pickedImagePreview"_s));
    QVERIFY(!inWindow(u"choiceFileA"_s)->findChild<QQuickItem *>(u"currentBadge"_s)->isVisible());
    // The picture the preview has loaded.
    const auto shownPicture = [this] {
        // Yields no bytes until the image is fully loaded. Afterwards it reads the very file the
        // image was loaded from, which tells two pictures apart even when their names are equal.
        QQuickItem *shown = inWindow(u"pickedImage"_s);
        if (!shown || shown->property("status").toInt() != 1) // Image.Ready
            return QByteArray();
        QFile file(shown->property("source").toUrl().toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_COMPARE(shownPicture(), png);
    // A second picture for the same choice, even under the same name, shows in place of
    // the first at once.
    const QByteArray secondPng = pngBytes(60, 40, Qt::darkRed);
    viewModel()->setChoiceFileFromBytes(0, secondPng, u"image/jpeg"_s, std::nullopt, u"choice_A_1.jpg"_s);
    QTRY_COMPARE(shownPicture(), secondPng);
    if (qEnvironmentVariableIsSet("AUTHORING_SHOTS"))
        m_fixture->window()->grabWindow().save(u"/tmp/authoring-editor.png"_s);
    // Outside the panel closes the dialog.
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(!inWindow(u"questionEditor"_s)->isVisible());
}

// After adding, the dialog stays open and is reset for the next question, whereas saving an edit
// closes it. The case fills in every field, saves, and then checks both what was sent and what the
// editor shows.
void TestQuestionScreens::editorStaysForTheNextQuestionAfterAdding()
{
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    click(item(u"addButton"_s));
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    inWindow(u"questionField"_s)->property("area").value<QQuickItem *>()->setProperty("text", u"First?"_s);
    // Each choice is filled by a real key press in its focused field, so the path from the field
    // to the view model is tested too. All four need a value, or the view model refuses to save.
    for (const QString &letter : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) {
        auto *field = inWindow(u"choiceField"_s + letter);
        field->forceActiveFocus();
        QTest::keyClick(m_fixture->window(), Qt::Key_X);
    }
    viewModel()->setQuestionType(u"listening"_s);
    m_fixture->server().answer("POST", kList, {201, {}, R"({"success":true,"message":"Question created"})",
                                                "application/json", 250ms});
    // Answers the reload after saving, so that the total goes from 12 to 13.
    m_fixture->server().answerJson("GET", kList, 200, page(1, 8, 13));
    click(inWindow(u"editorSave"_s));
    QTRY_VERIFY(inWindow(u"processingOverlay"_s)->isVisible());
    QTRY_VERIFY(!inWindow(u"processingOverlay"_s)->isVisible());
    QCOMPARE(bannerTexts(), QStringList{u"Question created"_s});
    const auto sent = m_fixture->server().requests();
    // The reload follows the POST, so the last request is not the one wanted and the POST is
    // picked out by its method.
    const auto post = std::find_if(sent.cbegin(), sent.cend(), [](const auto &r) { return r.method == "POST"; });
    QVERIFY(post != sent.cend());
    // Parts are read by position: 0 is the quiz set, 1 the question, 2 the correct answer and 3
    // the type.
    QCOMPARE(post->parts.at(1).content, "First?");
    QCOMPARE(post->parts.at(3).content, "listening");
    // Open and empty, answer A and Reading again, in the same mode.
    QVERIFY(inWindow(u"questionEditor"_s)->isVisible());
    QCOMPARE(inWindow(u"editorTitle"_s)->property("text").toString(), u"Add Question"_s);
    QCOMPARE(inWindow(u"questionField"_s)->property("text").toString(), QString());
    QCOMPARE(inWindow(u"choiceFieldB"_s)->property("text").toString(), QString());
    QCOMPARE(inWindow(u"correctAnswerBox"_s)->property("displayText").toString(), u"Answer A"_s);
    QCOMPARE(inWindow(u"questionTypeBox"_s)->property("currentText").toString(), u"Reading"_s);
    QTRY_COMPARE(item(u"countLine"_s)->property("text").toString(), u"13 questions total"_s);
}

// Follows one edit from opening to saving, and then two edits whose question is gone from the
// list. An edit belongs to a question id in a particular quiz set and not to a row, and saving
// must refuse when that question is no longer listed.
void TestQuestionScreens::editorLetsGoOfAnEditedQuestion()
{
    Json stored = Json::parse(page(1, 8, 12));
    stored["data"]["questions"][1]["choice_C"]["file"] = "media/c.mp3";
    m_fixture->server().answerJson("GET", kList, 200, stored.dump());
    QVERIFY(openPage());
    // The shared view model still lists the last case's questions until this page's load.
    QTRY_VERIFY(viewModel()->questions().size() == 8
                && viewModel()->questions().at(1).choiceCFilePath == std::optional(u"media/c.mp3"_s));
    auto *state = m_page->findChild<QuizSetDetailPageState *>();
    // startEdit takes the row: row 1 is question 2, so the save further down is answered at "/2".
    state->startEdit(1);
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    QCOMPARE(inWindow(u"editorTitle"_s)->property("text").toString(), u"Edit Question"_s);
    QCOMPARE(inWindow(u"questionField"_s)->property("text").toString(), u"Question 2"_s);
    QCOMPARE(inWindow(u"choiceFieldC"_s)->property("text").toString(), u"다"_s);
    QCOMPARE(inWindow(u"correctAnswerBox"_s)->property("displayText").toString(), u"Answer B"_s);
    // The backend cannot be told to drop a stored file: the editor
    // offers no removal of the stored file and says that an emptied field is saved empty.
    auto *storedChip = inWindow(u"choiceFileC"_s);
    QVERIFY(storedChip->isVisible());
    QVERIFY(storedChip->findChild<QQuickItem *>(u"currentBadge"_s)->isVisible());
    QVERIFY(!storedChip->findChild<QQuickItem *>(u"removeFile"_s)->isVisible());
    QVERIFY(inWindow(u"editKeepsStoredNote"_s)->isVisible());

    m_fixture->server().answerJson("POST", kList + "/2", 200, R"({"success":true,"message":"Question updated"})");
    click(inWindow(u"editorSave"_s));
    QTRY_COMPARE(bannerTexts(), QStringList{u"Question updated"_s});
    // Saved: the dialog closes and no longer names question 2.
    QTRY_VERIFY(!inWindow(u"questionEditor"_s)->isVisible());
    // Were the id kept, the next save from the dialog could overwrite question 2.
    QVERIFY(!state->editedQuestionId());
    QVERIFY(!state->editorIsEdit());

    // An edit whose question left the list sends nothing and keeps the entries.
    state->startEdit(0);
    m_fixture->server().answerJson("GET", kList, 200, page(50, 3, 3));
    // Replaces the list under the open edit of question 1 with questions 50 to 52. Row 0 still
    // exists, so a check by row alone would save over question 50.
    await(viewModel()->fetchQuestions(m_page.get(), 7));
    m_fixture->server().clearRequests();
    // The save reports failure and sends nothing, and the processing state must not be left on.
    QVERIFY(!await(state->saveQuestion(u"Question 1"_s)));
    QCOMPARE(m_fixture->server().requestCount(), size_t(0));
    QVERIFY(!state->isProcessing());

    // Nor is a question of another quiz set that the list now holds under the same id.
    state->startEdit(0);
    QCOMPARE(state->editedQuestionId().value_or(-1), qint64(50));
    m_fixture->server().answerJson("GET", "/api/quiz-sets/9/questions", 200, page(50, 1, 1));
    // Loads quiz set 9, whose only question has the id 50 as well. The id now matches, so only a
    // comparison of the quiz set can stop the save.
    await(viewModel()->fetchQuestions(m_page.get(), 9));
    QCOMPARE(viewModel()->questions().first().id, 50);
    m_fixture->server().clearRequests();
    QVERIFY(!await(state->saveQuestion(u"Question 50"_s)));
    QCOMPARE(m_fixture->server().requestCount(), size_t(0));
}

void TestQuestionScreens::closedEditorForgetsPickedFiles_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("Cancel") << u"editorCancel"_s;
    QTest::newRow("close button") << u"editorClose"_s;
    QTest::newRow("press outside") << QString();
}

void TestQuestionScreens::closedEditorForgetsPickedFiles()
{
    QFETCH(QString, closeBy);
    Json stored = Json::parse(page(1, 8, 12));
    stored["data"]["questions"][1]["question_file"] = "media/q2.png";
    stored["data"]["questions"][1]["choice_C"]["file"] = "media/c2.png";
    m_fixture->server().answerJson("GET", kList, 200, stored.dump());
    QVERIFY(openPage());
    // The view model outlives the page: wait for this page's own list, not the last case's.
    const auto listLoaded = [this] {
        // init cleared the recorded requests, so a request for the list can only come from this
        // page. It has to be seen and finished: before it is sent, the view model is not loading
        // either.
        const auto sent = m_fixture->server().requests();
        return !viewModel()->isLoading()
            && std::any_of(sent.cbegin(), sent.cend(), [](const auto &r) { return r.path == kList; });
    };
    QTRY_VERIFY(listLoaded());
    QVERIFY(viewModel()->questions().at(1).questionFilePath == std::optional(u"media/q2.png"_s));

    // A new question gets pictures for itself and for choice C, as the file dialog hands
    // them over, and is then left unsaved.
    QTemporaryDir pictures;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString picked = pictures.filePath(u"picked.png"_s);
    QVERIFY(picture.save(picked));
    click(item(u"addButton"_s));
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    viewModel()->pickQuestionFile(u"image"_s, QUrl::fromLocalFile(picked));
    viewModel()->pickChoiceFile(2, u"image"_s, QUrl::fromLocalFile(picked));
    QVERIFY(viewModel()->questionFileBytes());
    QVERIFY(viewModel()->choices().at(2).hasFile());
    // The view model works on a copy of the picked file. Its path is kept here, because after
    // closing the view model no longer knows it and the copy has to be gone from disk.
    const QString copy = viewModel()->questionFile().value_or(QString());
    QVERIFY(QFileInfo::exists(copy));
    if (closeBy.isEmpty())
        QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    else
        click(inWindow(closeBy));
    QTRY_VERIFY(!inWindow(u"questionEditor"_s)->isVisible());
    QVERIFY(!viewModel()->questionFileBytes());
    QVERIFY(!viewModel()->choices().at(2).hasFile());
    QVERIFY(!QFileInfo::exists(copy)); // the editor's own copy, never the picked file
    // Cleaning up may delete the editor's copy but not the user's own picture.
    QVERIFY(QFileInfo::exists(picked));

    // Question 2 saved unchanged carries no file part: its stored files stay its own.
    auto *state = m_page->findChild<QuizSetDetailPageState *>();
    state->startEdit(1);
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    // The stored file is shown as the current one, which means that nothing from the abandoned new
    // question has taken its place.
    QCOMPARE(inWindow(u"choiceFileC"_s)->findChild<QQuickItem *>(u"currentBadge"_s)->isVisible(), true);
    m_fixture->server().clearRequests();
    m_fixture->server().answerJson("POST", kList + "/2", 200, R"({"success":true,"message":"Question updated"})");
    click(inWindow(u"editorSave"_s));
    QTRY_COMPARE(bannerTexts(), QStringList{u"Question updated"_s});
    const auto sent = m_fixture->server().requests();
    const auto post = std::find_if(sent.cbegin(), sent.cend(), [](const auto &r) { return r.method == "POST"; });
    QVERIFY(post != sent.cend());
    QCOMPARE(post->path, kList + "/2");
    QStringList names;
    for (const LoopbackServer::Part &part : post->parts) {
        names.append(QString::fromStdString(part.name));
        // Only a file part has a file name, so an empty one shows that the part is plain text.
        QVERIFY2(part.filename.empty(), part.name.c_str());
    }
    // The complete list in order. A leftover picture would add a part for the question's file or
    // for choice C and replace the stored file on the backend.
    QCOMPARE(names, (QStringList{u"quiz_set_id"_s, u"question"_s, u"correct_answer"_s, u"question_type"_s,
                                 u"choice_A_text"_s, u"choice_B_text"_s, u"choice_C_text"_s, u"choice_D_text"_s}));
}

// Each gesture is tried on a chip of its own. The words of "Hello, world ok" lie at 0 to 6, 7 to
// 12 and 13 to 15, and these are the ranges expected for tap, double tap and long press.
void TestQuestionScreens::formatterGestures()
{
    QVERIFY(openPage());
    QTRY_COMPARE(viewModel()->questions().size(), 8);
    click(item(u"addButton"_s));
    QTRY_VERIFY(inWindow(u"questionEditor"_s)->isVisible());
    inWindow(u"questionField"_s)->property("area").value<QQuickItem *>()->setProperty("text", u"Hello, world ok"_s);
    QTRY_VERIFY(inWindow(u"formatChip2"_s));
    auto *vm = viewModel();

    // Tap: bold, only once the double-tap interval has passed.
    // Until the flow has laid the new chips out they lie on top of one another, and a click
    // would reach every one of them.
    const auto laidOut = [this] {
        const QPointF first = inWindow(u"formatChip0"_s)->position();
        const QPointF second = inWindow(u"formatChip1"_s)->position();
        const QPointF third = inWindow(u"formatChip2"_s)->position();
        return first != second && second != third && first != third;
    };
    QTRY_VERIFY(laidOut());
    click(inWindow(u"formatChip0"_s));
    // Right after the click nothing may have changed, since it could still be the first half of a
    // double tap.
    QVERIFY(vm->questionFormatting().isEmpty());
    QTRY_COMPARE(vm->questionFormatting().bold(), (Ranges{{0, 6}}));

    // Double tap: italic only.
    auto *second = inWindow(u"formatChip1"_s);
    // The point is worked out before both clicks, so they follow each other well within 400 ms and
    // hit the same spot.
    const QPoint centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint();
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_COMPARE(vm->questionFormatting().italic(), (Ranges{{7, 12}}));
    // Past the double-tap time: the first tap must not act on its own afterwards.
    waitPast(Timings::current().doubleTap);
    // Bold still covers only the first word: the first half of the double tap was not counted as a
    // single tap as well.
    QCOMPARE(vm->questionFormatting().bold(), (Ranges{{0, 6}}));

    // Long press: underline.
    auto *third = inWindow(u"formatChip2"_s);
    const QPoint at = third->mapToScene(QPointF(third->width() / 2, third->height() / 2)).toPoint();
    QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, at);
    // The button is still held down here, so underlining has to come from the time pressed and not
    // from the release.
    QTRY_COMPARE(vm->questionFormatting().underline(), (Ranges{{13, 15}}));
    QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(vm->questionFormatting().bold(), (Ranges{{0, 6}}));

    // The chip shows it; Clear all empties the formatting.
    QTRY_COMPARE(inWindow(u"formatChip1"_s)->property("look").toString(), u"italic"_s);
    click(inWindow(u"questionFormatter"_s)->findChild<QQuickItem *>(u"clearFormatting"_s));
    QTRY_VERIFY(vm->questionFormatting().isEmpty());
}

// The moc output has to be included after this line, because the class with Q_OBJECT is defined in
// this source file and not in a header.
OVIK_TEST_MAIN(TestQuestionScreens)
#include "tst_question_screens.moc"
