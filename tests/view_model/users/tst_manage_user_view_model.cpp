/*
 * Drives the user administration view model against an HTTP server on the loopback interface and
 * judges it from three sides: the requests the server recorded, the view model's own state, and
 * the banners on a test screen. Every test row gets a new server, environment and screen, and sets
 * the server's answers before the call that needs them. Calls are normally awaited to their end; a
 * few are held as running tasks so that another call can overlap them. The photo tests work on
 * real files in a temporary folder that lasts for the whole run.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/users/manage_user_view_model.h"
#include "view_model/users/user_presentation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The texts are spliced in without escaping, so a name with a quote or a backslash would give
// broken JSON. Phone and image are the same for every user.
std::string userJson(int id, const std::string &name, const std::string &email, const std::string &role = "user")
{
    return R"({"id":)" + std::to_string(id) + R"(,"full_name":")" + name + R"(","email":")" + email
           + R"(","phone":"0101234567","image":null,"role":")" + role + R"("})";
}

// A list answer: the users of one page and the paging block.
std::string listAnswer(const std::vector<std::string> &users, int page, int lastPage, int total)
{
    // A comma goes before each user but the first, so no users give an empty array and not a stray
    // comma.
    std::string list;
    for (const auto &user : users)
        list += (list.empty() ? "" : ",") + user;
    // The three closing braces end the pagination block, the data object and the answer.
    return R"({"success":true,"message":"Users retrieved","data":{"users":[)" + list
           + R"(],"pagination":{"total":)" + std::to_string(total) + R"(,"current_page":)" + std::to_string(page)
           + R"(,"last_page":)" + std::to_string(lastPage) + "}}}";
}

// A user without an e-mail address gives an empty entry instead of being skipped, so the length
// still matches the number of users.
QStringList emailsOf(const ManageUserViewModel &vm)
{
    QStringList emails;
    for (const UserModel &user : vm.filteredUsers())
        emails.append(user.email.value_or(QString()));
    return emails;
}

// Takes the first part with that name. An absent part gives a marker text, so a failed comparison
// can be told from a part that was sent empty.
QString partText(const LoopbackServer::Request &request, const std::string &name)
{
    for (const auto &part : request.parts) {
        if (part.name == name)
            return QString::fromStdString(part.content);
    }
    return u"<missing>"_s;
}

// A record as a list row would hand it to the view model. It has no phone or image, and its name
// differs from what the edit tests type into the form.
UserModel user(qint64 id, const QString &role = u"user"_s)
{
    UserModel record;
    record.id = id;
    record.fullName = u"Sita Gurung"_s;
    record.email = u"sita@ovik.test"_s;
    record.role = role;
    return record;
}

} // namespace

class TestManageUserViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listUrlCarriesSearchAndRole_data();
    void listUrlCarriesSearchAndRole();
    void searchWaitsForAPauseInTyping();
    void listAnswers_data();
    void listAnswers();
    void listFailures_data();
    void listFailures();
    void nextPageAppendsAndIsGuarded();
    void failedNextPageKeepsTheCounters();
    void answerOfASupersededLoadIsDropped();
    void nextPageOfAReplacedListIsDropped();
    void addUserSendsTheRegistrationForm();
    void addUserStopsBeforeSending_data();
    void addUserStopsBeforeSending();
    void passwordIsClearedWhateverTheOutcome_data();
    void passwordIsClearedWhateverTheOutcome();
    void editSendsTheProfileInOrder_data();
    void editSendsTheProfileInOrder();
    void roleAndPasswordChangesSendTheirBodies_data();
    void roleAndPasswordChangesSendTheirBodies();
    void changesThatThrowShowTheirPrefix_data();
    void changesThatThrowShowTheirPrefix();
    void recordWithoutIdSendsNothing();
    void photoCopiesLiveInAPrivateFolder();
    void photoThatCannotBeCompressedGoesAsPicked();
    void presentation_data();
    void presentation();

private:
    [[nodiscard]] QStringList bannerTexts() const;
    [[nodiscard]] std::vector<LoopbackServer::Request> requestsTo(const std::string &path) const;

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<TestScreen> m_screen;
    QTemporaryDir m_files;
};

// Qt Test calls this before each data row as well as before each plain test function, so recorded
// requests and banners start empty for every row.
void TestManageUserViewModel::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The server has to exist first, because its origin becomes the base address. The pauses are
    // cut to milliseconds; the tests read them back through Timings::current() instead of
    // repeating the numbers.
    m_env.emplace(m_server->origin(), Timings{.userSearchDebounce = 60ms, .userReloadPause = 5ms});
    QVERIFY(m_env->isReady());
    m_screen = std::make_unique<TestScreen>();
    // These two values come back in the requests, as the OVIK_SESSION cookie and the X-CSRF-Token
    // header.
    m_env->secrets().values.insert(u"session"_s, u"admin-session"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"admin-csrf"_s);
}

// Takes things down in the reverse order of init(), so the server outlasts the screen and the
// environment that were set up on top of it.
void TestManageUserViewModel::cleanup()
{
    m_screen.reset();
    m_env.reset();
    m_server.reset();
}

// Joins title and message, so "Error: Email already exists" is a banner titled Error. An expected
// text that begins "Error: Error adding user" has the word once in the title and once in the
// message.
QStringList TestManageUserViewModel::bannerTexts() const
{
    QStringList texts;
    for (const BannerHost::Banner &banner : m_screen->banners->banners())
        texts.append(banner.title + u": "_s + banner.message);
    return texts;
}

// Compares the whole path without the query, so asking for /api/users finds list loads with any
// parameters but not a change sent to /api/users/4.
std::vector<LoopbackServer::Request> TestManageUserViewModel::requestsTo(const std::string &path) const
{
    std::vector<LoopbackServer::Request> found;
    for (const auto &request : m_server->requests()) {
        if (request.path == path)
            found.push_back(request);
    }
    return found;
}

void TestManageUserViewModel::listUrlCarriesSearchAndRole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("query");
    // The tests compare the address as text, so the order of the parameters counts, with search
    // before role at the end.
    const QString base = u"page=1&per_page=8&sort_by=created_at&sort_order=DESC"_s;
    // A null search text means that nothing is typed and the list is fetched directly; the blank
    // text in the next row goes through the search.
    QTest::newRow("nothing set") << QString() << QString() << base;
    QTest::newRow("blank search sends none") << u"   "_s << QString() << base;
    QTest::newRow("search trimmed, case kept") << u"  Sita G "_s << QString() << base + u"&search=Sita%20G"_s;
    QTest::newRow("admins only") << QString() << u"admin"_s << base + u"&role=admin"_s;
    // Unencoded, this text would end the search at "a" and add a second parameter b with the value
    // c.
    QTest::newRow("search then role") << u"a&b=c"_s << u"user"_s << base + u"&search=a%26b%3Dc&role=user"_s;
}

void TestManageUserViewModel::listUrlCarriesSearchAndRole()
{
    QFETCH(QString, typed);
    QFETCH(QString, role);
    QFETCH(QString, query);
    m_server->answerJson("GET", "/api/users", 200, listAnswer({}, 1, 1, 0));
    ManageUserViewModel vm;
    vm.setRoleText(role);
    // Tests for null and not for empty, so that the row of blanks takes the search path.
    if (!typed.isNull()) {
        vm.searchUsers(m_screen->context(), typed);
        // The request count belongs to the condition: before the typing pause has run out there
        // may be no load yet, and isLoading() alone could be satisfied too soon.
        QTRY_VERIFY(!vm.isLoading() && m_server->requestCount() == 1);
    } else {
        await(vm.fetchUsers(m_screen->context()));
    }
    QCOMPARE(vm.listUrl(1), m_server->origin() + u"/api/users?"_s + query);
    const auto request = m_server->lastRequest();
    QCOMPARE(request.queryValue("per_page"), std::string("8"));
    // Counts the keys, because an empty search or role must leave its key out and not send it with
    // an empty value.
    QCOMPARE(request.query.count("search"), size_t(vm.search().isEmpty() ? 0 : 1));
    QCOMPARE(request.query.count("role"), size_t(role.isEmpty() ? 0 : 1));
    QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=admin-session"));
    QCOMPARE(request.header("X-CSRF-Token"), std::string("admin-csrf"));
}

void TestManageUserViewModel::searchWaitsForAPauseInTyping()
{
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "Ann", "ann@ovik.test")}, 1, 1, 1));
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    // From here on the server's count covers the search alone, without the first load.
    m_server->clearRequests();
    // Attached after the first load, whose own signals would otherwise be counted.
    QSignalSpy changes(&vm, &ManageUserViewModel::changed);

    vm.searchUsers(m_screen->context(), u"s"_s);
    vm.searchUsers(m_screen->context(), u"si"_s);
    // The trailing blank is trimmed, so "sit" is expected both in the request and in search().
    vm.searchUsers(m_screen->context(), u"sit "_s);
    // Until the pause has passed, the list stays as it was and nothing is said.
    QCOMPARE(emailsOf(vm), QStringList{u"ann@ovik.test"_s});
    QCOMPARE(changes.count(), 0);
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    QTRY_VERIFY(!vm.isLoading());
    waitPast(Timings::current().userSearchDebounce, 2); // time for a second request that must not come
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(m_server->lastRequest().queryValue("search"), std::string("sit"));
    QCOMPARE(vm.search(), u"sit"_s);
}

void TestManageUserViewModel::listAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QList<int>>("counters"); // total, current page, last page

    QTest::newRow("page with its block")
        << QString::fromStdString(listAnswer({userJson(1, "A", "a@x.io"), userJson(2, "B", "b@x.io")}, 1, 3, 20))
        << QStringList{u"a@x.io"_s, u"b@x.io"_s} << QList<int>{20, 1, 3};
    // Without a block the counters keep their starting values: total 0, current page 1, last page
    // 1.
    QTest::newRow("no pagination keeps 0, 1, 1")
        << QString::fromStdString(R"({"success":true,"data":{"users":[)" + userJson(1, "A", "a@x.io") + "]}}")
        << QStringList{u"a@x.io"_s} << QList<int>{0, 1, 1};
    // An object where the array belongs counts as no users, while the pagination block beside it
    // is still read.
    QTest::newRow("users not a list: empty")
        << u"{\"success\":true,\"data\":{\"users\":{\"id\":1},\"pagination\":{\"total\":1,\"current_page\":1,\"last_page\":1}}}"_s
        << QStringList{} << QList<int>{1, 1, 1};
    // The second user has a number as its e-mail address. The good first user is dropped with it,
    // yet the total of 2 from the block stands.
    QTest::newRow("one user that does not parse empties the page")
        << QString::fromStdString(listAnswer({userJson(1, "A", "a@x.io"), R"({"id":2,"email":7})"}, 1, 1, 2))
        << QStringList{} << QList<int>{2, 1, 1};
    // The total of 9 is read first. The current page is text, so reading stops there: the page
    // stays 1, and the last page stays 1 although the answer says 4.
    QTest::newRow("malformed block keeps what was read before it")
        << QString::fromStdString(R"({"success":true,"data":{"users":[)" + userJson(1, "A", "a@x.io")
                                  + R"(],"pagination":{"total":9,"current_page":"2","last_page":4}}})")
        << QStringList{u"a@x.io"_s} << QList<int>{9, 1, 1};
    // An older form of the record, with the id as text and the name under "name", still gives a
    // user.
    QTest::newRow("id given as text is read")
        << QString::fromStdString(listAnswer({R"({"id":"12","name":"Old Name","email":"o@x.io"})"}, 1, 1, 1))
        << QStringList{u"o@x.io"_s} << QList<int>{1, 1, 1};
}

void TestManageUserViewModel::listAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, emails);
    QFETCH(QList<int>, counters);
    m_server->answerJson("GET", "/api/users", 200, answer.toStdString());
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    QCOMPARE(emailsOf(vm), emails);
    // The list model for the view and the plain list are two outlets for the same users and must
    // agree.
    QCOMPARE(vm.usersModel()->count(), int(emails.size()));
    // The extra parentheses keep the commas inside the braces from being taken as macro arguments.
    QCOMPARE((QList<int>{int(vm.total()), int(vm.currentPage()), int(vm.lastPage())}), counters);
    QVERIFY(!vm.isLoading());
    // An answer of odd shape with status 200 is absorbed without telling the user.
    QCOMPARE(bannerTexts(), QStringList{});
}

void TestManageUserViewModel::listFailures_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("banner");
    QTest::newRow("refused with a message") << true << 403 << u"Error: Administrator access required"_s;
    // The status is not used in this row, since no server answers. The message carries a prefix
    // here, while a refusal shows the server's own words.
    QTest::newRow("no network") << false << 0 << u"Error: Error fetching users: No internet Connection"_s;
}

void TestManageUserViewModel::listFailures()
{
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QString, banner);
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "A", "a@x.io")}, 1, 1, 1));
    ManageUserViewModel vm;
    // A first load that succeeds, so that the failure below has a list to clear.
    await(vm.fetchUsers(m_screen->context()));
    QCOMPARE(vm.filteredUsers().size(), 1);
    // The second branch points the application at a port where nothing listens, so the connection
    // itself fails instead of being answered with an error.
    if (reachable)
        m_server->answerJson("GET", "/api/users", status, R"({"success":false,"message":"Administrator access required"})");
    else
        QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    await(vm.fetchUsers(m_screen->context()));
    // A failed reload empties the list, unlike a failed next page, which keeps it.
    QVERIFY(vm.filteredUsers().isEmpty());
    QVERIFY(!vm.isLoading());
    QCOMPARE(bannerTexts(), QStringList{banner});
}

void TestManageUserViewModel::nextPageAppendsAndIsGuarded()
{
    m_server->answerJson("GET", "/api/users", 200,
                         listAnswer({userJson(1, "A", "a@x.io"), userJson(2, "B", "b@x.io")}, 1, 2, 3));
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    QObject *context = m_screen->context();
    // Started while page 1 loads: asks for nothing.
    auto reload = vm.fetchUsers(context);
    // Page 2 exists, so the running reload is what holds this call back.
    await(vm.fetchNextPage(context));
    await(std::move(reload));
    // The first load and the reload. A third request would mean that the next page had gone out in
    // between.
    QCOMPARE(m_server->requestCount(), size_t(2));
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(3, "C", "c@x.io")}, 2, 2, 3));

    await(vm.fetchNextPage(context));
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("2"));
    QCOMPARE(vm.currentPage(), 2);
    QCOMPARE(emailsOf(vm), (QStringList{u"a@x.io"_s, u"b@x.io"_s, u"c@x.io"_s}));
    QCOMPARE(vm.usersModel()->count(), 3);
    // Page 2 of 2 is shown, so the list model must stop offering more.
    QVERIFY(!vm.usersModel()->hasMore());

    // The last page is shown: nothing more is asked for.
    await(vm.fetchNextPage(context));
    QCOMPARE(m_server->requestCount(), size_t(3));
}

void TestManageUserViewModel::failedNextPageKeepsTheCounters()
{
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "A", "a@x.io")}, 1, 2, 2));
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    // The list stands at page 1 of 2, so a next page is really requested and then refused.
    m_server->answerJson("GET", "/api/users", 500, R"({"success":false,"message":"Database is down"})");
    await(vm.fetchNextPage(m_screen->context()));
    QCOMPARE(vm.currentPage(), 1);
    QCOMPARE(vm.lastPage(), 2);
    QCOMPARE(emailsOf(vm), QStringList{u"a@x.io"_s});
    // The flag has to drop after a failure, or the second attempt below would be held back.
    QVERIFY(!vm.isFetchingMore());
    QCOMPARE(bannerTexts(), QStringList{u"Error: Database is down"_s});

    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    await(vm.fetchNextPage(m_screen->context()));
    // The earlier banner is still listed, so only the last one is compared. This one has the
    // prefix of a next-page load, not that of a first load.
    QCOMPARE(bannerTexts().constLast(), u"Error: Error loading more users: No internet Connection"_s);
    QCOMPARE(vm.currentPage(), 1);
}

void TestManageUserViewModel::answerOfASupersededLoadIsDropped()
{
    // The delay leaves time for a complete second load while this answer is still on its way.
    LoopbackServer::Answer slowUsers;
    slowUsers.body = listAnswer({userJson(2, "Learner", "learner@x.io")}, 1, 1, 1);
    slowUsers.delay = 400ms;
    m_server->answer("GET", "/api/users", slowUsers);
    ManageUserViewModel vm;
    vm.setRoleText(u"user"_s);
    auto first = vm.fetchUsers(m_screen->context());
    // Waits until the server has the request, so that it is served the slow answer before that
    // answer is replaced below.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));

    // The administrator switches to the admins before the learners have arrived.
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "Admin", "admin@x.io", "admin")}, 1, 1, 1));
    vm.setRoleText(u"admin"_s);
    await(vm.fetchUsers(m_screen->context()));
    QCOMPARE(emailsOf(vm), QStringList{u"admin@x.io"_s});
    // Waiting for the old load is the point of the test: its answer has now arrived, and it must
    // not overwrite the administrators.
    await(std::move(first));
    QCOMPARE(emailsOf(vm), QStringList{u"admin@x.io"_s});
    QCOMPARE(vm.total(), 1);
    // Neither the newer load nor the dropped one may leave the loading flag set.
    QVERIFY(!vm.isLoading());
}

void TestManageUserViewModel::nextPageOfAReplacedListIsDropped()
{
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "A", "a@x.io")}, 1, 2, 2));
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    LoopbackServer::Answer slowPage;
    slowPage.body = listAnswer({userJson(2, "B", "b@x.io")}, 2, 2, 2);
    slowPage.delay = 400ms;
    m_server->answer("GET", "/api/users", slowPage);
    auto more = vm.fetchNextPage(m_screen->context());
    // The second request is the slow page 2; it has to reach the server before the answer is
    // exchanged.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    QVERIFY(vm.isFetchingMore());

    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(7, "Z", "z@x.io")}, 1, 1, 1));
    vm.setRoleText(u"admin"_s);
    await(vm.fetchUsers(m_screen->context()));
    await(std::move(more));
    QCOMPARE(emailsOf(vm), QStringList{u"z@x.io"_s});
    QCOMPARE(vm.currentPage(), 1);
    // The dropped page still has to release its flag, or later pages could not be fetched.
    QVERIFY(!vm.isFetchingMore());
}

void TestManageUserViewModel::addUserSendsTheRegistrationForm()
{
    // Serves both the search below and the reload after the registration.
    m_server->answerJson("GET", "/api/users", 200, listAnswer({}, 1, 1, 0));
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Registration successful."})");
    ManageUserViewModel vm;
    vm.setRoleText(u"user"_s);
    // Leaves a search text in place, so that the reload can be seen to go out without it.
    vm.searchUsers(m_screen->context(), u"old search"_s);
    QTRY_VERIFY(m_server->requestCount() == 1 && !vm.isLoading());
    // The sides differ, so the size check on the uploaded picture would also notice a turned
    // image.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString picked = m_files.filePath(u"me.png"_s);
    QVERIFY(picture.save(picked));
    QVERIFY(vm.pickImage(QUrl::fromLocalFile(picked)));
    // Kept now, because the form forgets the path once the user has been added.
    const QString copy = *vm.image();

    // The password has blanks at both ends and must arrive with them. The arguments start with the
    // password, while the form sent puts it after the phone number.
    vm.setFields(u" Pa$$w0rd "_s, u"Mina Park"_s, u"mina@ovik.test"_s, u"0101112222"_s, vm.image());
    await(vm.addUser(m_screen->context()));

    const auto posts = requestsTo("/api/auth/register");
    QCOMPARE(posts.size(), size_t(1));
    const auto &form = posts.front();
    QVERIFY(QString::fromStdString(form.header("Content-Type")).startsWith(u"multipart/form-data"_s));
    QCOMPARE(form.header("Cookie"), std::string("OVIK_SESSION=admin-session"));
    QStringList names;
    for (const auto &part : form.parts)
        names.append(QString::fromStdString(part.name));
    QCOMPARE(names, (QStringList{u"full_name"_s, u"email"_s, u"phone"_s, u"password"_s, u"profile_image"_s}));
    QCOMPARE(partText(form, "password"), u" Pa$$w0rd "_s);
    // The file picked was a PNG; the part sent is the compressed JPEG copy.
    QCOMPARE(form.parts.back().contentType, std::string("image/jpeg"));
    // JPEG changes pixel values, so only the dimensions are compared.
    QVERIFY(QImage::fromData(QByteArray::fromStdString(form.parts.back().content)).size() == QSize(40, 30));

    QCOMPARE(bannerTexts().constLast(), u"Success: Registration successful."_s);
    // The form is forgotten with its photo copy; the reload keeps the role, not the search.
    QVERIFY(!vm.name() && !vm.email() && !vm.phone() && !vm.password() && !vm.image());
    // The copy belongs to the view model and goes with the form; the file the administrator picked
    // stays.
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(picked));
    // Plain auto copies the request out of the temporary vector; a reference would dangle after
    // this line.
    const auto reload = requestsTo("/api/users").back();
    QCOMPARE(reload.query.count("search"), size_t(0));
    QCOMPARE(reload.queryValue("role"), std::string("user"));
}

void TestManageUserViewModel::addUserStopsBeforeSending_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("banner");
    const QString required = u"Error: Full Name, Email, Phone, and Password are required"_s;
    // A null text in this column is turned into "no password given" by the test, as opposed to an
    // empty one.
    QTest::newRow("no password") << u"Ann"_s << u"new@x.io"_s << u"0101112222"_s << QString() << required;
    QTest::newRow("empty name") << u""_s << u"new@x.io"_s << u"0101112222"_s << u"Secret#1x"_s << required;
    QTest::newRow("e-mail of a loaded user, other case")
        << u"Ann"_s << u"A@X.IO"_s << u"0101112222"_s << u"Secret#1x"_s << u"Error: Email already exists"_s;
}

void TestManageUserViewModel::addUserStopsBeforeSending()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(QString, banner);
    m_server->answerJson("GET", "/api/users", 200, listAnswer({userJson(1, "A", "a@x.io")}, 1, 2, 9));
    ManageUserViewModel vm;
    await(vm.fetchUsers(m_screen->context()));
    // QString and optional both have an empty state, and the column can carry only the first, so
    // null is translated here.
    vm.setFields(password.isNull() ? std::nullopt : std::optional<QString>(password), name, email, phone);
    await(vm.addUser(m_screen->context()));
    QCOMPARE(bannerTexts(), QStringList{banner});
    // The checks have to come before sending; a banner shown after a request had gone out would
    // fail here.
    QCOMPARE(requestsTo("/api/auth/register").size(), size_t(0));
}

void TestManageUserViewModel::passwordIsClearedWhateverTheOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("edit");
    QTest::newRow("add refused") << 422 << false;
    QTest::newRow("add accepted") << 201 << false;
    QTest::newRow("edit refused") << 422 << true;
    QTest::newRow("edit accepted") << 200 << true;
}

void TestManageUserViewModel::passwordIsClearedWhateverTheOutcome()
{
    QFETCH(int, status);
    QFETCH(bool, edit);
    const bool ok = status < 300;
    // The same answer is set for the registration and for the edit, so each row needs only its
    // status and which of the two to call.
    const std::string answer = ok ? R"({"success":true,"message":"Done"})"
                                  : R"({"success":false,"message":"The password must contain a number."})";
    m_server->answerJson("POST", "/api/auth/register", status, answer);
    m_server->answerJson("PUT", "/api/users/4", status, answer);
    m_server->answerJson("GET", "/api/users", 200, listAnswer({}, 1, 1, 0));
    ManageUserViewModel vm;
    vm.setFields(u"Secret#1x"_s, u"Ann Lee"_s, u"ann@x.io"_s, u"0101112222"_s);
    if (edit)
        await(vm.editUser(m_screen->context(), user(4)));
    else
        await(vm.addUser(m_screen->context()));
    // The password must go after a refusal as well, although the other fields stay for that case.
    QVERIFY(!vm.password().has_value());
    // An accepted change is followed by a reload, which makes two requests; a refused one is not.
    QCOMPARE(m_server->requestCount(), size_t(ok ? 2 : 1));
    // A refused change keeps the other values: the sheet that typed them has closed anyway.
    QCOMPARE(vm.name().has_value(), !ok);
}

void TestManageUserViewModel::editSendsTheProfileInOrder_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("body");
    // The body is compared as text, so the order of the keys counts as well as their values.
    QTest::newRow("no password, no key")
        << QString() << u"{\"full_name\":\"Sita G.\",\"phone\":\"0109999999\",\"email\":\"sita@ovik.test\"}"_s;
    // An empty password is treated like none: the key is left out instead of asking the server to
    // set an empty password.
    QTest::newRow("empty password, no key")
        << u""_s << u"{\"full_name\":\"Sita G.\",\"phone\":\"0109999999\",\"email\":\"sita@ovik.test\"}"_s;
    QTest::newRow("password last")
        << u"New#Pass1"_s
        << u"{\"full_name\":\"Sita G.\",\"phone\":\"0109999999\",\"email\":\"sita@ovik.test\",\"password\":\"New#Pass1\"}"_s;
}

void TestManageUserViewModel::editSendsTheProfileInOrder()
{
    QFETCH(QString, password);
    QFETCH(QString, body);
    m_server->answerJson("PUT", "/api/users/3", 200, R"({"success":true,"message":"User updated successfully"})");
    m_server->answerJson("GET", "/api/users", 200, listAnswer({}, 1, 1, 0));
    ManageUserViewModel vm;
    // The values sent come from these fields. The record passed to editUser() says Sita Gurung,
    // but the body must say Sita G.; the record supplies the id in the path.
    vm.setFields(password.isNull() ? std::nullopt : std::optional<QString>(password), u"Sita G."_s,
                 u"sita@ovik.test"_s, u"0109999999"_s);
    await(vm.editUser(m_screen->context(), user(3)));
    const auto puts = requestsTo("/api/users/3");
    QCOMPARE(puts.size(), size_t(1));
    QCOMPARE(puts.front().method, std::string("PUT"));
    QCOMPARE(QString::fromStdString(puts.front().body), body);
    QCOMPARE(bannerTexts(), QStringList{u"Success: User updated successfully"_s});
    // One list load, the reload after the change: the view model had loaded nothing before.
    QCOMPARE(requestsTo("/api/users").size(), size_t(1));
}

void TestManageUserViewModel::roleAndPasswordChangesSendTheirBodies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    // Granting sends 12 as a JSON number and revoking, in the next row, sends "12" as a string.
    // The text comparison keeps the two from being made alike by accident.
    QTest::newRow("make admin: the id as a number") << u"makeAdmin"_s << u"POST"_s << u"/api/admin/grant"_s
                                                    << u"{\"user_id\":12}"_s;
    QTest::newRow("remove admin: the id as text") << u"removeAdmin"_s << u"POST"_s << u"/api/admin/revoke"_s
                                                  << u"{\"user_id\":\"12\"}"_s;
    // The blanks around the new password must pass through untouched.
    QTest::newRow("password: the caller's body") << u"password"_s << u"POST"_s << u"/api/admin/change-password"_s
                                                 << u"{\"user_id\":12,\"new_password\":\" Xy#12345 \"}"_s;
    QTest::newRow("delete: no body") << u"delete"_s << u"DELETE"_s << u"/api/users/12"_s << QString();
}

void TestManageUserViewModel::roleAndPasswordChangesSendTheirBodies()
{
    QFETCH(QString, operation);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    // Registers the one method and path of this row; the list answer below serves the search and
    // the reload.
    m_server->answerJson(method.toStdString(), path.toStdString(), 200, R"({"success":true,"message":"Changed"})");
    m_server->answerJson("GET", "/api/users", 200, listAnswer({}, 1, 1, 0));
    ManageUserViewModel vm;
    // Sets a search text that the reload after the change is expected to repeat. Adding a user, by
    // contrast, drops it.
    vm.searchUsers(m_screen->context(), u"gurung"_s);
    QTRY_VERIFY(m_server->requestCount() == 1 && !vm.isLoading());
    QObject *context = m_screen->context();
    if (operation == u"makeAdmin")
        await(vm.makeAdmin(context, user(12)));
    else if (operation == u"removeAdmin")
        await(vm.removeAdmin(context, user(12, u"admin"_s)));
    else if (operation == u"password")
        await(vm.changeUserPassword(context, Json{{"user_id", 12}, {"new_password", " Xy#12345 "}}));
    else
        await(vm.deleteUser(context, user(12)));

    const auto sent = requestsTo(path.toStdString());
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(QString::fromStdString(sent.front().method), method);
    QCOMPARE(QString::fromStdString(sent.front().body), body);
    // Exactly one banner: the reload that follows must not add its own.
    QCOMPARE(bannerTexts(), QStringList{u"Success: Changed"_s});
    // The reload keeps the search text.
    QCOMPARE(requestsTo("/api/users").back().queryValue("search"), std::string("gurung"));
}

void TestManageUserViewModel::changesThatThrowShowTheirPrefix_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("banner");
    // The prefixes differ in wording from one operation to the next and are compared whole, so
    // each row fixes its own text.
    QTest::newRow("add") << u"add"_s << u"Error: Error adding user: No internet Connection"_s;
    QTest::newRow("edit") << u"edit"_s << u"Error: Error updating user: No internet Connection"_s;
    QTest::newRow("delete") << u"delete"_s << u"Error: Error deleting user: No internet Connection"_s;
    QTest::newRow("make admin") << u"makeAdmin"_s << u"Error: Error Make Admin: No internet Connection"_s;
    QTest::newRow("remove admin") << u"removeAdmin"_s << u"Error: Error removing admin: No internet Connection"_s;
    QTest::newRow("password") << u"password"_s << u"Error: Error change user password: No internet Connection"_s;
}

void TestManageUserViewModel::changesThatThrowShowTheirPrefix()
{
    QFETCH(QString, operation);
    QFETCH(QString, banner);
    // Nothing listens on this port, so the failure comes from the connection and not from an
    // answer with an error status.
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    ManageUserViewModel vm;
    // The fields are complete so that adding gets past its own checks and reaches the network; the
    // other operations do not depend on all of them.
    vm.setFields(u"Secret#1x"_s, u"Ann Lee"_s, u"ann@x.io"_s, u"0101112222"_s);
    QObject *context = m_screen->context();
    if (operation == u"add")
        await(vm.addUser(context));
    else if (operation == u"edit")
        await(vm.editUser(context, user(4)));
    else if (operation == u"delete")
        await(vm.deleteUser(context, user(4)));
    else if (operation == u"makeAdmin")
        await(vm.makeAdmin(context, user(4)));
    else if (operation == u"removeAdmin")
        await(vm.removeAdmin(context, user(4)));
    else
        await(vm.changeUserPassword(context, Json{{"user_id", 4}, {"new_password", "Xy#12345a"}}));
    QCOMPARE(bannerTexts(), QStringList{banner});
}

void TestManageUserViewModel::recordWithoutIdSendsNothing()
{
    ManageUserViewModel vm;
    UserModel anonymous = user(1);
    // A record from the server may lack an id, and without one there is no user to address.
    anonymous.id.reset();
    vm.setFields(std::nullopt, u"Ann"_s, u"ann@x.io"_s, u"0101112222"_s);
    await(vm.deleteUser(m_screen->context(), anonymous));
    await(vm.makeAdmin(m_screen->context(), anonymous));
    await(vm.removeAdmin(m_screen->context(), anonymous));
    await(vm.editUser(m_screen->context(), anonymous));
    QCOMPARE(m_server->requestCount(), size_t(0));
    // One banner for each of the four calls, so none of them stops silently while the screen is
    // open.
    QCOMPARE(bannerTexts().size(), 4);
    // Closing the screen before a banner is due shows nothing.
    m_screen->close();
    await(vm.deleteUser(m_screen->context(), anonymous));
    QCOMPARE(bannerTexts().size(), 4);
}

void TestManageUserViewModel::photoCopiesLiveInAPrivateFolder()
{
    // JPEG has no transparency, so this picture also checks that an image with an alpha channel
    // can be turned into a copy.
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QString picked = m_files.filePath(u"avatar.png"_s);
    QVERIFY(picture.save(picked));
    // Declared outside the block because the path is needed after the view model is gone.
    QString first;
    {
        ManageUserViewModel vm;
        QSignalSpy changes(&vm, &ManageUserViewModel::changed);
        // An empty address and a file that does not exist are both refused without a change
        // signal.
        QVERIFY(!vm.pickImage(QUrl()));
        QVERIFY(!vm.pickImage(QUrl::fromLocalFile(m_files.filePath(u"missing.png"_s))));
        QCOMPARE(changes.count(), 0);

        QVERIFY(vm.pickImage(QUrl::fromLocalFile(picked)));
        first = *vm.image();
        QVERIFY(first.endsWith(u".jpg"_s));
        QVERIFY(QFileInfo(first).fileName().startsWith(u"compressed_"_s));
        const QFileInfo folder(QFileInfo(first).absolutePath());
        // Masks out the read permission of the group and of others; nothing may remain, since the
        // folder holds people's photos.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        // The copy has to decode as an image, not merely carry the .jpg ending.
        QVERIFY(QImage(first).format() != QImage::Format_Invalid);

        QVERIFY(vm.pickImage(QUrl::fromLocalFile(picked)));
        const QString second = *vm.image();
        // Picking the same file twice gives a new path each time, and the check below shows that
        // the earlier copy is removed.
        QVERIFY(second != first);
        QVERIFY(!QFile::exists(first)); // replaced
        // A failed pick keeps the photo chosen before.
        QVERIFY(!vm.pickImage(QUrl::fromLocalFile(m_files.filePath(u"missing.png"_s))));
        QCOMPARE(*vm.image(), second);
        vm.discardImage();
        QVERIFY(!vm.image());
        QVERIFY(!QFile::exists(second)); // abandoned

        // A third copy, left in place on purpose so that the end of the block has something to
        // clean up.
        QVERIFY(vm.pickImage(QUrl::fromLocalFile(picked)));
        first = *vm.image();
    }
    // Gone with the view model as well.
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(picked));
}

void TestManageUserViewModel::photoThatCannotBeCompressedGoesAsPicked()
{
    const QString picked = m_files.filePath(u"notes.jpg"_s);
    // The name promises a JPEG but the content is plain text, so decoding fails while the file
    // itself can be read.
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing writes the buffered bytes to disk before the view model opens the file.
    file.close();
    ManageUserViewModel vm;
    QVERIFY(vm.pickImage(QUrl::fromLocalFile(picked)));
    // No copy was made: the path held is that of the picked file itself. Clearing the form must
    // therefore tell its own copies from such a file.
    QCOMPARE(*vm.image(), picked);
    vm.clearFields();
    // The administrator's own file is never removed.
    QVERIFY(QFile::exists(picked));
}

void TestManageUserViewModel::presentation_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("role");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("offersMakeAdmin");
    // The middle word is skipped: Min jun Kim gives M and K.
    QTest::newRow("three words, first and last") << QVariant(u"Min jun Kim"_s) << QVariant(u"user"_s) << u"MK"_s
                                                 << u"Min jun Kim"_s << false << true;
    // A single word gives one letter, in upper case, while the title keeps the name as written.
    QTest::newRow("one word in lower case") << QVariant(u"sita"_s) << QVariant(u"admin"_s) << u"S"_s << u"sita"_s
                                            << true << false;
    // The doubled blank must not count as an empty word, and the title keeps every blank. The role
    // ADMIN shows that the administrator check ignores case.
    QTest::newRow("doubled inner blanks") << QVariant(u" Ann  Lee "_s) << QVariant(u"ADMIN"_s) << u"AL"_s
                                          << u" Ann  Lee "_s << true << false;
    // With no role known the user is not an administrator, and the promotion is not offered
    // either.
    QTest::newRow("no name, no role") << QVariant() << QVariant() << u"?"_s << u"—"_s << false << false;
    // The offer compares exactly with "user", so "User" gets none, although the administrator
    // check ignores case. The blank name gives a question mark as initials, but its title stays
    // blank.
    QTest::newRow("blank name, capital User") << QVariant(u"   "_s) << QVariant(u"User"_s) << u"?"_s << u"   "_s
                                              << false << false;
}

void TestManageUserViewModel::presentation()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, role);
    QFETCH(QString, initials);
    QFETCH(QString, title);
    QFETCH(bool, isAdmin);
    QFETCH(bool, offersMakeAdmin);
    UserModel record;
    // An invalid variant leaves the field unset, so "no name" and "empty name" remain two
    // different cases.
    if (name.isValid())
        record.fullName = name.toString();
    if (role.isValid())
        record.role = role.toString();
    QCOMPARE(UserPresentation::initials(record.fullName), initials);
    QCOMPARE(UserPresentation::title(record), title);
    QCOMPARE(UserPresentation::dialogName(record), name.isValid() ? name.toString() : u"this user"_s);
    QCOMPARE(UserPresentation::isAdmin(record), isAdmin);
    QCOMPARE(UserPresentation::offersMakeAdmin(record), offersMakeAdmin);
    // Without an image there is no address to load, and the view gets an empty text.
    QCOMPARE(UserPresentation::avatarUrl(record), QString());
    record.image = u"avatars/a b.jpg"_s;
    // The stored path is relative and goes behind the server's resource path. The blank is encoded
    // as %20, but the slash between folder and file stays a slash.
    QCOMPARE(UserPresentation::avatarUrl(record), m_server->origin() + u"/api/res/avatars/a%20b.jpg"_s);
}

OVIK_TEST_GUILESS_MAIN(TestManageUserViewModel)
#include "tst_manage_user_view_model.moc"
