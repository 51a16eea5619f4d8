#include "app_window.h"
#include "endpoints/app_url.h"
#include "keyboard_walk_users.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "screens/access/access_types.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/app_navigator.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const char *kAdminMe = R"({"success":true,"data":{"id":1,"full_name":"Admin Park","email":"admin@ovik.test",
    "image":null,"role":"admin"}})";

std::string usersPage(const std::string &users)
{
    return R"({"success":true,"data":{"users":[)" + users
           + R"(],"pagination":{"total":2,"current_page":1,"last_page":1}}})";
}

const std::string kPeople = R"({"id":3,"full_name":"Sita Gurung","email":"sita@ovik.test","role":"user"},)"
                            R"({"full_name":"No Id","email":"noid@ovik.test","role":"user"})";

std::string grantedFile(int id, const std::string &name, const std::string &icon = "null")
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","file_path":"files/)" + name
           + R"(.pdf","icon_path":)" + icon + R"(,"access_type":"private","status":"active",)"
             R"("created_at":"2025-01-01 10:00:00","folder_id":1,"folder_name":"Listening","folder_icon_path":null})";
}

std::string grantedQuizSet(int id, const std::string &name)
{
    return R"({"id":)" + std::to_string(id) + R"(,"folder_id":1,"name":")" + name
           + R"(","access_type":"private","status":"published","question_count":10,"total_questions":10,)"
             R"("duration_minutes":20,"passing_score":60,"is_published":true,"folder_name":"Listening",)"
             R"("description":null,"icon_path":null,"folder_icon_path":null})";
}

std::string accessPage(const char *key, const std::string &items)
{
    return std::string(R"({"success":true,"data":{")") + key + R"(":[)" + items
           + R"(],"pagination":{"page":1,"per_page":20,"total_items":3,"total_pages":1,"has_next_page":false,)"
             R"("has_prev_page":false}}})";
}

std::string filesPage(const std::string &items, int totalPages)
{
    return R"({"success":true,"data":{"files":[)" + items + R"(],"pagination":{"total_items":16,"total_pages":)"
           + std::to_string(totalPages) + "}}}";
}

std::string foldersPage(const std::string &items)
{
    return R"({"success":true,"data":{"folders":[)" + items
           + R"(],"pagination":{"total":1,"current_page":1,"last_page":1}}})";
}

const char *kNoQuizSets = R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})";

std::string fileItems(int first, int count)
{
    std::string items;
    for (int id = first; id < first + count; ++id)
        items += (items.empty() ? "" : ",") + (R"({"id":)" + std::to_string(id) + R"(,"name":"File )"
                                               + std::to_string(id) + R"(","access_type":"private"})");
    return items;
}

QByteArray pngBytes()
{
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QString pngBase64()
{
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// The give access page, one person's grant page and the access-type editor, driven as an
// administrator would against a scripted backend.
class TestAccessScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void iconPaths_data();
    void iconPaths();
    void typeLabels_data();
    void typeLabels();
    void personListFollowsTheInnerTab();
    void grantDialogOpensThePersonsPage_data();
    void grantDialogOpensThePersonsPage();
    void grantPageLoadsItsFourListsAndSummarises();
    void grantRunReportsItsFailures_data();
    void grantRunReportsItsFailures();
    void revokeAsksAndTicksStayInTheirMode();
    void closingThePageStopsTheRun();
    void emptyListsOfferNothing();
    void typeSelectorSendsOnlyAnotherType();
    void typeChangeReloadsFromTheFirstPage();
    void nextPageKeepsTheCardsInView();
    void pullingTheContentDownReloadsTheFiles_data();
    void pullingTheContentDownReloadsTheFiles();
    void iconsCarryTheSessionOnlyWhereNeeded();
    void typeChangeWaitsForItsAnswer_data();
    void typeChangeWaitsForItsAnswer();
    void tabsAreDrawnInTheirColours();
    void keyboardAloneGrantsAccess();
    void aDoubleClickActsOnce_data();
    void aDoubleClickActsOnce();
    void nothingBeneathAnOpenDialogReacts_data();
    void nothingBeneathAnOpenDialogReacts();

private:
    std::unique_ptr<AppWindow> open(const QString &screen, const QVariantMap &properties = {});
    // The give access page's second tab, then the content screen of its first folder.
    std::unique_ptr<AppWindow> openFolderContent();
    void answerPicture(const std::string &path);
    void scriptGrantLists();
    // The grant page of person 5 with its lists loaded.
    std::unique_ptr<AppWindow> openGrantPage(bool revoking);
    [[nodiscard]] std::vector<LoopbackServer::Request> requestsTo(const std::string &method, const std::string &path) const;
    QQuickItem *waitFor(AppWindow &app, const QString &name);

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestAccessScreens::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms, .userSearchDebounce = 50ms});
    QVERIFY(m_env->isReady());
    m_env->secrets().values.insert(u"session"_s, u"admin-session"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"admin-csrf"_s);
    m_server->answerJson("GET", "/api/auth/me", 200, kAdminMe);
}

void TestAccessScreens::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestAccessScreens::open(const QString &screen, const QVariantMap &properties)
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    app->window->findChild<AppNavigator *>()->push(screen, properties);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == screen && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    return app;
}

std::unique_ptr<AppWindow> TestAccessScreens::openFolderContent()
{
    auto app = open(u"GiveAccessPage"_s);
    if (!app)
        return {};
    app->click(app->find(u"outerTab_1"_s));
    QQuickItem *card = waitFor(*app, u"folderCard_0"_s);
    if (!card)
        return {};
    app->click(AppWindow::findVisual(card, u"folderCardArea"_s));
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"FolderContentDetailScreen"_s && app->isSettled(); },
                         kSlowStepBoundMs))
        return {};
    return app;
}

void TestAccessScreens::answerPicture(const std::string &path)
{
    LoopbackServer::Answer picture;
    const QByteArray bytes = pngBytes();
    picture.body = bytes.toStdString();
    picture.contentType = "image/png";
    m_server->answer("GET", path, picture);
}

void TestAccessScreens::scriptGrantLists()
{
    m_server->answerJson("GET", "/api/admin/users/5/files/not-granted", 200,
                         accessPage("files", grantedFile(8, "Reading A") + "," + grantedFile(9, "Reading B")));
    m_server->answerJson("GET", "/api/admin/users/5/quiz-sets/not-granted", 200,
                         accessPage("quiz_sets", grantedQuizSet(5, "Mock Test 5")));
    m_server->answerJson("GET", "/api/admin/users/5/files/granted", 200,
                         accessPage("files", grantedFile(2, "Listening 2")));
    m_server->answerJson("GET", "/api/admin/users/5/quiz-sets/granted", 200,
                         accessPage("quiz_sets", grantedQuizSet(4, "Mock Test 4")));
}

