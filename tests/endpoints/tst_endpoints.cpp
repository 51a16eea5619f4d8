/*
 * Checks the addresses the client builds, the encoding of the values put into them, which origins
 * are accepted as a base and which URLs count as the backend's own. The tables are filled by
 * calling the endpoint functions, so the plain comparison in urls() is the smaller half of the
 * work. The tests share the base held by AppUrl, which is set once before any table is filled. A
 * test that changes it puts it back, because the later ones build on it.
 */
#include "endpoints/app_url.h"
#include "endpoints/url_builder.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "endpoints/endpoints.h"
#include "test_main.h"

#include <QTest>

class TestEndpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set before the data functions run, which build the URLs.
    void initTestCase() { QVERIFY(AppUrl::setBaseForTesting(QStringLiteral("https://api.example.org"))); }
    // Setting a null string ends the override, which builtOriginIsAcceptable() relies on too.
    void cleanupTestCase() { AppUrl::setBaseForTesting(QString()); }

    void urls_data();
    void urls();
    void origins_data();
    void origins();
    void builtOriginIsAcceptable();
    void encodedUrlsParseStrictly();
    void backendUrls_data();
    void backendUrls();
};

void TestEndpoints::urls_data()
{
    // Both columns are computed while this function runs, so the base has to be in place by then
    // and not just when urls() starts.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const QString api = QStringLiteral("https://api.example.org/api");
    QTest::newRow("login") << AuthEndpoints::login() << api + QStringLiteral("/auth/login");
    QTest::newRow("logout") << AuthEndpoints::logout() << api + QStringLiteral("/auth/logout");
    QTest::newRow("me") << AuthEndpoints::getMe() << api + QStringLiteral("/auth/me");
    QTest::newRow("register") << AuthEndpoints::registerUrl() << api + QStringLiteral("/auth/register");
    QTest::newRow("user list") << UserEndpoints::userList() << api + QStringLiteral("/users");
    // Compares two endpoints with each other; the next row ties the shared value to its exact
    // text, with the slash and no id after it.
    QTest::newRow("update and delete user end in a slash") << UserEndpoints::updateUser() << UserEndpoints::deleteUser();
    QTest::newRow("update user") << UserEndpoints::updateUser() << api + QStringLiteral("/users/");
    QTest::newRow("make admin") << UserEndpoints::makeAdmin() << api + QStringLiteral("/admin/grant");
    QTest::newRow("remove admin") << UserEndpoints::removeAdmin() << api + QStringLiteral("/admin/revoke");
    QTest::newRow("password") << UserEndpoints::changeUserPassword() << api + QStringLiteral("/admin/change-password");
    QTest::newRow("folder files") << FileEndpoints::folderFiles(12) << api + QStringLiteral("/folders/12/files");
    QTest::newRow("file status") << FileEndpoints::changeStatus(5) << api + QStringLiteral("/admin/files/5/status");
    QTest::newRow("questions") << QuizSetEndpoints::questionsList(3) << api + QStringLiteral("/quiz-sets/3/questions");
    // Two different ids, so that swapping the quiz set and the question would show.
    QTest::newRow("question") << QuizSetEndpoints::updateQuestions(3, 40) << api + QStringLiteral("/quiz-sets/3/questions/40");
    QTest::newRow("granted files") << AccessEndpoints::userGrantedFiles(7) << api + QStringLiteral("/admin/users/7/files/granted");
    QTest::newRow("not granted files") << AccessEndpoints::userNotGrantedFiles(7)
                                       << api + QStringLiteral("/admin/users/7/files/not-granted");
    QTest::newRow("granted quiz sets") << AccessEndpoints::userGrantedQuizSets(7)
                                       << api + QStringLiteral("/admin/users/7/quiz-sets/granted");
    QTest::newRow("not granted quiz sets") << AccessEndpoints::userNotGrantedQuizSets(7)
                                           << api + QStringLiteral("/admin/users/7/quiz-sets/not-granted");
    QTest::newRow("file access type") << AccessEndpoints::fileAssignType(9) << api + QStringLiteral("/admin/files/9/access-type");
    QTest::newRow("quiz set access type") << AccessEndpoints::quizSetAssignType(9)
                                          << api + QStringLiteral("/admin/quiz-sets/9/access-type");
    QTest::newRow("notice id inserted unchanged") << NoticeEndpoints::updateNotice(QStringLiteral("a-7"))
                                                  << api + QStringLiteral("/notices/a-7");
    QTest::newRow("resources") << AppUrl::resources() << api + QStringLiteral("/res");
    // The id is text and could hold separators. Encoded, '/' becomes %2F, '?' becomes %3F and '#'
    // becomes %23, so the whole id remains one segment and its ".." is not a step up the path.
    QTest::newRow("notice id is one encoded segment") << NoticeEndpoints::updateNotice(QStringLiteral("../a b?c#d"))
                                                      << api + QStringLiteral("/notices/..%2Fa%20b%3Fc%23d");

    // Values from the backend or the user, raw: a space, '%', '#', '?' and non-ASCII.
    const QString raw = QStringLiteral("Listening 1 (A) 100% #2? \u00eb\ud55c.mp3");
    // Encoding works on UTF-8 bytes: the brackets become %28 and %29, the lone '%' becomes %25,
    // the letter U+00EB becomes two escapes and the Korean syllable three.
    const QString encoded = QStringLiteral("Listening%201%20%28A%29%20100%25%20%232%3F%20%C3%AB%ED%95%9C.mp3");
    // The slash after "uploads" remains a separator; only the text between slashes is encoded.
    QTest::newRow("media path") << UserQuizViewModel::mediaUrlFor(QStringLiteral("uploads/") + raw)
                                << api + QStringLiteral("/res/uploads/") + encoded;
    // A path that already starts with "/res/" does not get that part a second time.
    QTest::newRow("media path under res/") << UserQuizViewModel::mediaUrlFor(QStringLiteral("/res/q/") + raw)
                                           << api + QStringLiteral("/res/q/") + encoded;
    // The ".." steps are dropped, not resolved. Resolving "a/../../b.mp3" would lead out of the
    // resource folder, while dropping them leaves "a/b.mp3" inside it.
    QTest::newRow("media path climbing out") << UserQuizViewModel::mediaUrlFor(QStringLiteral("a/../../b.mp3"))
                                             << api + QStringLiteral("/res/a/b.mp3");
    // In a query a space becomes %20 as well, unless the caller asks for the other form as the
    // next row does.
    QTest::newRow("query value") << UrlBuilder::api({QStringLiteral("folders")}, {{QStringLiteral("search"), raw}})
                                 << api + QStringLiteral("/folders?search=") + encoded;
    // Only spaces change to '+'. The '&' and '=' in the value are still escaped, as otherwise "c"
    // would arrive as a parameter of its own.
    QTest::newRow("query value, plus for spaces")
        << UrlBuilder::api({QStringLiteral("folders")}, {{QStringLiteral("q"), QStringLiteral("a b&c=d")}},
                           UrlBuilder::Spaces::Plus)
        << api + QStringLiteral("/folders?q=a+b%26c%3Dd");
    // The address already has a '?', so the new pair is joined with '&'. A raw '#' would start the
    // fragment and never reach the server.
    QTest::newRow("query after an existing one")
        << UrlBuilder::withQuery(api + QStringLiteral("/x?page=1"), {{QStringLiteral("s"), QStringLiteral("#")}})
        << api + QStringLiteral("/x?page=1&s=%23");
}

