/*
 * Runs the quiz set's question page in a real application window against a loopback HTTP server,
 * sends it key and mouse events, and checks both what the window shows and which requests arrive.
 * A test hands its list answer to openPage(), which starts the window, waits for the dashboard and
 * pushes the question page. Slow or failing answers are set up before the key or click that
 * triggers them, so the state in between can be observed. Server and environment are members
 * rebuilt around each test, while the window is local to the test and so is gone before cleanup()
 * takes them down. Layers are told apart by comparing the popup around the focused item with the
 * popup the test opened.
 */
#include "app_window.h"
#include "loopback_server.h"
#include "question_pages.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "screens/authoring/server_media_file.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/keyboard_navigation.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Answers /api/auth/me. openPage() waits for AdminDashboardPage, so the user reported here has to
// be an administrator.
const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
// The same path serves GET for the list and POST for a new question, and a delete appends the
// question's id. The 7 must match the quizSetId that openPage() pushes.
const std::string kList = "/api/quiz-sets/7/questions";

using QuestionPages::page;
using QuestionPages::question;

// Takes questions already built, so a test can alter one before it goes into the answer. The total
// is independent of how many questions are passed.
std::string listOf(const Json &questions, int total, int perPage = 8)
{
    return Json{{"success", true}, {"data", {{"questions", questions}, {"total", total}, {"per_page", perPage}}}}.dump();
}

// The first question of the list carries a stored picture, which the editor lies over.
std::string listWithPicture()
{
    Json list = Json::array({question(1), question(2)});
    // The page fetches this path below /api/res/, where init() has a PNG ready.
    list[0]["question_file"] = "media/q1.png";
    return listOf(list, 2);
}

// The full-screen view of the thumbnail's picture.
QObject *viewerOf(QQuickItem *thumbnail)
{
    // Climbs from the thumbnail and looks only at the direct children of each ancestor, so the
    // nearest viewer wins. A search through whole subtrees could return the viewer of another
    // card.
    for (QQuickItem *item = thumbnail; item; item = item->parentItem()) {
        if (QObject *viewer = item->findChild<QObject *>(u"imageViewer"_s, Qt::FindDirectChildrenOnly))
            return viewer;
    }
    return nullptr;
}

// Types the text key by key (ASCII), as a person at the keyboard would.
void typeKeys(QWindow *window, const QString &text)
{
    // toLatin1() gives 0 for a character outside Latin-1, so text such as the Korean choices
    // cannot be typed this way.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// The question screens in the application window, used from the keyboard and the mouse as an
// administrator would: the editor, its processing overlay and the delete confirmation are
// layers that keep every key and tap from what lies beneath, and each sends once.
class TestQuestionKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void questionWithPictureAndFormattedWordIsAddedByKeys();
    void layersKeepKeysAndTapsFromThePage_data();
    void layersKeepKeysAndTapsFromThePage();
    void wordChipTapReachesNoCardBeneath();
    void doubleClickSendsOnce_data();
    void doubleClickSendsOnce();
    void focusedEditorFieldScrollsIntoView();
    void refusedSaveLeavesTheEditorInUse();
    void backWaitsForARunningSave();
    void failingNextPageIsNotAskedForOnEveryScroll();
    void startedVideoStaysWithinItsCard();
    void longMediaDownloadShowsItsProgressWithCancel_data();
    void longMediaDownloadShowsItsProgressWithCancel();

private:
    // The window on the question page of quiz set 7, its list loaded.
    std::unique_ptr<AppWindow> openPage(const std::string &list);
    // Presses Tab until the item has the focus; false when it is never reached.
    static bool tabTo(AppWindow &app, QQuickItem *target, int presses = 80);
    static NewQuizSetQuestionsViewModel *viewModel(AppWindow &app);
    // Opens the editor for a new question with the Add button, by keys.
    static QObject *openEditorByKeys(AppWindow &app);
    // Types a question and a text for every choice into the open editor, by keys.
    static bool fillEditorByKeys(AppWindow &app, const QString &questionText);
    // The layer that holds the window's focus, else null.
    static QObject *focusLayer(AppWindow &app);
    // The item of that name that is on view anywhere in the window, else null.
    static QQuickItem *shown(AppWindow &app, const QString &name);
    [[nodiscard]] size_t sent(const std::string &method) const;

    // Declared before m_env, so that it also outlives it when the object is destroyed.
    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it is built from the server's origin, which exists only once init() has
    // made the server.
    std::optional<TestEnvironment> m_env;
};

