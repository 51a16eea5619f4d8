#include "data/app_exception.h"
#include "model/signin/get_me_model.h"
#include "model/access/pagination_meta.h"
#include "model/access/user_granted_file.h"
#include "model/access/user_granted_quiz_set.h"
#include "model/signin/user_model.h"
#include "data/json_fields.h"
#include "test_support.h"
#include "view_model/paged_list_model.h"
#include "test_main.h"

#include <QTest>

namespace {
const char *kFile = R"({"id":4,"name":"Lesson 1","file_path":"files/lesson1.pdf","icon_path":null,
    "access_type":"granted","status":"active","created_at":"2026-01-02","folder_id":3,"folder_name":"Reading",
    "folder_icon_path":null})";
const char *kQuizSet = R"({"id":8,"folder_id":3,"name":"Mock test","description":null,"icon_path":"icons/q.png",
    "access_type":"free","status":"published","question_count":40,"total_questions":40,"duration_minutes":50,
    "passing_score":60,"is_published":true,"folder_name":"Reading","folder_icon_path":null})";
const char *kPaging = R"({"page":2,"per_page":20,"total_items":41,"total_pages":3,"has_next_page":true,"has_prev_page":true})";

Json with(const char *base, const char *key, const Json &value)
{
    Json object = json(base);
    object[key] = value;
    return object;
}
Json without(const char *base, const char *key)
{
    Json object = json(base);
    object.erase(key);
    return object;
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integersOutOfRange_data();
    void integersOutOfRange();
    void pageCountNeverOverflows_data();
    void pageCountNeverOverflows();
    void userModel_data();
    void userModel();
    void userModelRejectsWrongTypes_data();
    void userModelRejectsWrongTypes();
    void userModelToJsonKeepsItsKeyOrder();
    void getMeModel_data();
    void getMeModel();
    void strictRecords_data();
    void strictRecords();
    void keptValues();
};

void TestRecords::userModel_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("id"); // -1: none
    QTest::addColumn<QString>("fullName");
    QTest::newRow("integer id") << QByteArray(R"({"id":17,"full_name":"Kim"})") << qint64(17) << QStringLiteral("Kim");
    QTest::newRow("text id") << QByteArray(R"({"id":"17"})") << qint64(17) << QString();
    QTest::newRow("text id not a number") << QByteArray(R"({"id":"x"})") << qint64(-1) << QString();
    QTest::newRow("real id gives none") << QByteArray(R"({"id":5.0})") << qint64(-1) << QString();
    QTest::newRow("null id") << QByteArray(R"({"id":null})") << qint64(-1) << QString();
    QTest::newRow("name fallback") << QByteArray(R"({"name":"Lee"})") << qint64(-1) << QStringLiteral("Lee");
    QTest::newRow("null full_name falls back") << QByteArray(R"({"full_name":null,"name":"Lee"})") << qint64(-1)
                                               << QStringLiteral("Lee");
    QTest::newRow("data object is parsed") << QByteArray(R"({"success":true,"data":{"id":3,"full_name":"Park"}})")
                                           << qint64(3) << QStringLiteral("Park");
    QTest::newRow("data not an object: the map itself") << QByteArray(R"({"id":9,"data":[1]})") << qint64(9) << QString();
}

void TestRecords::userModel()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, id);
    QFETCH(QString, fullName);
    const UserModel user = UserModel::fromJson(json(input.constData()));
    QCOMPARE(user.id.value_or(-1), id);
    QCOMPARE(user.fullName.value_or(QString()), fullName);
}

void TestRecords::userModelRejectsWrongTypes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("number e-mail") << QByteArray(R"({"email":5})");
    QTest::newRow("boolean role") << QByteArray(R"({"role":true})");
    QTest::newRow("number name fallback") << QByteArray(R"({"name":3})");
    QTest::newRow("array token") << QByteArray(R"({"csrf_token":[]})");
    QTest::newRow("not an object") << QByteArray(R"([1,2])");
}