std::vector<LoopbackServer::Request> TestAccessScreens::requestsTo(const std::string &method, const std::string &path) const
{
    std::vector<LoopbackServer::Request> found;
    for (const auto &request : m_server->requests()) {
        if (request.method == method && request.path == path)
            found.push_back(request);
    }
    return found;
}

QQuickItem *TestAccessScreens::waitFor(AppWindow &app, const QString &name)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = app.find(name)) && item->isVisible() && item->opacity() == 1.0; }, 3000);
    return item;
}

void TestAccessScreens::iconPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("base64");
    QTest::addColumn<QString>("source");
    const QString origin = u"http%3A%2F%2F127.0.0.1%3A"_s;
    QTest::newRow("no path") << QString() << false << QString();
    QTest::newRow("a path with an extension") << u"icons/a b.png"_s << false << u"session"_s;
    QTest::newRow("19 Base64 characters are a path") << u"QUJDREVGR0hJSktMTU5P"_s.left(19) << false << u"session"_s;
    QTest::newRow("20 characters that are no picture") << u"QUJDREVGR0hJSktMTU5P"_s << true << QString();
    QTest::newRow("a path without extension, no picture") << u"icons/folderIconData"_s << true << QString();
    QTest::newRow("Base64 picture") << pngBase64() << true << u"data"_s;
    QTest::newRow("a dot is no Base64") << u"uploads/icons/abcdefgh.jpg"_s << false << u"session"_s;
    Q_UNUSED(origin);
}

void TestAccessScreens::iconPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, base64);
    QFETCH(QString, source);
    QCOMPARE(AccessTypes::isBase64(path), base64);
    const QString given = AccessTypes::sessionIconSource(path);
    if (source == u"session") {
        const QString url = m_server->origin() + u"/api/res/"_s + path;
        QCOMPARE(given, u"image://session/"_s
                            + QString::fromLatin1(QUrl::toPercentEncoding(QUrl(m_server->origin() + u"/api/res/"_s
                                                                                + QString(path).replace(u' ', u"%20"_s))
                                                                               .toString())));
        QVERIFY(!url.isEmpty());
    } else if (source == u"data") {
        QVERIFY(given.startsWith(u"data:image/png;base64,"_s));
    } else {
        QCOMPARE(given, QString());
    }
}

void TestAccessScreens::typeLabels_data()
{
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    QTest::newRow("absent counts as all") << QVariant() << u"all"_s << u"All"_s << QColor(0x4F8EF7);
    QTest::newRow("members") << QVariant(u"logged_in"_s) << u"logged_in"_s << u"Members"_s << QColor(0xF59E0B);
    QTest::newRow("private") << QVariant(u"private"_s) << u"private"_s << u"Private"_s << QColor(0xEF4444);
    QTest::newRow("unknown reads All in blue") << QVariant(u"public"_s) << u"public"_s << u"All"_s << QColor(0x4F8EF7);
}

void TestAccessScreens::typeLabels()
{
    QFETCH(QVariant, raw);
    QFETCH(QString, current);
    QFETCH(QString, label);
    QFETCH(QColor, color);
    QCOMPARE(AccessTypes::current(raw), current);
    QCOMPARE(AccessTypes::label(current), label);
    QCOMPARE(AccessTypes::color(current), color);
    QVERIFY(!AccessTypes::sendsChange(true, current, current));
    QVERIFY(!AccessTypes::sendsChange(false, current, u"private"_s == current ? u"all"_s : u"private"_s));
}

void TestAccessScreens::personListFollowsTheInnerTab()
{
    LoopbackServer::Answer slow;
    slow.body = usersPage(kPeople);
    slow.delay = 400ms;
    m_server->answer("GET", "/api/users", slow);
    auto app = open(u"GiveAccessPage"_s);
    QVERIFY(app);
    QVERIFY(app->find(u"usersLoadingOverlay"_s)->isVisible());
    QQuickItem *card = waitFor(*app, u"personCard_0"_s);
    QVERIFY(card);
    QVERIFY(!app->find(u"usersLoadingOverlay"_s)->isVisible());
    QCOMPARE(app->find(u"roleHeading"_s)->property("text").toString(), u"Users"_s);
    QCOMPARE(requestsTo("GET", "/api/users").back().queryValue("role"), std::string("user"));
    QCOMPARE(AppWindow::findVisual(card, u"personName"_s)->property("text").toString(), u"Sita Gurung"_s);
    QVERIFY(!card->property("isAdmin").toBool());
    // A person without an id has nothing to open.
    QQuickItem *noId = waitFor(*app, u"personCard_1"_s);
    QVERIFY(!AppWindow::findVisual(noId, u"grantButton"_s)->isEnabled());

    m_server->answerJson("GET", "/api/users", 200, usersPage(""));
    app->click(app->find(u"innerTab_1"_s));
    QCOMPARE(app->find(u"roleHeading"_s)->property("text").toString(), u"Admins"_s);
    QTRY_COMPARE(requestsTo("GET", "/api/users").size(), size_t(2));
    QCOMPARE(requestsTo("GET", "/api/users").back().queryValue("role"), std::string("admin"));
    QTRY_VERIFY(app->find(u"emptyState_admin"_s)->isVisible());
    QCOMPARE(AppWindow::findVisual(app->find(u"emptyState_admin"_s), u"emptyTitle"_s)->property("text").toString(),
             u"No admins found"_s);

    // Typing three letters quickly sends one request, with the trimmed text and the role.
    const ScopedTimings typing([](Timings &t) { t.userSearchDebounce = kTypingDebounce; });
    app->type(app->find(u"personSearchField"_s), u"si "_s);
    QTRY_COMPARE(requestsTo("GET", "/api/users").size(), size_t(3));
    waitPast(Timings::current().userSearchDebounce, 2); // time for a further request that must not come
    QCOMPARE(requestsTo("GET", "/api/users").size(), size_t(3));
    QCOMPARE(requestsTo("GET", "/api/users").back().queryValue("search"), std::string("si"));
    QCOMPARE(requestsTo("GET", "/api/users").back().queryValue("role"), std::string("admin"));
}

void TestAccessScreens::grantDialogOpensThePersonsPage_data()
{
    QTest::addColumn<bool>("admins");
    QTest::addColumn<QString>("text");
    QTest::newRow("listed under Users") << false << u"Grant access to user Sita Gurung?"_s;
    QTest::newRow("listed under Admins") << true << u"Grant access to admin Sita Gurung?"_s;
}

