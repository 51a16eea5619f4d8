/*
 * Tests FolderQuizSetsViewModel over real HTTP requests to a loopback server: loading and paging a
 * folder's quiz sets, the form that creates and edits them, publishing, deleting and picking an
 * icon. Fixture and view model are rebuilt around every test function and data row, so form
 * contents and request counts do not leak from one to the next. Accepted changes are followed by a
 * reload of the list, which is why tests of successful saves also register a GET answer. Refused
 * ones leave the list unasked, and that is checked by counting requests.
 */
#include "catalogue_test_helpers.h"
#include "quiet_wait.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Shared by two operations: GET lists the quiz sets and POST creates one, so requests are told
// apart by method. The folder is not in the path but travels as folder_id in the query or body.
const std::string kList = "/api/quiz-sets";
constexpr qint64 kFolder = 3;

// paging is a run of raw JSON members without braces, placed beside quiz_sets within data. The
// comma is added just when there is something to follow it: "total":25 gives
// {"quiz_sets":[],"total":25}, and an empty string leaves the list alone.
std::string quizPage(const std::string &items, const std::string &paging)
{
    return R"({"success":true,"data":{"quiz_sets":[)" + items + "]" + (paging.empty() ? "" : "," + paging) + "}}";
}

QStringList names(const QList<QuizSetModel> &quizSets)
{
    QStringList result;
    for (const QuizSetModel &quizSet : quizSets)
        result.append(quizSet.name.value_or(QStringLiteral("<none>")));
    return result;
}

// The id selects the endpoint to call. The name is mere filling: an edit sends the name from the
// form, not this one.
QuizSetModel quizSetWithId(qint64 id)
{
    QuizSetModel quizSet;
    quizSet.id = id;
    quizSet.name = QStringLiteral("Mock");
    return quizSet;
}

} // namespace

// The private slots are the tests, run in declaration order, with each _data slot feeding the test
// that shares its name.
class TestFolderQuizSetsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listUrl();
    void paging_data();
    void paging();
    void searchFiltersLocallyAndRidesOnLaterRequests();
    void formBodies_data();
    void formBodies();
    void blankNameIsRefused();
    void createAndEditReloadWithRefresh();
    void refusedSaveKeepsTheForm();
    void publishAndDelete();
    void refusedPublishDoesNotReload();
    void setFieldsAndClearFields();
    void pickedIconIsJpeg();

private:
    // Kept ahead of m_vm, so that members are destroyed in the right order too: view model first,
    // then the environment it uses.
    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<FolderQuizSetsViewModel> m_vm;
};

// The environment must exist before the view model is constructed, and cleanup undoes the two in
// reverse.
void TestFolderQuizSetsViewModel::init()
{
    m_fixture = std::make_unique<CatalogueFixture>();
    m_vm = std::make_unique<FolderQuizSetsViewModel>();
}

void TestFolderQuizSetsViewModel::cleanup()
{
    m_vm.reset();
    m_fixture.reset();
}

// Unpublished sets are requested as well, through published_only=false, and a page holds 12. The
// search is added at the end, trimmed and lower-cased, so " Mock " becomes mock.
void TestFolderQuizSetsViewModel::listUrl()
{
    const QString base = m_fixture->server->origin() + QStringLiteral("/api/quiz-sets");
    QCOMPARE(m_vm->buildUrl(kFolder, 1), base + QStringLiteral("?folder_id=3&page=1&per_page=12&published_only=false"));
    m_vm->searchQuizSets(QStringLiteral(" Mock "));
    QCOMPARE(m_vm->buildUrl(kFolder, 2),
             base + QStringLiteral("?folder_id=3&page=2&per_page=12&published_only=false&search=mock"));
}