// Qt Test calls this before every test function and again for every data row, so no answer or
// recorded request carries over from one row to the next.
void TestQuestionKeyboard::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // Short times keep the tests quick, but their proportions matter: the 600 ms retry pause has
    // to outlast the eight scroll ticks of 50 ms in failingNextPageIsNotAskedForOnEveryScroll(),
    // about 400 ms together.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .doubleTap = 150ms, .longPress = 400ms,
                                              .pageRetryPause = 600ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answer("GET", "/api/res/media/q1.png", {200, {}, pngBytes(80, 60, Qt::darkCyan).toStdString(), "image/png"});
}

void TestQuestionKeyboard::cleanup()
{
    // The environment was set up with the server's origin, so it goes first and the server last.
    m_env.reset();
    m_server.reset();
}

// Gives null as soon as a step fails, which the caller's QVERIFY(app) turns into a test failure.
// The caller owns the window and must keep it alive while it uses items or the view model from it.
std::unique_ptr<AppWindow> TestQuestionKeyboard::openPage(const std::string &list)
{
    // Set before the window exists, so the answer is ready whenever the page asks for its list.
    m_server->answerJson("GET", kList, 200, list);
    auto app = std::make_unique<AppWindow>();
    // The conditions run in order and stop at the first failure: the question page is pushed only
    // onto a settled dashboard. That gives the depth of 2 which later checks rely on.
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000)
        || !app->pushScreen(u"QuizSetDetailPage"_s, {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock 1"_s}}))
        return {};
    // Not loading is not enough alone, since it can also hold before a load has begun. The listed
    // id must be 7 and at least two requests must have reached the server.
    const bool loaded = QTest::qWaitFor(
        [&] {
            auto *vm = viewModel(*app);
            return vm && !vm->isLoading() && vm->listedQuizSetId() == 7 && m_server->requestCount() >= 2;
        },
        5000);
    // The Add button must also have stopped moving, because tests go on to use positions and focus
    // on this page at once.
    QQuickItem *add = app->waitForShown(u"addButton"_s);
    if (!loaded || !add || !AppWindow::waitUntilAtRest(add))
        return {};
    return app;
}

bool TestQuestionKeyboard::tabTo(AppWindow &app, QQuickItem *target, int presses)
{
    return app.tabTo(target, presses);
}

NewQuizSetQuestionsViewModel *TestQuestionKeyboard::viewModel(AppWindow &app)
{
    QQuickItem *page = app.currentPage();
    // value() yields null when the property is absent or holds another type, so callers that poll
    // have to test the result.
    return page ? page->property("viewModel").value<NewQuizSetQuestionsViewModel *>() : nullptr;
}

// Returns the popup around the editor panel, the same kind of pointer focusLayer() gives, so the
// two can be compared directly. Null means the button was not reached or the panel did not come to
// rest.
QObject *TestQuestionKeyboard::openEditorByKeys(AppWindow &app)
{
    if (!tabTo(app, app.find(u"addButton"_s)))
        return nullptr;
    QTest::keyClick(app.window, Qt::Key_Return);
    QQuickItem *panel = app.waitForShown(u"editorPanel"_s);
    if (!panel || !AppWindow::waitUntilAtRest(panel))
        return nullptr;
    return KeyboardNavigation::popupOf(panel);
}

bool TestQuestionKeyboard::fillEditorByKeys(AppWindow &app, const QString &questionText)
{
    // The field wraps an inner text area, and it is this area that takes the focus, so it is the
    // target for Tab.
    auto *area = app.find(u"questionField"_s)->property("area").value<QQuickItem *>();
    if (!tabTo(app, area))
        return false;
    typeKeys(app.window, questionText);
    // Each tabTo() goes on from the field just filled. The texts become "choice A" to "choice D",
    // and the add test looks for the last of them in the request.
    for (const QString &letter : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) {
        if (!tabTo(app, app.find(u"choiceField"_s + letter)))
            return false;
        typeKeys(app.window, u"choice "_s + letter);
    }
    return true;
}

QObject *TestQuestionKeyboard::focusLayer(AppWindow &app)
{
    QQuickItem *focus = app.window->activeFocusItem();
    return focus ? KeyboardNavigation::popupOf(focus) : nullptr;
}

// Counts from the start of the test or from the last clearRequests(), since each test has a server
// of its own.
size_t TestQuestionKeyboard::sent(const std::string &method) const
{
    const auto requests = m_server->requests();
    return size_t(std::count_if(requests.cbegin(), requests.cend(), [&](const auto &r) { return r.method == method; }));
}

void TestQuestionKeyboard::questionWithPictureAndFormattedWordIsAddedByKeys()
{
    auto app = openPage(page(1, 2, 2));
    QVERIFY(app);
    QObject *editor = openEditorByKeys(*app);
    QVERIFY(editor);
    QVERIFY(fillEditorByKeys(*app, u"Which sign?"_s));

    // The picture, as the file picker hands it over.
    QTemporaryDir pictures;
    const QString picked = pictures.filePath(u"sign.png"_s);
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pngBytes(120, 80, Qt::darkRed)) > 0);
    // Closing flushes the bytes to disk before the view model is given the path.
    file.close();
    auto *vm = viewModel(*app);
    vm->pickQuestionFile(u"image"_s, QUrl::fromLocalFile(picked));
    // The bytes may arrive after the call returns. Saving before they are there could send the
    // question without its picture.
    QTRY_VERIFY(vm->questionFileBytes());

    // "Which" bold by Space (a tap, once the double-tap time has passed), "sign?" underlined by U.
    QQuickItem *which = app->waitForShown(u"formatChip0"_s);
    QVERIFY(which && AppWindow::waitUntilAtRest(which));
    QVERIFY(tabTo(*app, which));
    QTest::keyClick(app->window, Qt::Key_Space);
    // Ranges count characters with the end excluded: "Which" covers 0 to 4, so its range is {0,
    // 5}. The check retries because a tap counts only after the 150 ms double-tap time.
    QTRY_COMPARE(vm->questionFormatting().bold(), (WordFormattingRanges::Ranges{{0, 5}}));
    // At most two presses, so the next word's chip has to follow closely in the Tab order.
    QVERIFY(tabTo(*app, app->find(u"formatChip1"_s), 2));
    QTest::keyClick(app->window, Qt::Key_U);
    // The space is at 5, so "sign?" starts at 6 and ends before 11. Unlike the tap, U is expected
    // to act at once, hence no retry.
    QCOMPARE(vm->questionFormatting().underline(), (WordFormattingRanges::Ranges{{6, 11}}));
    QCOMPARE(focusLayer(*app), editor);

    m_server->answerJson("POST", kList, 201, R"({"success":true,"message":"Question created"})");
    // Forgets the requests made while opening the page, so the search below sees only what follows
    // the save.
    m_server->clearRequests();
    QVERIFY(tabTo(*app, app->find(u"editorSave"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(sent("POST") == 1);
    const auto requests = m_server->requests();
    // The count of one POST was confirmed just above, so the search finds an entry and the
    // iterator may be dereferenced.
    const auto post = std::find_if(requests.cbegin(), requests.cend(), [](const auto &r) { return r.method == "POST"; });
    // Keyed by part name for lookup. Reading an absent name with [] would insert an empty part, so
    // the presence of question_file is checked with count() before its contents are read.
    std::map<std::string, LoopbackServer::Part> parts;
    for (const LoopbackServer::Part &part : post->parts)
        parts[part.name] = part;
    QCOMPARE(parts["question"].content, "Which sign?");
    QCOMPARE(parts["choice_D_text"].content, "choice D");
    const Json formatting = Json::parse(parts["question_word_formatting"].content);
    QCOMPARE(formatting["bold"], json(R"([{"start":0,"end":5}])"));
    QCOMPARE(formatting["underline"], json(R"([{"start":6,"end":11}])"));
    QVERIFY(parts.count("question_file"));
    QVERIFY(!parts["question_file"].filename.empty());
    QVERIFY2(QByteArray::fromStdString(parts["question_file"].contentType).startsWith("image/"),
             parts["question_file"].contentType.c_str());
    QVERIFY(parts["question_file"].content.size() > 8);
    QTRY_VERIFY(app->bannerTexts().contains(u"Question created"_s));
}

void TestQuestionKeyboard::layersKeepKeysAndTapsFromThePage_data()
{
    QTest::addColumn<QString>("layer");
    QTest::newRow("question editor") << u"editor"_s;
    QTest::newRow("processing overlay over the editor") << u"processing"_s;
    QTest::newRow("delete confirmation") << u"delete"_s;
}

// In every row, open is the layer that must hold the focus and opener the button that led to it.
// The processing row first goes through the editor, so its overlay lies over a second layer.
void TestQuestionKeyboard::layersKeepKeysAndTapsFromThePage()
{
    QFETCH(QString, layer);
    auto app = openPage(listWithPicture());
    QVERIFY(app);
    QQuickItem *opener = nullptr;
    QObject *open = nullptr;
    if (layer == u"delete"_s) {
        opener = app->find(u"questionMenuButton"_s);
        QVERIFY(tabTo(*app, opener));
        QTest::keyClick(app->window, Qt::Key_Return);
        QQuickItem *deleteItem = app->waitForShown(u"deleteItem"_s);
        QVERIFY(deleteItem && AppWindow::waitUntilAtRest(deleteItem));
        // Stops as soon as the entry has the focus, so it works whether or not the menu focuses an
        // entry when it opens. Three presses are the limit.
        for (int i = 0; i < 3 && app->window->activeFocusItem() != deleteItem; ++i)
            QTest::keyClick(app->window, Qt::Key_Down);
        QCOMPARE(app->window->activeFocusItem(), deleteItem);
        QTest::keyClick(app->window, Qt::Key_Return);
        QQuickItem *message = app->waitForShown(u"deleteMessage"_s);
        QVERIFY(message && AppWindow::waitUntilAtRest(message));
        open = KeyboardNavigation::popupOf(message);
        QTRY_COMPARE(focusLayer(*app), open);
    } else {
        opener = app->find(u"addButton"_s);
        open = openEditorByKeys(*app);
        QVERIFY(open);
        if (layer == u"processing"_s) {
            QVERIFY(fillEditorByKeys(*app, u"Slow?"_s));
            // Held back for 1500 ms so that the overlay stays up while the Tab presses and clicks
            // below run against it.
            m_server->answer("POST", kList, {500, {}, R"({"success":false,"message":"Server error"})",
                                             "application/json", 1500ms});
            QVERIFY(tabTo(*app, app->find(u"editorSave"_s)));
            QTest::keyClick(app->window, Qt::Key_Return);
            QQuickItem *card = app->waitForShown(u"processingOverlay"_s);
            QVERIFY(card);
            open = KeyboardNavigation::popupOf(card);
            QTRY_COMPARE(focusLayer(*app), open);
        }
    }
    // Taken once the layer is up, as the baseline for the request count at the end.
    const qsizetype requestsBefore = qsizetype(m_server->requestCount());

    // Tab and Shift+Tab stay inside.
    for (int i = 0; i < 30; ++i) {
        // Two steps forward and one back, repeated: 30 presses make 20 forward and 10 backward, a
        // net 10 forward. The focus so moves in both directions, and each press is checked by
        // itself.
        QTest::keyClick(app->window, Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(focusLayer(*app) == open, qPrintable(u"Tab %1 left the layer for %2"_s.arg(i).arg(
                                              app->window->activeFocusItem() ? app->window->activeFocusItem()->objectName() : u"nothing"_s)));
    }
    // The window's back key, and Return and Space on whatever has the focus inside, leave the page where it is.
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(app->currentPageName(), u"QuizSetDetailPage"_s);
    // The dashboard and the question page on top of it.
    QCOMPARE(app->depth(), 2);

    // A tap on the thumbnail beneath opens no picture; on the back button beneath it leaves
    // nothing (a closable layer closes).
    QQuickItem *thumbnail = app->find(u"thumbnailImage"_s);
    QVERIFY(thumbnail);
    // Found before the click, because the viewer object exists while closed and its visible
    // property is what tells whether the tap got through.
    QObject *viewer = viewerOf(thumbnail);
    QVERIFY(viewer);
    const QPointF thumb = thumbnail->mapToScene(QPointF(thumbnail->width() / 2, thumbnail->height() / 2));
    // Sent to a point in the window and not to the thumbnail, so it is delivered to whatever lies
    // on top there.
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, thumb.toPoint());
    QQuickItem *back = app->find(u"backButton"_s);
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier,
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    // Gives a wrongly delivered tap time to take effect; checked at once, the conditions below
    // could pass too early.
    waitRoundTrips();
    QVERIFY(!viewer->property("visible").toBool());
    QCOMPARE(app->currentPageName(), u"QuizSetDetailPage"_s);
    QCOMPARE(app->depth(), 2);
    if (layer == u"processing"_s) {
        // Nothing closes it while the save runs; afterwards the editor has the keys again:
        // Escape closes it and the focus goes back to the Add button.
        QTest::keyClick(app->window, Qt::Key_Escape);
        QVERIFY(open->property("visible").toBool());
        // The limit of 5 seconds leaves ample room for the 1500 ms answer.
        QTRY_VERIFY_WITH_TIMEOUT(!open->property("visible").toBool(), 5000);
        QObject *editor = app->currentPage()->findChild<QObject *>(u"questionEditorDialog"_s);
        QVERIFY(editor->property("visible").toBool());
        QTRY_COMPARE(focusLayer(*app), editor);
        QTest::keyClick(app->window, Qt::Key_Escape);
        QTRY_VERIFY(!editor->property("visible").toBool());
    } else {
        // The editor and the delete confirmation close by a click outside them, so the taps above
        // are enough.
        QTRY_VERIFY(!open->property("visible").toBool());
    }
    // The processing row allows for one request more, its save. The other rows must send nothing.
    QCOMPARE(qsizetype(m_server->requestCount()), requestsBefore + (layer == u"processing"_s ? 1 : 0));
    QVERIFY(!viewer->property("visible").toBool());

    // Opened and closed again by keys, the focus goes back to the opener.
    if (layer == u"delete"_s)
        return;
    // The editor and processing rows share the Add button as opener, so both end with this check.
    QVERIFY(tabTo(*app, opener));
    QTest::keyClick(app->window, Qt::Key_Return);
    // Waits for opened, which a popup reports only once its opening transition has finished, so
    // that Escape does not arrive halfway through.
    QTRY_VERIFY(focusLayer(*app) && focusLayer(*app)->property("opened").toBool());
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_COMPARE(app->window->activeFocusItem(), opener);
}

void TestQuestionKeyboard::wordChipTapReachesNoCardBeneath()
{
    auto app = openPage(listWithPicture());
    QVERIFY(app);
    QVERIFY(openEditorByKeys(*app));
    QVERIFY(tabTo(*app, app->find(u"questionField"_s)->property("area").value<QQuickItem *>()));
    // Enough words for chips over much of the editor's width and height.
    QString words;
    // Gives word0 to word39, and so the chips formatChip0 to formatChip39. Waiting for the last
    // one below means the whole row of words has been turned into chips.
    for (int i = 0; i < 40; ++i)
        words += u"word%1 "_s.arg(i);
    typeKeys(app->window, words);
    QQuickItem *last = app->waitForShown(u"formatChip39"_s);
    QVERIFY(last && AppWindow::waitUntilAtRest(last));
    QObject *viewer = viewerOf(app->find(u"thumbnailImage"_s));
    QVERIFY(viewer);
    auto *vm = viewModel(*app);
    for (int i = 0; i < 40; ++i) {
        QQuickItem *chip = app->find(u"formatChip%1"_s.arg(i));
        QVERIFY(chip);
        // A chip that is hidden or covered is left out, since a click at its place would land on
        // another item and say nothing about chips.
        if (!chip->isVisible() || !app->isOnTop(chip))
            continue;
        app->click(chip);
    }
    // The last tap counts only after the double-tap time, so the formatting is read after that.
    waitPast(Timings::current().doubleTap);
    // Shows that taps did reach chips. Without it the viewer check would also pass if no click had
    // landed.
    QVERIFY(!vm->questionFormatting().bold().isEmpty());
    QVERIFY(!viewer->property("visible").toBool());
}

void TestQuestionKeyboard::doubleClickSendsOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Save Question") << u"editorSave"_s;
    QTest::newRow("Delete") << u"confirmDeleteButton"_s;
}

// Both answers are held back for 300 ms, so the extra clicks fall while the first request is still
// running.
void TestQuestionKeyboard::doubleClickSendsOnce()
{
    QFETCH(QString, button);
    auto app = openPage(page(1, 2, 2));
    QVERIFY(app);
    std::string method;
    if (button == u"editorSave"_s) {
        QVERIFY(openEditorByKeys(*app));
        QVERIFY(fillEditorByKeys(*app, u"Twice?"_s));
        m_server->answer("POST", kList, {201, {}, R"({"success":true,"message":"Question created"})",
                                         "application/json", 300ms});
        method = "POST";
    } else {
        app->click(app->find(u"questionMenuButton"_s));
        QQuickItem *deleteItem = app->waitForShown(u"deleteItem"_s);
        QVERIFY(deleteItem && AppWindow::waitUntilAtRest(deleteItem));
        app->click(deleteItem);
        // page(1, 2, 2) starts at id 1, so the first question's delete goes to the list path plus
        // "/1".
        m_server->answer("DELETE", kList + "/1", {200, {}, R"({"success":true,"message":"Question deleted"})",
                                                  "application/json", 300ms});
        method = "DELETE";
    }
    QQuickItem *target = app->waitForShown(button);
    QVERIFY(target && AppWindow::waitUntilAtRest(target));
    // Worked out once beforehand, so every click hits the same spot even if the button moves or
    // vanishes after the first.
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    // With the single click that follows, the button gets three presses in quick succession.
    QTest::mouseDClick(app->window, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, centre);
    // Waits beyond the 300 ms answer, so that a second request sent after the first has finished
    // would be counted too.
    waitPast(300ms, 3);
    QCOMPARE(sent(method), size_t(1));
}

void TestQuestionKeyboard::focusedEditorFieldScrollsIntoView()
{
    auto app = openPage(page(1, 2, 2));
    QVERIFY(app);
    QVERIFY(openEditorByKeys(*app));
    QQuickItem *body = app->find(u"editorBody"_s);
    QQuickItem *typeBox = app->find(u"questionTypeBox"_s);
    QVERIFY(body && typeBox);
    // True only when the whole box lies within the body. With a body 400 high, a box from 380 to
    // 420 does not count as shown, though half of it can be seen.
    const auto shown = [&] {
        const QRectF box = typeBox->mapRectToItem(body, QRectF(0, 0, typeBox->width(), typeBox->height()));
        return box.top() >= 0 && box.bottom() <= body->height();
    };
    // The box has to start out of view, or the check after tabbing would pass without any
    // scrolling.
    QVERIFY2(!shown(), "the window is tall enough to show the whole editor");
    QVERIFY(tabTo(*app, typeBox));
    QTRY_VERIFY(shown());
}

void TestQuestionKeyboard::refusedSaveLeavesTheEditorInUse()
{
    auto app = openPage(page(1, 2, 2));
    QVERIFY(app);
    QObject *editor = openEditorByKeys(*app);
    QVERIFY(editor);
    QVERIFY(tabTo(*app, app->find(u"questionField"_s)->property("area").value<QQuickItem *>()));
    typeKeys(app->window, u"No choices?"_s);
    // From here on the server must receive nothing: the missing choice is refused before a request
    // is made, which the count of 0 at the end confirms.
    m_server->clearRequests();
    QVERIFY(tabTo(*app, app->find(u"editorSave"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(app->bannerTexts().contains(u"Choice A must have text or a file"_s));
    // The processing overlay has come and gone: the editor has the keys, and Escape closes it.
    waitRoundTrips();
    QCOMPARE(focusLayer(*app), editor);
    // Moving to a choice field shows the editor still takes keys, and Escape is then pressed from
    // within a field.
    QVERIFY(tabTo(*app, app->find(u"choiceFieldA"_s)));
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!editor->property("visible").toBool());
    QCOMPARE(m_server->requestCount(), size_t(0));
}

void TestQuestionKeyboard::backWaitsForARunningSave()
{
    auto app = openPage(page(1, 2, 2));
    QVERIFY(app);
    QVERIFY(openEditorByKeys(*app));
    QVERIFY(fillEditorByKeys(*app, u"Saved?"_s));
    // The 1200 ms delay leaves time for all three attempts to go back while the save is running.
    m_server->answer("POST", kList, {201, {}, R"({"success":true,"message":"Question created"})",
                                     "application/json", 1200ms});
    QVERIFY(tabTo(*app, app->find(u"editorSave"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QVERIFY(app->waitForShown(u"processingOverlay"_s));
    // The window's back key and the page's back button, while "Processing…" shows.
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    app->click(app->find(u"backButton"_s));
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(app->bannerTexts().contains(u"Question created"_s), 5000);
    // The attempts must be dropped, not carried out late, so page and editor are checked after the
    // save has ended.
    QCOMPARE(app->currentPageName(), u"QuizSetDetailPage"_s);
    QVERIFY(app->find(u"questionEditor"_s)->isVisible());
    // Once it is over, Back leaves as ever.
    QTRY_VERIFY(!app->find(u"processingOverlay"_s)->isVisible());
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!app->find(u"questionEditor"_s)->isVisible());
    // Two steps are needed: Escape has closed the editor, and only now does the back key reach the
    // page.
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
}

void TestQuestionKeyboard::failingNextPageIsNotAskedForOnEveryScroll()
{
    // Eight questions of 24 are loaded, so the list has a reason to ask for page 2.
    auto app = openPage(page(1, 8, 24));
    QVERIFY(app);
    // Applies only to requests with page=2, so the first page keeps its own answer.
    m_server->answerJsonWhen("GET", kList, "page", "2", 500, R"({"success":false,"message":"Server error"})");
    QQuickItem *list = app->find(u"questionList"_s);
    QVERIFY(list);
    const auto nextPageRequests = [&] {
        const auto requests = m_server->requests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [](const auto &r) { return r.path == kList && r.queryValue("page") == "2"; });
    };
    // Wheel ticks at the end of the list, as a person scrolling on would.
    const auto tickAtTheEnd = [&](int tick) {
        // Turns the list's offset into a contentY. With originY 0, topMargin 16 and maxOffset
        // 1016, origin is -16 and end is 1000. Even ticks then go to 960 and odd ones to 980, so
        // successive ticks change contentY; setting the same value again would not count as
        // scrolling.
        const qreal origin = list->property("originY").toReal() - list->property("topMargin").toReal();
        const qreal end = list->property("maxOffset").toReal() + origin;
        list->setProperty("contentY", end - 40 + (tick % 2) * 20);
    };
    // The comma scrolls on every retry before counting, so the end is worked out afresh if the
    // list is still being laid out.
    QTRY_VERIFY((tickAtTheEnd(0), nextPageRequests() == 1));
    // The failed fetch must be over first. Otherwise the ticks below could be ignored because a
    // fetch is running, and not because of the pause.
    QTRY_VERIFY(!viewModel(*app)->isFetchingMore());
    // Eight ticks at 50 ms take about 400 ms, which stays within the 600 ms pause.
    for (int tick = 1; tick <= 8; ++tick) {
        tickAtTheEnd(tick);
        QTest::qWait(50);
    }
    QCOMPARE(nextPageRequests(), 1);
    // After the pause, scrolling asks again.
    m_server->answerJsonWhen("GET", kList, "page", "2", 200, page(9, 8, 24));
    waitPast(Timings::current().pageRetryPause);
    // Tick 8 left the list at the even position, so 9 and 10 both move it. The second must not add
    // a request of its own: the total stays at 2, and 8 + 8 questions make 16.
    tickAtTheEnd(9);
    tickAtTheEnd(10);
    QTRY_COMPARE(viewModel(*app)->questions().size(), 16);
    QCOMPARE(nextPageRequests(), 2);
}

void TestQuestionKeyboard::startedVideoStaysWithinItsCard()
{
    // A one-second H.264 clip, made here by ffmpeg.
    QTemporaryDir files;
    const QString clip = files.filePath(u"clip.mp4"_s);
    QProcess ffmpeg;
    // Ten small frames of a test pattern. The faststart flag puts the MP4 index at the front of
    // the file, so a player can read it before the rest.
    ffmpeg.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=160x90:rate=10:duration=1"_s,
                               u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-movflags"_s, u"+faststart"_s, clip});
    // Without a usable ffmpeg the test is skipped, unless OVIK_EXPECT_MEDIA is set; then a missing
    // clip is a failure and cannot go unnoticed.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        if (qEnvironmentVariableIsSet("OVIK_EXPECT_MEDIA"))
            QFAIL("ffmpeg could not make a clip");
        QSKIP("no ffmpeg to make a clip");
    }
    QFile file(clip);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_server->answer("GET", "/api/res/media/clip.mp4", {200, {}, file.readAll().toStdString(), "video/mp4"});
    Json list = Json::array({question(1), question(2), question(3)});
    list[0]["question_file"] = "media/clip.mp4";
    auto app = openPage(listOf(list, 3));
    QVERIFY(app);

    QQuickItem *placeholder = app->waitForShown(u"videoPlaceholder"_s);
    QVERIFY(placeholder && AppWindow::waitUntilAtRest(placeholder));
    app->click(placeholder);
    QQuickItem *picture = nullptr;
    // The button is looked up anew on each try, as it may not exist until the player has been
    // created. Its appearance shows that the video has started.
    QTRY_VERIFY_WITH_TIMEOUT((picture = app->find(u"videoPauseButton"_s)) && picture->isVisible(), 10000);

    // The first card holds the whole player, its controls too, and the next card starts below it.
    QQuickItem *pause = app->find(u"videoPauseButton"_s);
    QVERIFY(pause && pause->isVisible());
    QQuickItem *view = app->find(u"questionList"_s);
    auto *content = view->property("contentItem").value<QQuickItem *>();
    QQuickItem *first = nullptr;
    QQuickItem *second = nullptr;
    // Child order need not follow the row order, so cards are picked by index. An item without an
    // index also reads as 0, hence the first must contain the pause button and the second must
    // have a question.
    for (QQuickItem *card : content->childItems()) {
        if (card->property("index").toInt() == 0 && card->isAncestorOf(pause))
            first = card;
        else if (card->property("index").toInt() == 1 && card->property("question").isValid())
            second = card;
    }
    QVERIFY(first && second);
    // Two conditions: the button ends within the first card, and that card ends no lower than
    // where the second starts. A card that kept its old height would fail the first, a row that
    // did not move down the second.
    const auto controlsInside = [&] {
        const QRectF controls = pause->mapRectToItem(first, QRectF(0, 0, pause->width(), pause->height()));
        return controls.bottom() <= first->height() && first->y() + first->height() <= second->y();
    };
    QTRY_VERIFY2(controlsInside(), qPrintable(u"card 0: %1 px high at %2, its controls end at %3; card 1 at %4"_s
                                                  .arg(first->height())
                                                  .arg(first->y())
                                                  .arg(pause->mapRectToItem(first, QRectF(0, 0, pause->width(), pause->height())).bottom())
                                                  .arg(second->y())));
    // Nothing of the rows below lies over the controls.
    KeyboardNavigation::ensureVisible(pause);
    // Positions alone do not show what is drawn above what, so this asks for the topmost item at
    // the button's centre. A child of the button, such as its icon, counts as the button.
    const auto onTopInList = [&] {
        const QQuickItem *top = AppWindow::topItemIn(view, pause->mapToScene(QPointF(pause->width() / 2, pause->height() / 2)));
        return top && (top == pause || pause->isAncestorOf(top));
    };
    QTRY_VERIFY(onTopInList());
}

QQuickItem *TestQuestionKeyboard::shown(AppWindow &app, const QString &name)
{
    // Depth first from the window's content item, which also takes in popups in the overlay. A
    // hidden item ends its branch, so a closed layer's item of the same name is passed over. A
    // std::function is used because the lambda has to call itself.
    std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = walk(child))
                return found;
        }
        return nullptr;
    };
    return walk(app.window->contentItem());
}