void TestAccessScreens::grantDialogOpensThePersonsPage()
{
    QFETCH(bool, admins);
    QFETCH(QString, text);
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    scriptGrantLists();
    m_server->answerJson("GET", "/api/admin/users/3/files/not-granted", 200, accessPage("files", ""));
    auto app = open(u"GiveAccessPage"_s);
    QVERIFY(app);
    QVERIFY(waitFor(*app, u"personCard_0"_s));
    if (admins) {
        app->click(app->find(u"innerTab_1"_s));
        QTRY_COMPARE(requestsTo("GET", "/api/users").size(), size_t(2));
    }
    QQuickItem *list = app->find(admins ? u"personList_admin"_s : u"personList_user"_s);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = AppWindow::findVisual(list, u"personCard_0"_s)) && card->opacity() == 1.0);
    QCOMPARE(card->property("isAdmin").toBool(), admins);

    app->click(AppWindow::findVisual(card, u"grantButton"_s));
    QObject *dialog = app->findObject(u"grantDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(app->find(u"grantDialogText"_s)->property("text").toString(), text);
    app->click(app->find(u"grantCancel"_s));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(app->currentPageName(), u"GiveAccessPage"_s);

    app->click(AppWindow::findVisual(card, u"grantButton"_s));
    QTRY_VERIFY(dialog->property("opened").toBool());
    app->click(app->find(u"grantContinue"_s));
    QTRY_COMPARE(app->currentPageName(), u"GrantAccessFilesPage"_s);
    QQuickItem *grantPage = app->currentPage();
    QCOMPARE(grantPage->property("userId").toInt(), 3);
    QCOMPARE(grantPage->property("fullName").toString(), u"Sita Gurung"_s);
    QCOMPARE(grantPage->property("email").toString(), u"sita@ovik.test"_s);
    QCOMPARE(grantPage->property("isAdmin").toBool(), admins);

    // Coming back sends nothing and shows the list as it was.
    const size_t before = m_server->requestCount();
    QTRY_VERIFY(app->isSettled());
    AppNavigator::forContext(grantPage)->pop(grantPage);
    QTRY_COMPARE(app->currentPageName(), u"GiveAccessPage"_s);
    waitRoundTrips(2); // time for a reload that must not come
    QCOMPARE(requestsTo("GET", "/api/users").size(), size_t(admins ? 2 : 1));
    Q_UNUSED(before);
}

void TestAccessScreens::grantPageLoadsItsFourListsAndSummarises()
{
    scriptGrantLists();
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access granted"})");
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    for (const char *path : {"/api/admin/users/5/files/granted", "/api/admin/users/5/files/not-granted"}) {
        QTRY_COMPARE(requestsTo("GET", path).size(), size_t(1));
        QCOMPARE(requestsTo("GET", path).front().queryValue("status"), std::string("active"));
        QCOMPARE(requestsTo("GET", path).front().queryValue("per_page"), std::string("20"));
    }
    for (const char *path : {"/api/admin/users/5/quiz-sets/granted", "/api/admin/users/5/quiz-sets/not-granted"}) {
        QTRY_COMPARE(requestsTo("GET", path).size(), size_t(1));
        QCOMPARE(requestsTo("GET", path).front().queryValue("status"), std::string("published"));
    }
    QQuickItem *file = waitFor(*app, u"fileCard_0"_s);
    QVERIFY(file);
    QVERIFY(waitFor(*app, u"quizSetCard_0"_s));
    // Grant mode: no access-type line, and no "Number of Access Times" field that no request
    // would carry.
    QVERIFY(!AppWindow::findVisual(file, u"itemAccessType"_s)->isVisible());
    QVERIFY(!app->find(u"accessTimesField"_s));
    QVERIFY(!app->find(u"selectionSummary"_s)->isVisible());
    QVERIFY(!app->find(u"actionButton"_s)->isEnabled());

    // Tick a file, untick it, tick a quiz set: one item, only the quiz-set part.
    QQuickItem *fileCheck = AppWindow::findVisual(file, u"itemCheck"_s);
    app->click(fileCheck);
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"1 item(s) selected"_s);
    QCOMPARE(app->find(u"summaryDetail"_s)->property("text").toString(), u"1 file(s)"_s);
    app->click(fileCheck);
    QTRY_VERIFY(!app->find(u"selectionSummary"_s)->isVisible());
    app->click(AppWindow::findVisual(app->find(u"quizSetCard_0"_s), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryDetail"_s)->property("text").toString(), u"1 quiz set(s)"_s);
    app->click(AppWindow::findVisual(waitFor(*app, u"fileCard_1"_s), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"2 item(s) selected"_s);
    QCOMPARE(app->find(u"summaryDetail"_s)->property("text").toString(), u"1 file(s), 1 quiz set(s)"_s);

    app->click(app->find(u"actionButton"_s));
    QTRY_COMPARE(app->find(u"grantSnackText"_s)->property("text").toString(), u"Access granted successfully"_s);
    const auto grants = requestsTo("POST", "/api/access/grant");
    QCOMPARE(grants.size(), size_t(2));
    QCOMPARE(QString::fromStdString(grants.at(0).body),
             u"{\"user_id\":5,\"item_id\":9,\"item_type\":\"file\",\"action\":\"grant\"}"_s);
    QCOMPARE(QString::fromStdString(grants.at(1).body),
             u"{\"user_id\":5,\"item_id\":5,\"item_type\":\"quiz_set\",\"action\":\"grant\"}"_s);
    // The ticks are cleared and every list loads again from page 1.
    QTRY_VERIFY(!app->find(u"selectionSummary"_s)->isVisible());
    QTRY_COMPARE(requestsTo("GET", "/api/admin/users/5/quiz-sets/granted").size(), size_t(2));
    QCOMPARE(requestsTo("GET", "/api/admin/users/5/quiz-sets/granted").back().queryValue("page"), std::string("1"));
}

void TestAccessScreens::grantRunReportsItsFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("snack");
    QTest::newRow("every request refused") << 404 << u"3 of 3 items could not be granted"_s;
    QTest::newRow("every request accepted") << 200 << u"Access granted successfully"_s;
}

void TestAccessScreens::grantRunReportsItsFailures()
{
    QFETCH(int, status);
    QFETCH(QString, snack);
    scriptGrantLists();
    m_server->answerJson("POST", "/api/access/grant", status,
                         status == 200 ? R"({"success":true,"message":"Access granted"})"
                                       : R"({"success":false,"message":"The selected file does not exist."})");
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    for (const QString &card : {u"fileCard_0"_s, u"fileCard_1"_s, u"quizSetCard_0"_s})
        app->click(AppWindow::findVisual(waitFor(*app, card), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"3 item(s) selected"_s);
    app->click(app->find(u"actionButton"_s));
    QTRY_COMPARE(app->find(u"grantSnackText"_s)->property("text").toString(), snack);
    const auto grants = requestsTo("POST", "/api/access/grant");
    QCOMPARE(grants.size(), size_t(3));
    QStringList types;
    for (const auto &request : grants)
        types.append(QString::fromStdString(Json::parse(request.body).at("item_type").get<std::string>()));
    QCOMPARE(types, (QStringList{u"file"_s, u"file"_s, u"quiz_set"_s}));
}

void TestAccessScreens::revokeAsksAndTicksStayInTheirMode()
{
    scriptGrantLists();
    m_server->answerJson("GET", "/api/admin/users/5/files/granted", 200,
                         accessPage("files", grantedFile(2, "Listening 2") + "," + grantedFile(3, "Listening 3")));
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access revoked"})");
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, true}});
    QVERIFY(app);
    app->click(AppWindow::findVisual(waitFor(*app, u"fileCard_0"_s), u"itemCheck"_s));
    QTRY_VERIFY(app->find(u"selectionSummary"_s)->isVisible());

    // A tick made for granting does not carry over into revoking.
    app->click(app->find(u"modeRevoke"_s));
    QTRY_VERIFY(!app->find(u"selectionSummary"_s)->isVisible());
    QCOMPARE(app->find(u"modeNoteText"_s)->property("text").toString(),
             u"Only items with an existing permission can be revoked."_s);
    QQuickItem *file = waitFor(*app, u"fileCard_0"_s);
    QTRY_COMPARE(AppWindow::findVisual(file, u"itemName"_s)->property("text").toString(), u"Listening 2"_s);
    QCOMPARE(AppWindow::findVisual(file, u"itemAccessType"_s)->property("text").toString(), u"Access Type: private"_s);
    QVERIFY(AppWindow::findVisual(file, u"itemAccessType"_s)->isVisible());
    QVERIFY(!AppWindow::findVisual(file, u"itemCheck"_s)->property("checked").toBool());

    for (const QString &card : {u"fileCard_0"_s, u"fileCard_1"_s, u"quizSetCard_0"_s})
        app->click(AppWindow::findVisual(waitFor(*app, card), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"3 item(s) selected"_s);
    app->click(app->find(u"actionButton"_s));
    QObject *dialog = app->findObject(u"revokeDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(app->find(u"revokeDialogText"_s)->property("text").toString(), u"Revoke access for 3 selected item(s)?"_s);
    app->click(app->find(u"revokeCancel"_s));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    waitRoundTrips(1); // time for a request that must not be sent
    QCOMPARE(requestsTo("POST", "/api/access/grant").size(), size_t(0));
    QCOMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"3 item(s) selected"_s);

    app->click(app->find(u"actionButton"_s));
    QTRY_VERIFY(dialog->property("opened").toBool());
    app->click(app->find(u"revokeConfirm"_s));
    QTRY_COMPARE(app->find(u"grantSnackText"_s)->property("text").toString(), u"Access revoked successfully"_s);
    const auto revokes = requestsTo("POST", "/api/access/grant");
    QCOMPARE(revokes.size(), size_t(3));
    for (const auto &request : revokes)
        QCOMPARE(Json::parse(request.body).at("action").get<std::string>(), std::string("revoke"));
}