// The last page is worked out here as total divided by per_page, rounded up, with 12 assumed if
// per_page is absent: 25 / 12 gives 3 pages, 12 / 12 gives 1 and 31 / 10 gives 4.
void TestFolderQuizSetsViewModel::paging_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("25 without per_page") << QByteArray(quizPage(R"({"name":"a"})", R"("total":25)").c_str()) << 3 << 25
                                         << QStringList{u"a"_s};
    QTest::newRow("12 is one page") << QByteArray(quizPage("", R"("total":12)").c_str()) << 1 << 12 << QStringList{};
    QTest::newRow("total 0 leaves it") << QByteArray(quizPage("", R"("total":0)").c_str()) << 1 << 0 << QStringList{};
    // A page size of 0 cannot be divided by: the total of 30 is taken over, but the last page
    // stays at 1.
    QTest::newRow("per_page 0 leaves it") << QByteArray(quizPage("", R"("total":30,"per_page":0)").c_str()) << 1 << 30
                                          << QStringList{};
    QTest::newRow("per_page 10") << QByteArray(quizPage(R"({"name":"a"})", R"("total":31,"per_page":10)").c_str()) << 4
                                 << 31 << QStringList{u"a"_s};
    // An array directly under data is not read as a list of quiz sets, so nothing is shown and the
    // counters keep their starting values.
    QTest::newRow("bare list shows nothing")
        << QByteArray(R"({"success":true,"data":[{"name":"a"}]})") << 1 << 0 << QStringList{};
    // A quoted total is not converted. The entries are still shown, but the total stays 0 and no
    // further page is offered.
    QTest::newRow("total as text stops the paging")
        << QByteArray(quizPage(R"({"name":"a"})", R"("total":"25")").c_str()) << 1 << 0 << QStringList{u"a"_s};
    // The number 1 does not pass for a boolean, and one such entry drops the whole page, "a"
    // included, although the total of 2 is still read.
    QTest::newRow("is_published as 1 drops the page")
        << QByteArray(quizPage(R"({"name":"a"},{"name":"b","is_published":1})", R"("total":2)").c_str()) << 1 << 2
        << QStringList{};
}

void TestFolderQuizSetsViewModel::paging()
{
    QFETCH(QByteArray, body);
    QFETCH(int, lastPage);
    QFETCH(int, total);
    QFETCH(QStringList, shown);
    m_fixture->server->answerJson("GET", kList, 200, body.toStdString());
    await(m_vm->fetchQuizSetsAsync(m_fixture->context(), kFolder, true));
    QCOMPARE(m_vm->lastPage(), lastPage);
    QCOMPARE(m_vm->total(), total);
    QCOMPARE(names(m_vm->filteredQuizSets()), shown);
    QCOMPARE(m_fixture->banners(), QStringList{});
    // Looked at before the next page is fetched, because that call may add a newer request.
    const auto request = m_fixture->server->lastRequest();
    QCOMPARE(request.queryValue("folder_id"), "3");
    QCOMPARE(request.queryValue("published_only"), "false");
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    // A second request appears just when the computed last page lies beyond page 1, which makes
    // this a check of the arithmetic as well.
    QCOMPARE(m_fixture->server->requestCount(), lastPage > 1 ? 2u : 1u);
    if (lastPage > 1)
        QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "2");
}