void TestRecords::userModelRejectsWrongTypes()
{
    QFETCH(QByteArray, input);
    QVERIFY_THROWS_EXCEPTION(FormatError, UserModel::fromJson(json(input.constData())));
}

void TestRecords::userModelToJsonKeepsItsKeyOrder()
{
    UserModel user;
    user.id = 2;
    user.email = QStringLiteral("a@b.org");
    user.isLoggedIn = true;
    QCOMPARE(user.toJson().dump(),
             json(R"({"id":2,"full_name":null,"email":"a@b.org","phone":null,"image":null,"role":null,"csrf_token":null})")
                 .dump());
    // The description for logs carries no secret.
    user.csrfToken = QStringLiteral("tok-5f2e9a");
    QVERIFY(!user.toString().contains(QLatin1String("tok-5f2e9a")));
}

void TestRecords::getMeModel_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("parses");
    QTest::newRow("full") << QByteArray(R"({"id":1,"full_name":"A","image":"u/1.jpg","email":"a@b","phone":"010","role":"admin"})")
                          << true;
    QTest::newRow("all null") << QByteArray(R"({"id":null,"full_name":null,"phone":null,"role":null})") << true;
    QTest::newRow("text id fails") << QByteArray(R"({"id":"1"})") << false;
    QTest::newRow("number phone fails though not kept") << QByteArray(R"({"phone":10})") << false;
    QTest::newRow("number role fails") << QByteArray(R"({"role":1})") << false;
}

void TestRecords::getMeModel()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, parses);
    if (parses)
        QCOMPARE(GetMeModel::fromJson(json(input.constData())).role.has_value(), input.contains("\"role\":\""));
    else
        QVERIFY_THROWS_EXCEPTION(FormatError, GetMeModel::fromJson(json(input.constData())));
}

void TestRecords::strictRecords_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("parses");
    const auto row = [](const char *name, const char *record, const Json &input, bool parses) {
        QTest::newRow(name) << QString::fromLatin1(record) << QByteArray::fromStdString(input.dump()) << parses;
    };
    row("paging block", "paging", json(kPaging), true);
    row("paging without has_prev_page", "paging", without(kPaging, "has_prev_page"), false);
    row("paging with text page", "paging", with(kPaging, "page", "2"), false);
    row("file", "file", json(kFile), true);
    row("file folder_id 3.0 fails", "file", with(kFile, "folder_id", 3.0), false);
    row("file null status fails", "file", with(kFile, "status", nullptr), false);
    row("file without name fails", "file", without(kFile, "name"), false);
    row("file number icon fails", "file", with(kFile, "icon_path", 1), false);
    row("quiz set", "quiz", json(kQuizSet), true);
    row("quiz set folder_id 3.0 truncates", "quiz", with(kQuizSet, "folder_id", 3.0), true);
    row("quiz set text passing score fails", "quiz", with(kQuizSet, "passing_score", "60"), false);
    row("quiz set null published fails", "quiz", with(kQuizSet, "is_published", nullptr), false);
    row("quiz set without description", "quiz", without(kQuizSet, "description"), true);
}

void TestRecords::strictRecords()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(bool, parses);
    const Json value = json(input.constData());
    const auto parse = [&] {
        if (record == QLatin1String("paging"))
            (void)PaginationMeta::fromJson(value);
        else if (record == QLatin1String("file"))
            (void)UserGrantedFile::fromJson(value);
        else
            (void)UserGrantedQuizSet::fromJson(value);
    };
    if (parses)
        parse();
    else
        QVERIFY_THROWS_EXCEPTION(FormatError, parse());
}