void TestAccessScreens::closingThePageStopsTheRun()
{
    scriptGrantLists();
    LoopbackServer::Answer slow;
    slow.body = R"({"success":true,"message":"Access granted"})";
    slow.delay = 300ms;
    m_server->answer("POST", "/api/access/grant", slow);
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    // The popped page still plays its exit when the answer comes, and long after.
    QVERIFY(app->slowDownPopExit(60000));
    for (const QString &card : {u"fileCard_0"_s, u"fileCard_1"_s, u"quizSetCard_0"_s})
        app->click(AppWindow::findVisual(waitFor(*app, card), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"3 item(s) selected"_s);
    QPointer<QQuickItem> page = app->currentPage();
    app->click(app->find(u"actionButton"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/access/grant").size(), size_t(1));
    AppNavigator::forContext(page)->pop(page);
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    // The answer to the request on its way arrives while the page leaves, and starts nothing.
    waitPast(slow.delay, 2);
    QVERIFY(page);
    QCOMPARE(requestsTo("POST", "/api/access/grant").size(), size_t(1));
    QCOMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
}

void TestAccessScreens::emptyListsOfferNothing()
{
    for (const char *path : {"/api/admin/users/5/files/not-granted", "/api/admin/users/5/files/granted"})
        m_server->answerJson("GET", path, 200, accessPage("files", ""));
    for (const char *path : {"/api/admin/users/5/quiz-sets/not-granted", "/api/admin/users/5/quiz-sets/granted"})
        m_server->answerJson("GET", path, 200, accessPage("quiz_sets", ""));
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    QTRY_COMPARE(requestsTo("GET", "/api/admin/users/5/quiz-sets/granted").size(), size_t(1));
    QTRY_VERIFY(app->find(u"grantScroller"_s)->isVisible());
    QCOMPARE(AppWindow::findVisual(app->find(u"filesHeader"_s), u"sectionCount"_s)->property("text").toString(), u"0"_s);
    QCOMPARE(AppWindow::findVisual(app->find(u"quizSetsHeader"_s), u"sectionCount"_s)->property("text").toString(),
             u"0"_s);
    QVERIFY(!app->find(u"selectionSummary"_s)->isVisible());
    QVERIFY(!app->find(u"actionButton"_s)->isEnabled());
}

void TestAccessScreens::typeSelectorSendsOnlyAnotherType()
{
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJson("GET", "/api/folders/4/files", 200,
                         filesPage(R"({"id":21,"name":"Untyped"},{"id":22,"name":"Odd","access_type":"public"},)"
                                   R"({"name":"No id","access_type":"private"})",
                                   1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    m_server->answerJson("POST", "/api/admin/files/21/access-type", 422,
                         R"({"success":false,"message":"The access_type must be all, logged_in or private."})");
    m_server->answerJson("POST", "/api/admin/files/22/access-type", 200, R"({"success":true,"message":"Updated"})");
    auto app = openFolderContent();
    QVERIFY(app);
    QCOMPARE(app->find(u"folderTitle"_s)->property("text").toString(), u"Listening"_s);
    const auto postCount = [&] {
        size_t count = 0;
        for (const auto &request : m_server->requests())
            count += request.method == "POST" ? 1 : 0;
        return count;
    };

    // No type counts as "All": tapping "All" sends nothing, "Members" sends logged_in.
    QQuickItem *untyped = waitFor(*app, u"fileTypeCard_0"_s);
    QVERIFY(untyped);
    QCOMPARE(AppWindow::findVisual(untyped, u"typeBadgeText"_s)->property("text").toString(), u"All"_s);
    QVERIFY(AppWindow::findVisual(untyped, u"option_all"_s)->property("marked").toBool());
    app->click(AppWindow::findVisual(untyped, u"option_all"_s));
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(postCount(), size_t(0));
    const size_t fileLoads = requestsTo("GET", "/api/folders/4/files").size();
    app->click(AppWindow::findVisual(untyped, u"option_logged_in"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
    QCOMPARE(QString::fromStdString(requestsTo("POST", "/api/admin/files/21/access-type").front().body),
             u"{\"access_type\":\"logged_in\"}"_s);
    // Refused: the backend's message, no reload, the card keeps its type.
    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = app->find(u"bannerMessage"_s)));
    QTRY_COMPARE(message->property("text").toString(), u"The access_type must be all, logged_in or private."_s);
    waitRoundTrips(2); // time for a reload that must not come
    QCOMPARE(requestsTo("GET", "/api/folders/4/files").size(), fileLoads);
    QCOMPARE(AppWindow::findVisual(untyped, u"typeBadgeText"_s)->property("text").toString(), u"All"_s);

    // An unknown type reads "All" with no option marked, so each option sends its own value.
    QQuickItem *odd = waitFor(*app, u"fileTypeCard_1"_s);
    QCOMPARE(AppWindow::findVisual(odd, u"typeBadgeText"_s)->property("text").toString(), u"All"_s);
    for (const QString &option : {u"option_all"_s, u"option_logged_in"_s, u"option_private"_s})
        QVERIFY(!AppWindow::findVisual(odd, option)->property("marked").toBool());

    // A card without an id sends nothing.
    QQuickItem *noId = waitFor(*app, u"fileTypeCard_2"_s);
    QCOMPARE(AppWindow::findVisual(noId, u"typeBadgeText"_s)->property("text").toString(), u"Private"_s);
    app->click(AppWindow::findVisual(noId, u"option_all"_s));
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(postCount(), size_t(1));

    app->click(AppWindow::findVisual(odd, u"option_all"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/admin/files/22/access-type").size(), size_t(1));
    QCOMPARE(QString::fromStdString(requestsTo("POST", "/api/admin/files/22/access-type").front().body),
             u"{\"access_type\":\"all\"}"_s);
    QTRY_COMPARE(requestsTo("GET", "/api/folders/4/files").size(), fileLoads + 1);
}

void TestAccessScreens::typeChangeReloadsFromTheFirstPage()
{
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJsonWhen("GET", "/api/folders/4/files", "page", "1", 200, filesPage(fileItems(31, 8), 2));
    m_server->answerJsonWhen("GET", "/api/folders/4/files", "page", "2", 200, filesPage(fileItems(39, 1), 2));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    m_server->answerJson("POST", "/api/admin/files/39/access-type", 200, R"({"success":true,"message":"Updated"})");
    auto app = openFolderContent();
    QVERIFY(app);
    QVERIFY(waitFor(*app, u"fileTypeCard_0"_s));
    QCOMPARE(AppWindow::findVisual(app->find(u"filesSection"_s), u"sectionCount"_s)->property("text").toString(), u"8"_s);

    // Scrolled to its end, the column asks for the second page and shows both.
    QQuickItem *scroller = app->find(u"contentScroller"_s);
    QMetaObject::invokeMethod(scroller, "positionViewAtEnd");
    QTRY_COMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(2));
    QCOMPARE(requestsTo("GET", "/api/folders/4/files").back().queryValue("page"), std::string("2"));
    QQuickItem *last = waitFor(*app, u"fileTypeCard_8"_s);
    QVERIFY(last);
    QCOMPARE(AppWindow::findVisual(last, u"itemTitle"_s)->property("text").toString(), u"File 39"_s);

    // A change on the second page reloads the list from page 1: the first page does not vanish.
    app->click(AppWindow::findVisual(last, u"option_all"_s));
    QTRY_VERIFY(requestsTo("GET", "/api/folders/4/files").size() >= 3);
    const auto loads = requestsTo("GET", "/api/folders/4/files");
    QCOMPARE(loads.at(2).queryValue("page"), std::string("1"));
    // The column is still scrolled to its end, so it may go on to page 2 again at once.
    if (loads.size() > 3)
        QCOMPARE(loads.at(3).queryValue("page"), std::string("2"));
    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = app->find(u"fileTypeCard_0"_s)) && app->find(u"contentScroller"_s)->isVisible());
    QCOMPARE(AppWindow::findVisual(first, u"itemTitle"_s)->property("text").toString(), u"File 31"_s);
}

// The files' next page comes in between the files and the quiz sets shown under them: the
// cards in view stay as they are, where they are.
void TestAccessScreens::nextPageKeepsTheCardsInView()
{
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJsonWhen("GET", "/api/folders/4/files", "page", "1", 200, filesPage(fileItems(31, 8), 2));
    LoopbackServer::Answer second{.body = filesPage(fileItems(39, 2), 2), .delay = 300ms};
    m_server->answerWhen("GET", "/api/folders/4/files", "page", "2", second);
    m_server->answerJson("GET", "/api/quiz-sets", 200,
                         R"({"success":true,"data":{"quiz_sets":[{"id":51,"name":"Mock 51","access_type":"all"},)"
                         R"({"id":52,"name":"Mock 52","access_type":"private"}],"total":2,"per_page":12}})");
    auto app = openFolderContent();
    QVERIFY(app);
    QVERIFY(waitFor(*app, u"fileTypeCard_0"_s));
    QQuickItem *scroller = app->find(u"contentScroller"_s);
    QVERIFY(scroller->property("contentHeight").toReal() > 2 * scroller->height());
    const auto shownFiles = [scroller] {
        const QVariantList lists = scroller->property("model").value<QObject *>()->property("sections").toList();
        return lists.isEmpty() ? -1 : lists.constFirst().value<QObject *>()->property("count").toInt();
    };
    QCOMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(1));

    QMetaObject::invokeMethod(scroller, "positionViewAtEnd");
    QTRY_COMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(2));
    // The cards at the end, taken while the second page is on its way.
    QTRY_VERIFY(app->find(u"fileTypeCard_7"_s) && app->find(u"quizSetTypeCard_1"_s));
    QPointer<QQuickItem> lastFile = app->find(u"fileTypeCard_7"_s);
    QPointer<QQuickItem> lastQuizSet = app->find(u"quizSetTypeCard_1"_s);
    QCOMPARE(shownFiles(), 8);
    const qreal scrolledTo = scroller->property("contentY").toReal();
    QVERIFY(scrolledTo > 0);
    QTRY_COMPARE(shownFiles(), 10);
    QTRY_VERIFY(app->find(u"fileTypeCard_8"_s));
    QCOMPARE(scroller->property("contentY").toReal(), scrolledTo);
    QVERIFY(lastFile && lastQuizSet);
    QCOMPARE(app->find(u"fileTypeCard_7"_s), lastFile.data());
    QCOMPARE(app->find(u"quizSetTypeCard_1"_s), lastQuizSet.data());
    QVERIFY(lastQuizSet->mapToScene({0, 0}).y() > app->find(u"fileTypeCard_8"_s)->mapToScene({0, 0}).y());
}

void TestAccessScreens::pullingTheContentDownReloadsTheFiles_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("a short pull") << 40 << false;
    QTest::newRow("past the threshold") << 240 << true;
}

// Pulled down past its top and let go, the content screen loads its files again; its quiz
// sets stay as they are.
void TestAccessScreens::pullingTheContentDownReloadsTheFiles()
{
    QFETCH(int, distance);
    QFETCH(bool, reloads);
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJson("GET", "/api/folders/4/files", 200, filesPage(fileItems(31, 2), 1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    auto app = openFolderContent();
    QVERIFY(app);
    QQuickItem *card = waitFor(*app, u"fileTypeCard_1"_s);
    QVERIFY(card);
    QVERIFY(AppWindow::waitUntilAtRest(card));
    QCOMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(1));
    QCOMPARE(requestsTo("GET", "/api/quiz-sets").size(), size_t(1));

    app->drag(card->mapToScene(QPointF(card->width() / 2, 10)).toPoint(), QPoint(0, distance));

    if (reloads)
        QTRY_COMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(2));
    waitRoundTrips(4); // time for requests that must not come
    QCOMPARE(requestsTo("GET", "/api/folders/4/files").size(), size_t(reloads ? 2 : 1));
    QCOMPARE(requestsTo("GET", "/api/quiz-sets").size(), size_t(1));
    QTRY_VERIFY(app->find(u"contentScroller"_s)->isVisible());
}

void TestAccessScreens::iconsCarryTheSessionOnlyWhereNeeded()
{
    // The grant page fetches its item icons without the session.
    scriptGrantLists();
    m_server->answerJson("GET", "/api/admin/users/5/files/not-granted", 200,
                         accessPage("files", grantedFile(8, "Reading A", R"("icons/plain.png")")));
    answerPicture("/api/res/icons/plain.png");
    {
        auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                    {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
        QVERIFY(app);
        QTRY_COMPARE(requestsTo("GET", "/api/res/icons/plain.png").size(), size_t(1));
        const auto request = requestsTo("GET", "/api/res/icons/plain.png").front();
        QVERIFY(!request.hasHeader("Cookie"));
        QVERIFY(!request.hasHeader("X-CSRF-Token"));
    }

    // The access-type editor sends the session with its icons, and asks nothing for Base64
    // text that is no picture.
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200,
                         foldersPage(R"({"id":4,"name":"Listening","icon_path":"icons/folder.png"})"));
    m_server->answerJson("GET", "/api/folders/4/files", 200,
                         filesPage(R"({"id":21,"name":"Typed","icon_path":"icons/file.png"},)"
                                   R"({"id":22,"name":"Data","icon_path":"QUJDREVGR0hJSktMTU5P"})",
                                   1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    answerPicture("/api/res/icons/folder.png");
    answerPicture("/api/res/icons/file.png");
    m_server->clearRequests();
    auto app = openFolderContent();
    QVERIFY(app);
    QVERIFY(waitFor(*app, u"fileTypeCard_1"_s));
    for (const char *path : {"/api/res/icons/folder.png", "/api/res/icons/file.png"}) {
        QTRY_VERIFY(!requestsTo("GET", path).empty());
        const auto request = requestsTo("GET", path).front();
        QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=admin-session"));
        QCOMPARE(request.header("X-CSRF-Token"), std::string("admin-csrf"));
    }
    for (const auto &request : m_server->requests())
        QVERIFY2(request.path.find("QUJD") == std::string::npos, request.path.c_str());
    QVERIFY(AppWindow::findVisual(app->find(u"fileTypeCard_1"_s), u"fallbackIcon"_s)->isVisible());
}

void TestAccessScreens::typeChangeWaitsForItsAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("success");
    QTest::newRow("a late acceptance shows the new type")
        << 200 << u"{\"success\":true,\"message\":\"Updated\"}"_s << u"Private"_s << QString() << u"Updated"_s;
    QTest::newRow("a late refusal shows its reason")
        << 403 << u"{\"success\":false,\"message\":\"Not allowed for this file.\"}"_s << u"All"_s
        << u"Not allowed for this file."_s << QString();
}

// The backend answers after the client's usual deadline: the change is neither reported as
// failed nor lost, and while it is on its way the card sends no second one.
void TestAccessScreens::typeChangeWaitsForItsAnswer()
{
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(QString, shownType);
    QFETCH(QString, refusal);
    QFETCH(QString, success);
    const QString noAnswer = u"No answer from the server yet: the new access type shows once it confirms the change"_s;
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJson("GET", "/api/folders/4/files", 200, filesPage(R"({"id":21,"name":"Notes","access_type":"all"})", 1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    LoopbackServer::Answer late;
    late.status = status;
    late.body = answer.toStdString();
    late.delay = 900ms;
    m_server->answer("POST", "/api/admin/files/21/access-type", late);
    auto app = openFolderContent();
    QVERIFY(app);
    QQuickItem *card = waitFor(*app, u"fileTypeCard_0"_s);
    QVERIFY(card);
    const size_t fileLoads = requestsTo("GET", "/api/folders/4/files").size();

    // A short deadline for the change alone: the pages and their reloads keep the real one,
    // which a loaded machine may need.
    std::optional<ScopedTimings> shorter(std::in_place, [](Timings &t) { t.request = 200ms; });
    app->click(AppWindow::findVisual(card, u"option_private"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
    QTRY_VERIFY(AppWindow::findVisual(card, u"typeChangeSpinner"_s)->isVisible());
    // A second tap while the change is on its way sends nothing.
    app->click(AppWindow::findVisual(card, u"option_logged_in"_s));
    // Past the deadline: no answer yet, which is not a failure.
    QTRY_VERIFY(app->bannerTexts().contains(noAnswer));
    shorter.reset();
    for (const QString &text : app->bannerTexts())
        QVERIFY2(!text.startsWith(u"Failed"_s), qPrintable(text));
    QCOMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
    QCOMPARE(requestsTo("POST", "/api/admin/files/21/access-type").front().body, std::string(R"({"access_type":"private"})"));
    if (refusal.isEmpty())
        m_server->answerJson("GET", "/api/folders/4/files", 200,
                             filesPage(R"({"id":21,"name":"Notes","access_type":"private"})", 1));

    // The late answer is shown.
    if (refusal.isEmpty()) {
        QTRY_COMPARE(requestsTo("GET", "/api/folders/4/files").size(), fileLoads + 1);
    } else {
        QTRY_VERIFY(app->bannerTexts().contains(refusal));
        waitRoundTrips(2); // time for a reload that must not come
        QCOMPARE(requestsTo("GET", "/api/folders/4/files").size(), fileLoads);
    }
    QTRY_VERIFY((card = app->find(u"fileTypeCard_0"_s)) && app->find(u"contentScroller"_s)->isVisible());
    QTRY_COMPARE(AppWindow::findVisual(card, u"typeBadgeText"_s)->property("text").toString(), shownType);
    QTRY_VERIFY(!AppWindow::findVisual(card, u"typeChangeSpinner"_s)->isVisible());
    QCOMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
    // Once answered, "no answer yet" is no longer said; a late success is.
    QVERIFY2(!app->bannerTexts().contains(noAnswer), qPrintable(app->bannerTexts().join(u" | "_s)));
    if (!success.isEmpty())
        QVERIFY2(app->bannerTexts().contains(success), qPrintable(app->bannerTexts().join(u" | "_s)));
}

void TestAccessScreens::tabsAreDrawnInTheirColours()
{
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    auto app = open(u"GiveAccessPage"_s);
    QVERIFY(app);
    QVERIFY(AppWindow::waitUntilAtRest(app->find(u"innerTab_0"_s)));
    const QImage shot = app->window->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const QColor accent = themeValue(app->engine, u"UMTheme"_s, "accent").value<QColor>();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    // Counts the pixels of a part of the window that are near a colour.
    const auto pixelsNear = [&](QQuickItem *item, QRectF part, QColor colour) {
        const QRectF inWindow = item->mapRectToScene(part);
        int count = 0;
        for (int y = int(inWindow.top() * ratio); y < int(inWindow.bottom() * ratio); ++y)
            for (int x = int(inWindow.left() * ratio); x < int(inWindow.right() * ratio); ++x)
                count += near(shot.pixelColor(x, y), colour);
        return count;
    };

    // The selected outer tab: its label white on the indigo bar, the line under it blue.
    QQuickItem *outer = app->find(u"outerTab_0"_s);
    QVERIFY(outer);
    const QRectF labelArea(0, 0, outer->width(), outer->height() - 6);
    QVERIFY(pixelsNear(outer, labelArea, Qt::white) > 20);
    QCOMPARE(pixelsNear(outer, labelArea, accent), 0);
    QVERIFY(pixelsNear(outer, QRectF(0, outer->height() - 3, outer->width(), 3), accent) > outer->width());

    // The selected inner tab is marked by its pill alone: beside the pill's rounded foot the
    // white of the box around it shows, with no line drawn across.
    QQuickItem *inner = app->find(u"innerTab_0"_s);
    QVERIFY(inner);
    const int corner = int(4 * ratio * ratio);
    QCOMPARE(pixelsNear(inner, QRectF(0, inner->height() - 2, 2, 2), Qt::white), corner);
    QCOMPARE(pixelsNear(inner, QRectF(std::floor(inner->width()) - 2, inner->height() - 2, 2, 2), Qt::white), corner);
}

std::unique_ptr<AppWindow> TestAccessScreens::openGrantPage(bool revoking)
{
    scriptGrantLists();
    auto app = open(u"GrantAccessFilesPage"_s, {{u"userId"_s, 5}, {u"fullName"_s, u"Min-jun Kim"_s},
                                                {u"email"_s, u"minjun@ovik.test"_s}, {u"isAdmin"_s, false}});
    if (!app || !waitFor(*app, u"fileCard_0"_s))
        return {};
    if (revoking) {
        app->click(app->find(u"modeRevoke"_s));
        if (!QTest::qWaitFor([&] { return requestsTo("GET", "/api/admin/users/5/files/granted").size() >= 1; }, 3000)
            || !waitFor(*app, u"fileCard_0"_s))
            return {};
    }
    return app;
}

void TestAccessScreens::keyboardAloneGrantsAccess()
{
    using namespace KeyboardWalk;
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/admin/users/3/files/not-granted", 200,
                         accessPage("files", grantedFile(8, "Reading A") + "," + grantedFile(9, "Reading B")));
    m_server->answerJson("GET", "/api/admin/users/3/quiz-sets/not-granted", 200,
                         accessPage("quiz_sets", grantedQuizSet(5, "Mock Test 5")));
    m_server->answerJson("GET", "/api/admin/users/3/files/granted", 200, accessPage("files", ""));
    m_server->answerJson("GET", "/api/admin/users/3/quiz-sets/granted", 200, accessPage("quiz_sets", ""));
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access granted"})");
    auto app = open(u"GiveAccessPage"_s);
    QVERIFY(app);
    QQuickItem *person = waitFor(*app, u"personCard_0"_s);
    QVERIFY(person);
    QVERIFY(tabTo(*app, AppWindow::findVisual(person, u"grantButton"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *dialog = app->findObject(u"grantDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(tabTo(*app, app->find(u"grantContinue"_s), 4));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(app->currentPageName() == u"GrantAccessFilesPage"_s && app->isSettled());
    QCOMPARE(app->currentPage()->property("userId").toInt(), 3);

    // Tick the second file by Space and grant by Return.
    QQuickItem *file = waitFor(*app, u"fileCard_1"_s);
    QVERIFY(file);
    QVERIFY(tabTo(*app, AppWindow::findVisual(file, u"itemCheck"_s)));
    QTest::keyClick(app->window, Qt::Key_Space);
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"1 item(s) selected"_s);
    QVERIFY(tabTo(*app, app->find(u"actionButton"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(app->find(u"grantSnackText"_s)->property("text").toString(), u"Access granted successfully"_s);
    const auto grants = requestsTo("POST", "/api/access/grant");
    QCOMPARE(grants.size(), size_t(1));
    QCOMPARE(QString::fromStdString(grants.at(0).body),
             u"{\"user_id\":3,\"item_id\":9,\"item_type\":\"file\",\"action\":\"grant\"}"_s);
}

void TestAccessScreens::aDoubleClickActsOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("grant dialog's Continue") << u"continue"_s;
    QTest::newRow("revoke dialog's Revoke") << u"revoke"_s;
    QTest::newRow("an access-type option") << u"type"_s;
    QTest::newRow("a folder card") << u"folder"_s;
}

// A person's double click on what sends or opens: one request, one page.
void TestAccessScreens::aDoubleClickActsOnce()
{
    QFETCH(QString, what);
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/admin/users/3/files/not-granted", 200, accessPage("files", ""));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(R"({"id":4,"name":"Listening","icon_path":null})"));
    m_server->answerJson("GET", "/api/folders/4/files", 200, filesPage(R"({"id":21,"name":"Notes","access_type":"all"})", 1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, kNoQuizSets);
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access revoked"})");
    m_server->answerJson("POST", "/api/admin/files/21/access-type", 200, R"({"success":true,"message":"Updated"})");
    const auto doubleClick = [](AppWindow &app, QQuickItem *item) {
        QVERIFY(item);
        QVERIFY(AppWindow::waitUntilAtRest(item));
        app.ensureVisible(item);
        QTest::mouseDClick(app.window, Qt::LeftButton, Qt::NoModifier,
                           item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    std::unique_ptr<AppWindow> app;
    if (what == u"continue" || what == u"folder") {
        app = open(u"GiveAccessPage"_s);
        QVERIFY(app);
        const int depth = app->stack->property("depth").toInt();
        if (what == u"continue") {
            QQuickItem *person = waitFor(*app, u"personCard_0"_s);
            QVERIFY(person);
            app->click(AppWindow::findVisual(person, u"grantButton"_s));
            QTRY_VERIFY(app->findObject(u"grantDialog"_s)->property("opened").toBool());
            doubleClick(*app, app->find(u"grantContinue"_s));
        } else {
            app->click(app->find(u"outerTab_1"_s));
            QQuickItem *folder = waitFor(*app, u"folderCard_0"_s);
            QVERIFY(folder);
            doubleClick(*app, AppWindow::findVisual(folder, u"folderCardArea"_s));
        }
        if (QTest::currentTestFailed())
            return;
        const QString opens = what == u"continue" ? u"GrantAccessFilesPage"_s : u"FolderContentDetailScreen"_s;
        QTRY_VERIFY(app->currentPageName() == opens && app->isSettled());
        waitRoundTrips(2); // time for a second page that must not come
        QCOMPARE(app->stack->property("depth").toInt(), depth + 1);
        return;
    }
    if (what == u"revoke") {
        app = openGrantPage(true);
        QVERIFY(app);
        app->click(AppWindow::findVisual(waitFor(*app, u"fileCard_0"_s), u"itemCheck"_s));
        QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"1 item(s) selected"_s);
        app->click(app->find(u"actionButton"_s));
        QTRY_VERIFY(app->findObject(u"revokeDialog"_s)->property("opened").toBool());
        doubleClick(*app, app->find(u"revokeConfirm"_s));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(app->find(u"grantSnackText"_s)->property("text").toString(), u"Access revoked successfully"_s);
        waitRoundTrips(3); // time for a second run that must not start
        QCOMPARE(requestsTo("POST", "/api/access/grant").size(), size_t(1));
        return;
    }
    app = openFolderContent();
    QVERIFY(app);
    QQuickItem *card = waitFor(*app, u"fileTypeCard_0"_s);
    QVERIFY(card);
    doubleClick(*app, AppWindow::findVisual(card, u"option_private"_s));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
    waitRoundTrips(3); // time for a second change that must not be sent
    QCOMPARE(requestsTo("POST", "/api/admin/files/21/access-type").size(), size_t(1));
}

void TestAccessScreens::nothingBeneathAnOpenDialogReacts_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("grant dialog") << u"grantDialog"_s;
    QTest::newRow("revoke dialog") << u"revokeDialog"_s;
}

// A tap on a tab beneath an open dialog, and keys while it is open, change nothing beneath.
void TestAccessScreens::nothingBeneathAnOpenDialogReacts()
{
    using namespace KeyboardWalk;
    QFETCH(QString, dialog);
    m_server->answerJson("GET", "/api/users", 200, usersPage(kPeople));
    m_server->answerJson("GET", "/api/folders", 200, foldersPage(""));
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access revoked"})");
    std::unique_ptr<AppWindow> app;
    QQuickItem *beneath = nullptr;
    const QString page = dialog == u"grantDialog" ? u"GiveAccessPage"_s : u"GrantAccessFilesPage"_s;
    if (dialog == u"grantDialog") {
        app = open(page);
        QVERIFY(app);
        QQuickItem *person = waitFor(*app, u"personCard_0"_s);
        QVERIFY(person);
        beneath = app->find(u"outerTab_1"_s);
        app->click(AppWindow::findVisual(person, u"grantButton"_s));
    } else {
        app = openGrantPage(true);
        QVERIFY(app);
        app->click(AppWindow::findVisual(waitFor(*app, u"fileCard_0"_s), u"itemCheck"_s));
        QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"1 item(s) selected"_s);
        beneath = app->find(u"modeGrant"_s);
        app->click(app->find(u"actionButton"_s));
    }
    QObject *opened = app->findObject(dialog);
    QTRY_VERIFY(opened->property("opened").toBool());
    const size_t before = m_server->requestCount();
    const QPoint point = beneath->mapToScene(QPointF(beneath->width() / 2, beneath->height() / 2)).toPoint();

    QVERIFY(keysStayInside(*app, opened, 6));
    // A tap outside the dialog may close it, but reaches nothing beneath.
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, point);
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(m_server->requestCount(), before);
    QCOMPARE(app->currentPageName(), page);
    if (dialog == u"grantDialog")
        QCOMPARE(app->find(u"outerPages"_s)->property("currentIndex").toInt(), 0);
    else
        QCOMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"1 item(s) selected"_s);

    if (opened->property("opened").toBool())
        QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!opened->property("visible").toBool());
    QCOMPARE(m_server->requestCount(), before);
    QTRY_VERIFY(app->window->activeFocusItem() && app->currentPage()->isAncestorOf(app->window->activeFocusItem()));
}

OVIK_TEST_MAIN(TestAccessScreens)
#include "tst_access_screens.moc"