void TestEndpoints::urls()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestEndpoints::origins_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("https host") << QStringLiteral("https://api.example.org") << true;
    QTest::newRow("https with port") << QStringLiteral("https://api.example.org:8443") << true;
    // Plain http is accepted for the machine itself only, in each of its three usual spellings:
    // the IPv4 address, the name and the IPv6 address in brackets.
    QTest::newRow("http loopback v4") << QStringLiteral("http://127.0.0.1:8080") << true;
    QTest::newRow("http localhost") << QStringLiteral("http://localhost:8080") << true;
    QTest::newRow("http loopback v6") << QStringLiteral("http://[::1]:8080") << true;
    QTest::newRow("http remote host") << QStringLiteral("http://api.example.org") << false;
    // An address in the local network is still another machine, so http is refused there.
    QTest::newRow("http private address") << QStringLiteral("http://192.168.1.10") << false;
    // An origin is scheme, host and optional port. The paths added to it start with a slash, so
    // one at the end would be doubled.
    QTest::newRow("trailing slash") << QStringLiteral("https://api.example.org/") << false;
    QTest::newRow("with a path") << QStringLiteral("https://api.example.org/api") << false;
    QTest::newRow("user info") << QStringLiteral("https://me:pw@api.example.org") << false;
    QTest::newRow("other scheme") << QStringLiteral("ftp://api.example.org") << false;
    // Without a scheme this reads as a relative path and has no host.
    QTest::newRow("not a URL") << QStringLiteral("api.example.org") << false;
}