void TestRecords::keptValues()
{
    const PaginationMeta meta = PaginationMeta::fromJson(json(kPaging));
    QCOMPARE(meta.page, 2);
    QVERIFY(meta.hasNextPage);

    const UserGrantedFile file = UserGrantedFile::fromJson(json(kFile));
    QCOMPARE(file.folderId, 3);
    QVERIFY(!file.iconPath);
    QCOMPARE(file.filePath, QStringLiteral("files/lesson1.pdf"));

    const UserGrantedQuizSet quiz = UserGrantedQuizSet::fromJson(with(kQuizSet, "question_count", 12.7));
    QCOMPARE(quiz.questionCount, 12);
    QCOMPARE(quiz.durationMinutes, 50);
    QCOMPARE(quiz.iconPath.value_or(QString()), QStringLiteral("icons/q.png"));
}

void TestRecords::integersOutOfRange_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
    QTest::newRow("-1e300") << QByteArray("-1e300") << false << qint64(0);
    QTest::newRow("2^63 as a double") << QByteArray("9223372036854775808.0") << false << qint64(0);
    QTest::newRow("2^64 - 1") << QByteArray("18446744073709551615") << false << qint64(0);
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::newRow("largest 64-bit integer") << QByteArray("9223372036854775807") << true
                                            << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest 64-bit integer") << QByteArray("-9223372036854775808") << true
                                             << std::numeric_limits<qint64>::min();
}

void TestRecords::integersOutOfRange()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, fits);
    QFETCH(qint64, expected);
    const Json object = Json::parse("{\"n\":" + value.toStdString() + "}");
    const bool isFloat = object["n"].is_number_float();
    // Every reader refuses with the error of a wrong type, or reads the value.
    const auto check = [&](auto read, bool applies) {
        if (!applies)
            return;
        if (fits) {
            QCOMPARE(qint64(read()), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(FormatError, read());
        }
    };
    check([&] { return JsonFields::requiredInteger(object, "n"); }, !isFloat);
    check([&] { return *JsonFields::optionalInteger(object, "n"); }, !isFloat);
    check([&] { return JsonFields::requiredNumberAsInteger(object, "n"); }, true);
    check([&] { return *JsonFields::optionalNumberAsInteger(object, "n"); }, true);
    if (!isFloat) {
        // A folder id past the range is refused, not turned into -1.
        const Json file = Json::parse(R"({"id":1,"name":"a","file_path":"p","access_type":"free","status":"active",)"
                                      R"("created_at":"x","folder_name":"f","folder_id":)"
                                      + value.toStdString() + "}");
        if (fits)
            QCOMPARE(UserGrantedFile::fromJson(file).folderId, expected);
        else
            QVERIFY_THROWS_EXCEPTION(FormatError, (void)UserGrantedFile::fromJson(file));
    }
}

void TestRecords::pageCountNeverOverflows_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("perPage");
    QTest::addColumn<qint64>("pages");
    QTest::newRow("exact") << qint64(40) << qint64(20) << qint64(2);
    QTest::newRow("one over") << qint64(41) << qint64(20) << qint64(3);
    QTest::newRow("no items") << qint64(0) << qint64(20) << qint64(0);
    QTest::newRow("per page zero") << qint64(10) << qint64(0) << qint64(1);
    QTest::newRow("past 32 bits") << qint64(2147483648) << qint64(1) << qint64(2147483648);
    QTest::newRow("largest total, one a page") << std::numeric_limits<qint64>::max() << qint64(1)
                                               << std::numeric_limits<qint64>::max();
    QTest::newRow("largest total, largest page") << std::numeric_limits<qint64>::max()
                                                 << std::numeric_limits<qint64>::max() << qint64(1);
    QTest::newRow("negative total") << qint64(-5) << qint64(20) << qint64(0);
}

void TestRecords::pageCountNeverOverflows()
{
    QFETCH(qint64, total);
    QFETCH(qint64, perPage);
    QFETCH(qint64, pages);
    QCOMPARE(PagedListModel::pageCount(total, perPage), pages);
}

OVIK_TEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
