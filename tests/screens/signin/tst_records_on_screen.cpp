/*
 * Drives the real window against a loopback HTTP server and checks that values at the ends of
 * their range arrive unharmed. init() starts the server and gives it its answers, openManagement()
 * walks from the dashboard to the folder list, and two slots then read what the list shows and
 * what the server was asked. The other two need no window: they call the integer reading and the
 * search-term capping directly. The server must be up before the environment, which takes its
 * address, and a changed answer must be set before the window opens.
 */
#include "app_window.h"
#include "endpoints/search_term.h"
#include "endpoints/url_builder.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "view_model/catalogue/variant_fields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUrlQuery>

#include <limits>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";

// One folder, and a total of the backend's choosing.
std::string foldersWithTotal(const std::string &total)
{
    // The total is spliced in as text, so its digits reach the client exactly as given, even where
    // a double could not hold them.
    return R"({"success":true,"data":{"folders":[{"id":3,"name":"Reading","file_count":1}],"pagination":{"total":)"
        + total + R"(,"current_page":1,"last_page":1}}})";
}

} // namespace

// Values from the backend and the keyboard at the edges of their range: the largest counts,
// the longest typed search terms, as the administrator's folder list meets them.
class TestRecordsOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void integersFromQml_data();
    void integersFromQml();
    void searchTermsAreCappedInTheUrl();

    void largestFolderTotalShowsAsItself();
    void pastedSearchTermIsCapped();

private:
    std::unique_ptr<AppWindow> openManagement();

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestRecordsOnScreen::init()
{
    // The environment is built from the server's origin, so the server comes first; cleanup()
    // takes them down in the opposite order.
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .catalogueSearchDebounce = 20ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/folders", 200, foldersWithTotal("1"));
}

void TestRecordsOnScreen::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestRecordsOnScreen::openManagement()
{
    auto app = std::make_unique<AppWindow>();
    const auto on = [&](const QString &page) {
        return QTest::qWaitFor([&] { return app->currentPageName() == page && app->isSettled(); }, kSlowStepBoundMs);
    };
    // On a failed start or a missed page the caller gets a null pointer and must check it before
    // use.
    if (!app->isReady() || !on(u"AdminDashboardPage"_s))
        return {};
    // The administrator's way in by keys: the library tile, then Return.
    QQuickItem *tile = app->find(u"tile_folders"_s);
    tile->forceActiveFocus();
    QTest::keyClick(app->window, Qt::Key_Return);
    return on(u"FolderManagementScreen"_s) ? std::move(app) : nullptr;
}

void TestRecordsOnScreen::integersFromQml_data()
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: absent
    QTest::newRow("largest integer") << QVariant(max) << QVariant(max);
    QTest::newRow("smallest integer") << QVariant(min) << QVariant(min);
    QTest::newRow("int") << QVariant(7) << QVariant(qint64(7));
    // The largest value is 2^63 - 1, so this is 2^63, one more than a qint64 holds. It must come
    // back absent, not wrapped to a negative number.
    QTest::newRow("unsigned beyond the range") << QVariant(quint64(max) + 1) << QVariant();
    QTest::newRow("unsigned in range") << QVariant(quint64(12)) << QVariant(qint64(12));
    // What the largest count becomes as a JavaScript number.
    QTest::newRow("2^63 as a double") << QVariant(9223372036854775808.0) << QVariant();
    // -2^63 is exact as a double and is also the smallest qint64, so it is kept, unlike +2^63
    // above.
    QTest::newRow("-2^63 as a double") << QVariant(-9223372036854775808.0) << QVariant(min);
    QTest::newRow("1e300") << QVariant(1e300) << QVariant();
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QVariant();
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QVariant();
    QTest::newRow("whole double") << QVariant(30.0) << QVariant(qint64(30));
    QTest::newRow("fraction") << QVariant(2.5) << QVariant();
    QTest::newRow("text") << QVariant(u"5"_s) << QVariant();
    QTest::newRow("null") << QVariant::fromValue(nullptr) << QVariant();
    QTest::newRow("undefined") << QVariant() << QVariant();
}

void TestRecordsOnScreen::integersFromQml()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    const std::optional<qint64> number = VariantFields::optionalInteger(value);
    // Presence is compared first: a value that should have been refused fails here, and the number
    // is read only when there is one.
    QCOMPARE(number.has_value(), expected.isValid());
    if (number)
        QCOMPARE(*number, expected.toLongLong());
}

void TestRecordsOnScreen::searchTermsAreCappedInTheUrl()
{
    UrlBuilder::Query query;
    UrlBuilder::appendSearch(query, QString());
    QVERIFY(query.isEmpty());

    UrlBuilder::appendSearch(query, QString(4000, u'검'));
    QCOMPARE(query.size(), 1);
    QCOMPARE(query.first().first, u"search"_s);
    QCOMPARE(query.first().second, QString(SearchTerm::MaxChars, u'검'));

    // A character outside the basic plane is kept whole or not at all.
    const QString clef = u"\U0001D11E"_s;
    // The clef takes two UTF-16 units, so the term is MaxChars + 1 long and a plain cut at
    // MaxChars would leave half of the pair. The expected result drops the clef and ends at
    // MaxChars - 1.
    const QString term = QString(SearchTerm::MaxChars - 1, u'a') + clef;
    query.clear();
    UrlBuilder::appendSearch(query, term);
    QCOMPARE(query.first().second, QString(SearchTerm::MaxChars - 1, u'a'));
}

void TestRecordsOnScreen::largestFolderTotalShowsAsItself()
{
    // Takes the place of the total of 1 from init(). As a double, 9223372036854775807 would round
    // to 9223372036854775808, so the text check below fails if the count passes through a
    // JavaScript number on its way.
    m_server->answerJson("GET", "/api/folders", 200, foldersWithTotal("9223372036854775807"));
    auto app = openManagement();
    QVERIFY(app);
    QTRY_COMPARE(app->find(u"folderList"_s)->property("count").toInt(), 1);
    QCOMPARE(app->find(u"folderTotal"_s)->property("text").toString(), u"9223372036854775807 folders total"_s);
}

void TestRecordsOnScreen::pastedSearchTermIsCapped()
{
    auto app = openManagement();
    QVERIFY(app);
    QQuickItem *field = app->find(u"folderSearch"_s);
    QVERIFY(field);
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());
    QGuiApplication::clipboard()->setText(QString(4000, u'x'));
    QTest::keyClick(app->window, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(!field->property("text").toString().isEmpty());
    QCOMPARE(field->property("text").toString().size(), qsizetype(SearchTerm::MaxChars));
    QTRY_COMPARE(m_server->lastRequest().queryValue("search").size(), size_t(SearchTerm::MaxChars));

    // Whatever a caller hands the list, the URL carries no more of it.
    QObject *viewModel = app->currentPage()->property("viewModel").value<QObject *>();
    // Called by name on the view model, past the text field and its limit, so the cap on the way
    // to the URL is what has to cut the 4000 characters.
    QVERIFY(QMetaObject::invokeMethod(viewModel, "searchFolders", Q_ARG(QString, QString(4000, u'y'))));
    QTRY_COMPARE(m_server->lastRequest().queryValue("search"), std::string(SearchTerm::MaxChars, 'y'));
}

OVIK_TEST_MAIN(TestRecordsOnScreen)
#include "tst_records_on_screen.moc"