void TestEndpoints::origins()
{
    QFETCH(QString, origin);
    QFETCH(bool, acceptable);
    QCOMPARE(AppUrl::isAcceptableOrigin(origin), acceptable);
    // The setter applies the same rule as the check and tells by its result whether it took the
    // value.
    QCOMPARE(AppUrl::setBaseForTesting(origin), acceptable);
    // An accepted row has really replaced the base, so it is put back after each one.
    AppUrl::setBaseForTesting(QStringLiteral("https://api.example.org"));
}

void TestEndpoints::builtOriginIsAcceptable()
{
    // With the override gone, base() gives the origin the program was built with. It is read and
    // the override restored before the check, because a failing QVERIFY2 returns at once and would
    // leave the wrong base to the tests that follow.
    AppUrl::setBaseForTesting(QString());
    const QString built = AppUrl::base();
    AppUrl::setBaseForTesting(QStringLiteral("https://api.example.org"));
    QVERIFY2(AppUrl::isAcceptableOrigin(built), qPrintable(built));
}

void TestEndpoints::encodedUrlsParseStrictly()
{
    // The transport parses strictly; a raw name must come out as a URL it accepts.
    const QString url = UserQuizViewModel::mediaUrlFor(QStringLiteral("uploads/Listening 1 (A) 50%.mp3"));
    // In strict mode a '%' without two hex digits after it makes the URL invalid, so this fails if
    // "50%.mp3" goes in unescaped.
    QVERIFY(QUrl(url, QUrl::StrictMode).isValid());
    // fileName() decodes the last segment, so getting the raw name back shows that nothing was
    // lost or encoded twice.
    QCOMPARE(QUrl(url).fileName(), QStringLiteral("Listening 1 (A) 50%.mp3"));
}

void TestEndpoints::backendUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("backend");
    QTest::newRow("under the origin") << QStringLiteral("https://api.example.org/api/res/a.mp3") << true;
    // 443 is the default port of https, so naming it makes no difference.
    QTest::newRow("explicit default port") << QStringLiteral("https://api.example.org:443/api") << true;
    // Host names do not depend on case, so a comparison of the bare text would be wrong here.
    QTest::newRow("host case differs") << QStringLiteral("https://API.example.org/api") << true;
    QTest::newRow("another host") << QStringLiteral("https://cdn.example.org/api/res/a.mp3") << false;
    // Only the whole host may match; testing how it ends would let this one through.
    QTest::newRow("a host that ends like ours") << QStringLiteral("https://evilapi.example.org/") << false;
    // What stands before the '@' is user info and the host comes after it, so a test on the start
    // of the text would be fooled.
    QTest::newRow("our host as user info") << QStringLiteral("https://api.example.org@evil.example/") << false;
    // Same host, but scheme and port belong to the origin as well, as this row and the next show.
    QTest::newRow("plain http") << QStringLiteral("http://api.example.org/api") << false;
    QTest::newRow("another port") << QStringLiteral("https://api.example.org:8443/api") << false;
    QTest::newRow("not a URL") << QStringLiteral("::") << false;
}

void TestEndpoints::backendUrls()
{
    QFETCH(QString, url);
    QFETCH(bool, backend);
    QCOMPARE(UrlBuilder::isBackendUrl(QUrl(url)), backend);
}

OVIK_TEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