void TestQuestionKeyboard::longMediaDownloadShowsItsProgressWithCancel_data()
{
    QTest::addColumn<std::string>("path");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("audio, Cancel") << std::string("media/talk.mp3") << u"audioPlayButton"_s << false;
    QTest::newRow("audio, Escape") << std::string("media/talk.mp3") << u"audioPlayButton"_s << true;
    QTest::newRow("video, Cancel") << std::string("media/clip.mp4") << u"videoPlaceholder"_s << false;
    QTest::newRow("video, Escape") << std::string("media/clip.mp4") << u"videoPlaceholder"_s << true;
}

void TestQuestionKeyboard::longMediaDownloadShowsItsProgressWithCancel()
{
    QFETCH(std::string, path);
    QFETCH(QString, control);
    QFETCH(bool, byEscape);
    // Where downloaded copies are kept, inside the test's own sandbox, so any file found here
    // comes from this test.
    const QString media = m_env->sandboxDownloads() + u"/question-media"_s;
    // Brings the progress up after 100 ms, early in the three-second download, which leaves time
    // to cancel it.
    const ScopedTimings timings([](Timings &t) { t.downloadProgress = 100ms; });
    const std::string target = "/api/res/" + path;
    // Three seconds in all.
    LoopbackServer::Answer slow{200, {}, std::string(120, 'x'), "application/octet-stream"};
    // One byte at a time: 120 bytes at 25 ms each make 3000 ms.
    slow.trickle = 25ms;
    m_server->answer("GET", target, slow);
    Json list = Json::array({question(1), question(2)});
    list[0]["question_file"] = path;
    auto app = openPage(listOf(list, 2));
    QVERIFY(app);
    const auto fetches = [&] {
        const auto sent = m_server->requests();
        return std::count_if(sent.cbegin(), sent.cend(), [&](const LoopbackServer::Request &r) { return r.path == target; });
    };

    QQuickItem *button = app->waitForShown(control);
    QVERIFY(button && AppWindow::waitUntilAtRest(button));
    QQuickItem *player = button;
    // Climbs to the nearest ancestor that has a ServerMediaFile as a direct child; the empty name
    // matches any object name. That keeps the file and the player below to the card that is
    // tapped.
    while (player && !player->findChild<ServerMediaFile *>(QString(), Qt::FindDirectChildrenOnly))
        player = player->parentItem();
    QVERIFY(player);
    auto *file = player->findChild<ServerMediaFile *>(QString(), Qt::FindDirectChildrenOnly);
    auto *sound = player->findChild<QObject *>(control.startsWith(u"audio"_s) ? u"questionAudioPlayer"_s : u"questionVideoPlayer"_s);
    QVERIFY(sound);
    app->click(button);

    // Past a moment the download shows its file and how far it has come, over the page.
    QQuickItem *detail = nullptr;
    QTRY_VERIFY((detail = shown(*app, u"downloadProgressDetail"_s)));
    // The item can be on view before its text names a total, so the wait is for the " of "
    // wording.
    QTRY_VERIFY2(detail->property("text").toString().contains(u" of "_s), qPrintable(detail->property("text").toString()));
    QCOMPARE(shown(*app, u"downloadProgressName"_s)->property("text").toString(), QUrl(QString::fromStdString(path)).fileName());
    QVERIFY(file->isLoading());
    // The player beneath takes no tap meanwhile.
    app->click(button);

    if (byEscape)
        QTest::keyClick(app->window, Qt::Key_Escape);
    else
        app->click(shown(*app, u"downloadProgressCancel"_s));
    QTRY_VERIFY(!shown(*app, u"downloadProgressDetail"_s));
    QTRY_VERIFY(!file->isLoading());
    // The player is as it was before the tap: no copy kept, nothing to play.
    QVERIFY(file->localUrl().isEmpty());
    QVERIFY(sound->property("source").toUrl().isEmpty());
    // A cancelled download must leave no partial file behind, which a later tap could take for a
    // finished copy.
    QVERIFY2(QDir(media).entryList(QDir::Files).isEmpty(), qPrintable(QDir(media).entryList(QDir::Files).join(u", "_s)));
    waitRoundTrips(4);
    // Still one fetch: neither the tap during the download nor the cancelling started another.
    QCOMPARE(fetches(), 1);

    // The next tap downloads afresh, its progress shown again, and keeps the whole copy.
    app->click(button);
    QTRY_VERIFY(shown(*app, u"downloadProgressDetail"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!file->localUrl().isEmpty(), 10000);
    // The same 120 bytes the server sends, so nothing was cut short.
    QCOMPARE(QFileInfo(file->localUrl().toLocalFile()).size(), 120);
    QTRY_VERIFY(!shown(*app, u"downloadProgressDetail"_s));
    // One cancelled and one completed download make two.
    QCOMPARE(fetches(), 2);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
OVIK_TEST_MAIN(TestQuestionKeyboard)
#include "tst_question_keyboard.moc"
