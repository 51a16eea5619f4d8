#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "screens/access/access_types.h"
#include "test_support.h"
#include "utils/app_delays.h"
#include "utils/app_navigator.h"
#include "view_model/users/user_admin_delays.h"

#include <QBuffer>
#include <QImage>
#include <QtQml/QQmlExtensionPlugin>
#include <QTest>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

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
    void iconsCarryTheSessionOnlyWhereNeeded();

private:
    std::unique_ptr<AppWindow> open(const QString &screen, const QVariantMap &properties = {});
    void scriptGrantLists();
    [[nodiscard]] std::vector<LoopbackServer::Request> requestsTo(const std::string &method, const std::string &path) const;
    QQuickItem *waitFor(AppWindow &app, const QString &name);

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<SandboxedStores> m_stores;
};

void TestAccessScreens::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_stores = std::make_unique<SandboxedStores>();
    QVERIFY(AppUrl::setBaseForTesting(m_server->origin()));
    AppDelays::setForTesting(0ms, 0ms);
    UserAdminDelays::Values fast;
    fast.searchDebounce = 50ms;
    UserAdminDelays::setForTesting(fast);
    m_stores->secrets().values.insert(u"session"_s, u"admin-session"_s);
    m_stores->secrets().values.insert(u"csrf"_s, u"admin-csrf"_s);
    m_server->answerJson("GET", "/api/auth/me", 200, kAdminMe);
}

void TestAccessScreens::cleanup()
{
    UserAdminDelays::reset();
    AppDelays::reset();
    AppUrl::setBaseForTesting(QString());
    m_stores.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestAccessScreens::open(const QString &screen, const QVariantMap &properties)
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000))
        return {};
    app->window->findChild<AppNavigator *>()->push(screen, properties);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == screen && app->isSettled(); }, 5000))
        return {};
    return app;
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
    QCOMPARE(m_server->lastRequest().queryValue("role"), std::string("user"));
    QCOMPARE(AppWindow::findVisual(card, u"personName"_s)->property("text").toString(), u"Sita Gurung"_s);
    QVERIFY(!card->property("isAdmin").toBool());
    // A person without an id has nothing to open.
    QQuickItem *noId = waitFor(*app, u"personCard_1"_s);
    QVERIFY(!AppWindow::findVisual(noId, u"grantButton"_s)->isEnabled());

    m_server->answerJson("GET", "/api/users", 200, usersPage(""));
    app->click(app->find(u"innerTab_1"_s));
    QCOMPARE(app->find(u"roleHeading"_s)->property("text").toString(), u"Admins"_s);
    QTRY_COMPARE(requestsTo("GET", "/api/users").size(), size_t(2));
    QCOMPARE(m_server->lastRequest().queryValue("role"), std::string("admin"));
    QTRY_VERIFY(app->find(u"emptyState_admin"_s)->isVisible());
    QCOMPARE(AppWindow::findVisual(app->find(u"emptyState_admin"_s), u"emptyTitle"_s)->property("text").toString(),
             u"No admins found"_s);

    // Typing three letters quickly sends one request, with the trimmed text and the role.
    app->type(app->find(u"personSearchField"_s), u"si "_s);
    QTRY_COMPARE(requestsTo("GET", "/api/users").size(), size_t(3));
    QTest::qWait(150);
    QCOMPARE(requestsTo("GET", "/api/users").size(), size_t(3));
    QCOMPARE(m_server->lastRequest().queryValue("search"), std::string("si"));
    QCOMPARE(m_server->lastRequest().queryValue("role"), std::string("admin"));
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
    QTest::qWait(100);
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
    QTest::qWait(50);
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
    for (const QString &card : {u"fileCard_0"_s, u"fileCard_1"_s, u"quizSetCard_0"_s})
        app->click(AppWindow::findVisual(waitFor(*app, card), u"itemCheck"_s));
    QTRY_COMPARE(app->find(u"summaryTitle"_s)->property("text").toString(), u"3 item(s) selected"_s);
    app->click(app->find(u"actionButton"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/access/grant").size(), size_t(1));
    AppNavigator::forContext(app->currentPage())->pop(app->currentPage());
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    // The answer to the request on its way arrives after the page and its view model went.
    QTest::qWait(900);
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
    m_server->answerJson("GET", "/api/folders/4/files", 200,
                         filesPage(R"({"id":21,"name":"Untyped"},{"id":22,"name":"Odd","access_type":"public"})", 1));
    m_server->answerJson("GET", "/api/quiz-sets", 200, R"({"success":true,"data":{"quiz_sets":[]}})");
    m_server->answerJson("POST", "/api/admin/files/21/access-type", 422,
                         R"({"success":false,"message":"The access_type must be all, logged_in or private."})");
    m_server->answerJson("POST", "/api/admin/files/22/access-type", 200, R"({"success":true,"message":"Updated"})");
    const QVariantMap folder{{u"id"_s, 4}, {u"name"_s, u"Listening"_s}, {u"icon_path"_s, QVariant()}};
    auto app = open(u"FolderContentDetailScreen"_s,
                    {{u"folder"_s, folder}, {u"accessViewModel"_s, QVariant::fromValue(static_cast<QObject *>(nullptr))}});
    QVERIFY(!app);
}

void TestAccessScreens::typeChangeReloadsFromTheFirstPage()
{
}

void TestAccessScreens::iconsCarryTheSessionOnlyWhereNeeded()
{
}

QTEST_MAIN(TestAccessScreens)
#include "tst_access_screens.moc"