// Searching narrows the loaded entries without regard to case and sends nothing by itself. The
// text is remembered, though, and goes along with the next request, here the reload after
// publishing.
void TestFolderQuizSetsViewModel::searchFiltersLocallyAndRidesOnLaterRequests()
{
    m_fixture->server->answerJson("GET", kList, 200, quizPage(R"({"id":8,"name":"Mock A"},{"id":9,"name":"Unit"})", R"("total":2)"));
    await(m_vm->fetchQuizSetsAsync(m_fixture->context(), kFolder, true));
    m_vm->searchQuizSets(QStringLiteral("MOCK"));
    QCOMPARE(names(m_vm->filteredQuizSets()), QStringList{u"Mock A"_s});
    waitPast(Timings::current().catalogueSearchDebounce, 2); // past the debounce: the search filters here and asks the backend nothing
    QCOMPARE(m_fixture->server->requestCount(), 1u);

    m_fixture->server->answerJson("POST", "/api/admin/quiz-sets/8/status", 200, R"({"success":true,"message":"Published"})");
    QVERIFY(await(m_vm->publishQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(m_fixture->server->lastRequest().queryValue("search"), "mock");
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "1");
}

// Each row holds the six setFields values in order, and an invalid QVariant stands for a field
// left alone. Absent values are left out of the body, except is_published, which is then sent as
// false.
void TestFolderQuizSetsViewModel::formBodies_data()
{
    QTest::addColumn<QVariantList>("fields"); // name, description, minutes, score, published, icon
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("name only")
        << QVariantList{QStringLiteral(" Mock 1 "), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}
        << QByteArray(R"({"folder_id":3,"name":"Mock 1","is_published":false})");
    // Zero is a real value and is sent, whereas empty text counts as absent, so description and
    // icon are left out.
    QTest::newRow("empty description, zero minutes")
        << QVariantList{QStringLiteral("M"), QString(), 0, QVariant(), false, QString()}
        << QByteArray(R"({"folder_id":3,"name":"M","duration_minutes":0,"is_published":false})");
    // The description keeps its outer blanks, unlike the name, which the first row shows being
    // trimmed.
    QTest::newRow("everything, in order")
        << QVariantList{QStringLiteral("M"), QStringLiteral(" keep blanks "), 50, 60, true, QStringLiteral("icons/m.png")}
        << QByteArray(R"({"folder_id":3,"name":"M","description":" keep blanks ","duration_minutes":50,)"
                      R"("passing_score":60,"is_published":true,"icon":"icons/m.png"})");
    // 45.5 is neither rounded nor cut to 45; the minutes are left out as if nothing had been
    // entered.
    QTest::newRow("a fractional number is no value")
        << QVariantList{QStringLiteral("M"), QVariant(), 45.5, QVariant(), true, QVariant()}
        << QByteArray(R"({"folder_id":3,"name":"M","is_published":true})");
}

void TestFolderQuizSetsViewModel::formBodies()
{
    QFETCH(QVariantList, fields);
    QFETCH(QByteArray, body);
    m_fixture->server->answerJson("POST", kList, 201, R"({"success":true,"message":"Created"})");
    m_fixture->server->answerJson("GET", kList, 200, quizPage("", R"("total":0)"));
    m_vm->setFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    QVERIFY(await(m_vm->addQuizSetAsync(m_fixture->context(), kFolder)));
    const auto posts = m_fixture->requestsTo("POST", kList);
    QCOMPARE(posts.size(), 1u);
    // Compares the raw bytes, so the order of the keys and the absence of spaces matter, not just
    // the values.
    QCOMPARE(QByteArray::fromStdString(posts[0].body), body);
}

// Creating and editing share the rule that a name of blanks counts as missing. Both stop before a
// request is made, and each raises its own banner.
void TestFolderQuizSetsViewModel::blankNameIsRefused()
{
    m_vm->setFields(QStringLiteral("  "), QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    QVERIFY(!await(m_vm->addQuizSetAsync(m_fixture->context(), kFolder)));
    QVERIFY(!await(m_vm->editQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(m_fixture->server->requestCount(), 0u);
    QCOMPARE(m_fixture->banners(), (QStringList{u"Error: Quiz set name is required"_s, u"Error: Quiz set name is required"_s}));
}

void TestFolderQuizSetsViewModel::createAndEditReloadWithRefresh()
{
    m_fixture->server->answerJson("GET", kList, 200, quizPage(R"({"id":8,"name":"a"})", R"("total":30)"));
    await(m_vm->fetchQuizSetsAsync(m_fixture->context(), kFolder, true));
    // Answers requests with page=2, while other pages still get the answer registered first. The
    // total of 30 makes three pages of 12, so there is a next page to fetch.
    m_fixture->server->answerJsonWhen("GET", kList, "page", "2", 200, quizPage(R"({"id":9,"name":"b"})", R"("total":30)"));
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    QCOMPARE(m_vm->currentPage(), 2);

    m_fixture->server->answerJson("POST", "/api/quiz-sets/8", 200, R"({"success":true,"message":"Updated"})");
    m_vm->setFields(QStringLiteral("b"), QVariant(), QVariant(), QVariant(), true, QStringLiteral("icons/a.png"));
    QVERIFY(await(m_vm->editQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(QByteArray::fromStdString(m_fixture->requestsTo("POST", "/api/quiz-sets/8").at(0).body),
             QByteArray(R"({"folder_id":3,"name":"b","is_published":true,"icon":"icons/a.png"})"));
    // Saving was done from page 2, yet the reload starts over at page 1 and currentPage follows.
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "1");
    QCOMPARE(m_vm->currentPage(), 1);
    // An accepted save empties the form, so the next one does not start with old values.
    QVERIFY(!m_vm->name());
    QVERIFY(!m_vm->isPublished());
    QCOMPARE(m_fixture->banners(), QStringList{u"Success: Updated"_s});
}

// After a refusal the entered values must survive so that the user can correct them and try again.
void TestFolderQuizSetsViewModel::refusedSaveKeepsTheForm()
{
    m_fixture->server->answerJson("POST", kList, 422, R"({"success":false,"message":"Name taken"})");
    m_vm->setFields(QStringLiteral("Dup"), QStringLiteral("d"), 10, 50, false, QVariant());
    QVERIFY(!await(m_vm->addQuizSetAsync(m_fixture->context(), kFolder)));
    QCOMPARE(m_vm->name(), std::optional<QString>(QStringLiteral("Dup")));
    QCOMPARE(m_vm->durationMinutes(), std::optional<qint64>(10));
    QCOMPARE(m_fixture->banners(), QStringList{u"Error: Name taken"_s});
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 0u);

    m_fixture->server.reset();
    // The form still holds "Dup" from the refused save, so the name check passes and the call gets
    // as far as the missing server. The banner prefix then tells editing and creating apart.
    QVERIFY(!await(m_vm->editQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(m_fixture->banners().last(), u"Error: Error updating quiz set: No internet Connection"_s);
    QVERIFY(!await(m_vm->addQuizSetAsync(m_fixture->context(), kFolder)));
    QCOMPARE(m_fixture->banners().last(), u"Error: Error creating quiz set: No internet Connection"_s);
}

void TestFolderQuizSetsViewModel::publishAndDelete()
{
    m_fixture->server->answerJson("POST", "/api/admin/quiz-sets/8/status", 200, R"({"success":true,"message":"Published"})");
    m_fixture->server->answerJson("DELETE", "/api/quiz-sets/8", 200, R"({"success":true,"message":"Deleted"})");
    m_fixture->server->answerJson("GET", kList, 200, quizPage("", R"("total":0)"));
    m_vm->setFields(QStringLiteral("kept"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    QVERIFY(await(m_vm->publishQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    // Publishing the same set again sends "published" once more; the call sets the status and does
    // not toggle it.
    QVERIFY(await(m_vm->publishQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    const auto publishes = m_fixture->requestsTo("POST", "/api/admin/quiz-sets/8/status");
    QCOMPARE(publishes.size(), 2u);
    QCOMPARE(QByteArray::fromStdString(publishes[0].body), QByteArray(R"({"status":"published"})"));
    // Publishing and its reload leave the form as it was, unlike an accepted save.
    QCOMPARE(m_vm->name(), std::optional<QString>(QStringLiteral("kept")));
    QVERIFY(await(m_vm->deleteQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(m_fixture->requestsTo("DELETE", "/api/quiz-sets/8").size(), 1u);
    // Two publishes and one deletion, each followed by one reload.
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 3u);
    QVERIFY(!await(m_vm->deleteQuizSetAsync(m_fixture->context(), QuizSetModel{}, kFolder)));
    QCOMPARE(m_fixture->banners().last(), u"Error: Error deleting quiz set: the quiz set has no id"_s);
}

// The server's reason is shown as it came, and the list is not fetched, since nothing has changed.
void TestFolderQuizSetsViewModel::refusedPublishDoesNotReload()
{
    m_fixture->server->answerJson("POST", "/api/admin/quiz-sets/8/status", 409, R"({"success":false,"message":"No questions yet"})");
    QVERIFY(!await(m_vm->publishQuizSetAsync(m_fixture->context(), quizSetWithId(8), kFolder)));
    QCOMPARE(m_fixture->banners(), QStringList{u"Error: No questions yet"_s});
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 0u);
}

void TestFolderQuizSetsViewModel::setFieldsAndClearFields()
{
    m_vm->setFields(QStringLiteral("n"), QStringLiteral("d"), 30, 60, QVariant(), QStringLiteral("i"));
    QVERIFY(!m_vm->isPublished());
    QCOMPARE(m_vm->passingScore(), std::optional<qint64>(60));
    QCOMPARE(m_vm->icon(), std::optional<QString>(QStringLiteral("i")));
    // Each call replaces the whole form: the invalid description here removes the "d" set before,
    // rather than leaving it in place.
    m_vm->setFields(QStringLiteral("n"), QVariant(), QVariant(), QVariant(), true, QVariant());
    QVERIFY(m_vm->isPublished());
    QVERIFY(!m_vm->description());
    m_vm->clearFields();
    QVERIFY(!m_vm->name());
    QVERIFY(!m_vm->isPublished());
    QVERIFY(!m_vm->icon());
}

void TestFolderQuizSetsViewModel::pickedIconIsJpeg()
{
    QTemporaryDir dir;
    const QString gif = writePicture(dir, QStringLiteral("q.gif"), "GIF");
    // writePicture returns an empty string if this Qt cannot write GIF files, and the test then
    // falls back to PNG. Either way the source is not a JPEG, so the checks below show a real
    // conversion.
    const QString png = gif.isEmpty() ? writePicture(dir, QStringLiteral("q.png"), "PNG") : gif;
    m_vm->pickIcon(QUrl::fromLocalFile(png));
    QVERIFY(m_vm->iconBytes());
    QVERIFY(isJpeg(*m_vm->iconBytes()));
    QVERIFY(m_vm->icon()->startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // The copy sits in a directory of its own, apart from the picked file, which lets clearFields
    // delete it without touching the user's picture.
    QVERIFY(QFileInfo(*m_vm->iconFile()).dir().dirName().startsWith(QStringLiteral("quiz_icon_")));
    // Editing drops the bytes so the stored icon shows again; the copy stays until cleared.
    m_vm->dropIconBytes();
    QVERIFY(!m_vm->hasIconBytes());
    const QString copy = *m_vm->iconFile();
    m_vm->clearFields();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(png));
}

// The result is the number of failed tests and counts towards the exit code of the shared runner,
// which also owns the application object.
int runFolderQuizSetsViewModelTests(int argc, char **argv)
{
    TestFolderQuizSetsViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folder_quiz_sets_view_model.moc"
