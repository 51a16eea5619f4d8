#include "data/app_exception.h"
#include "endpoints/app_url.h"
#include "model/catalogue/file_model.h"
#include "model/catalogue/folder_model_v2.h"
#include "model/catalogue/quiz_set_model.h"
#include "test_main.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kBase = QStringLiteral("https://api.ovik.example");

enum class Kind { Folder, File, QuizSet };

void parse(Kind kind, const Json &object)
{
    switch (kind) {
    case Kind::Folder:
        (void)FolderModelv2::fromJson(object);
        break;
    case Kind::File:
        (void)FileModel::fromJson(object);
        break;
    case Kind::QuizSet:
        (void)QuizSetModel::fromJson(object);
        break;
    }
}

FileModel file(const char *text)
{
    return FileModel::fromJson(json(text));
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestCatalogueRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void strictTypes_data();
    void strictTypes();
    void keptValues();
    void toJsonKeyOrder_data();
    void toJsonKeyOrder();
    void extension_data();
    void extension();
    void iconAndDownloadUrls_data();
    void iconAndDownloadUrls();
    void qmlSeesTheFields();
};

void TestCatalogueRecords::initTestCase()
{
    QVERIFY(AppUrl::setBaseForTesting(kBase));
}

void TestCatalogueRecords::cleanupTestCase()
{
    AppUrl::setBaseForTesting(QString());
}

void TestCatalogueRecords::strictTypes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("folder: every key absent") << Kind::Folder << QByteArray("{}") << true;
    QTest::newRow("folder: nulls are absent") << Kind::Folder
                                              << QByteArray(R"({"id":null,"name":null,"file_count":null})") << true;
    QTest::newRow("folder: integer id") << Kind::Folder << QByteArray(R"({"id":3})") << true;
    QTest::newRow("folder: id 3.0") << Kind::Folder << QByteArray(R"({"id":3.0})") << false;
    QTest::newRow("folder: text id") << Kind::Folder << QByteArray(R"({"id":"3"})") << false;
    QTest::newRow("folder: fractional file_count") << Kind::Folder << QByteArray(R"({"file_count":2.5})") << false;
    QTest::newRow("folder: numeric name") << Kind::Folder << QByteArray(R"({"name":7})") << false;
    QTest::newRow("folder: text folderId, never kept") << Kind::Folder << QByteArray(R"({"folderId":"9"})") << false;
    QTest::newRow("folder: integer folderId") << Kind::Folder << QByteArray(R"({"folderId":9})") << true;
    QTest::newRow("folder: unknown keys ignored") << Kind::Folder << QByteArray(R"({"colour":[1,2]})") << true;
    QTest::newRow("folder: not an object") << Kind::Folder << QByteArray(R"([1])") << false;

    QTest::newRow("file: full") << Kind::File
                                << QByteArray(R"({"id":1,"folder_id":2,"name":"a","access_type":"all","status":"active",
                                   "icon_path":"i.png","file_path":"f.pdf","folder_name":"F","folder_icon_path":null,
                                   "created_at":"2024-05-01 10:20:00"})")
                                << true;
    QTest::newRow("file: folder_id 2.0") << Kind::File << QByteArray(R"({"folder_id":2.0})") << false;
    QTest::newRow("file: boolean status") << Kind::File << QByteArray(R"({"status":true})") << false;
    QTest::newRow("file: numeric created_at") << Kind::File << QByteArray(R"({"created_at":20240501})") << false;

    QTest::newRow("quiz set: full") << Kind::QuizSet
                                    << QByteArray(R"({"id":8,"folder_id":3,"name":"Mock","description":"d",
                                       "icon_path":null,"access_type":"all","status":"published","question_count":40,
                                       "duration_minutes":50,"passing_score":60,"is_published":true,"created_at":"x"})")
                                    << true;
    QTest::newRow("quiz set: is_published 1") << Kind::QuizSet << QByteArray(R"({"is_published":1})") << false;
    QTest::newRow("quiz set: is_published text") << Kind::QuizSet << QByteArray(R"({"is_published":"true"})") << false;
    QTest::newRow("quiz set: duration 30.0") << Kind::QuizSet << QByteArray(R"({"duration_minutes":30.0})") << false;
    QTest::newRow("quiz set: text passing score") << Kind::QuizSet << QByteArray(R"({"passing_score":"60"})") << false;
}

void TestCatalogueRecords::strictTypes()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, input);
    QFETCH(bool, accepted);
    const Json object = json(input.constData());
    if (accepted)
        parse(kind, object);
    else
        QVERIFY_THROWS_EXCEPTION(FormatError, parse(kind, object));
}

void TestCatalogueRecords::keptValues()
{
    const FolderModelv2 folder = FolderModelv2::fromJson(json(R"({"id":3,"name":"Reading","icon_path":"icons/r.png",
        "file_count":12,"folderId":99})"));
    QCOMPARE(folder.id, std::optional<qint64>(3));
    QCOMPARE(folder.name, std::optional<QString>(QStringLiteral("Reading")));
    QCOMPARE(folder.icon_path, std::optional<QString>(QStringLiteral("icons/r.png")));
    QCOMPARE(folder.file_count, std::optional<qint64>(12));

    const QuizSetModel quizSet = QuizSetModel::fromJson(json(R"({"id":8,"is_published":false,"passing_score":0})"));
    QCOMPARE(quizSet.is_published, std::optional<bool>(false));
    QCOMPARE(quizSet.passing_score, std::optional<qint64>(0));
    QVERIFY(!quizSet.duration_minutes);
    QVERIFY(!quizSet.name);
}

void TestCatalogueRecords::toJsonKeyOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty folder") << Kind::Folder << QByteArray("{}")
                                  << QByteArray(R"({"name":null,"id":null,"icon_path":null,"file_count":null})");
    QTest::newRow("folder, keys shuffled")
        << Kind::Folder << QByteArray(R"({"file_count":2,"icon_path":"i","id":5,"name":"N","folderId":1})")
        << QByteArray(R"({"name":"N","id":5,"icon_path":"i","file_count":2})");
    QTest::newRow("empty file")
        << Kind::File << QByteArray("{}")
        << QByteArray(R"({"id":null,"folder_id":null,"name":null,"access_type":null,"status":null,"icon_path":null,)"
                      R"("file_path":null,"folder_name":null,"folder_icon_path":null,"created_at":null})");
    QTest::newRow("file")
        << Kind::File << QByteArray(R"({"created_at":"c","name":"n","id":1,"status":"inactive"})")
        << QByteArray(R"({"id":1,"folder_id":null,"name":"n","access_type":null,"status":"inactive","icon_path":null,)"
                      R"("file_path":null,"folder_name":null,"folder_icon_path":null,"created_at":"c"})");
    QTest::newRow("empty quiz set")
        << Kind::QuizSet << QByteArray("{}")
        << QByteArray(R"({"id":null,"folder_id":null,"name":null,"description":null,"icon_path":null,)"
                      R"("access_type":null,"status":null,"question_count":null,"duration_minutes":null,)"
                      R"("passing_score":null,"is_published":null,"created_at":null})");
    QTest::newRow("quiz set")
        << Kind::QuizSet << QByteArray(R"({"is_published":true,"duration_minutes":50,"id":8})")
        << QByteArray(R"({"id":8,"folder_id":null,"name":null,"description":null,"icon_path":null,)"
                      R"("access_type":null,"status":null,"question_count":null,"duration_minutes":50,)"
                      R"("passing_score":null,"is_published":true,"created_at":null})");
}

void TestCatalogueRecords::toJsonKeyOrder()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Json object = json(input.constData());
    Json out;
    switch (kind) {
    case Kind::Folder:
        out = FolderModelv2::fromJson(object).toJson();
        break;
    case Kind::File:
        out = FileModel::fromJson(object).toJson();
        break;
    case Kind::QuizSet:
        out = QuizSetModel::fromJson(object).toJson();
        break;
    }
    QCOMPARE(QByteArray::fromStdString(out.dump()), expected);
}

void TestCatalogueRecords::extension_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("kinds"); // p i a v d for the tests that hold

    QTest::newRow("upper-case pdf path") << QByteArray(R"({"file_path":"docs/Week1.PDF"})") << "pdf" << "PDF" << "p";
    QTest::newRow("last piece only") << QByteArray(R"({"file_path":"notes.tar.gz"})") << "gz" << "GZ" << "";
    QTest::newRow("path without a dot, name ignored")
        << QByteArray(R"({"file_path":"uploads/report","name":"Report.docx"})") << "uploads/report" << "UPLOADS/REPORT"
        << "";
    QTest::newRow("ends in a dot") << QByteArray(R"({"file_path":"file."})") << "" << "" << "";
    QTest::newRow("empty path, name ignored") << QByteArray(R"({"file_path":"","name":"a.mp3"})") << "" << "" << "";
    QTest::newRow("null path uses the name") << QByteArray(R"({"file_path":null,"name":"Song.MP3"})") << "mp3" << "Audio"
                                             << "a";
    QTest::newRow("neither path nor name") << QByteArray("{}") << "" << "" << "";
    QTest::newRow("jpeg") << QByteArray(R"({"file_path":"a/b.jpeg"})") << "jpeg" << "Image" << "i";
    QTest::newRow("webp") << QByteArray(R"({"file_path":"b.webp"})") << "webp" << "Image" << "i";
    QTest::newRow("m4a") << QByteArray(R"({"file_path":"b.m4a"})") << "m4a" << "Audio" << "a";
    QTest::newRow("mkv") << QByteArray(R"({"file_path":"b.mkv"})") << "mkv" << "Video" << "v";
    QTest::newRow("pptx") << QByteArray(R"({"file_path":"b.pptx"})") << "pptx" << "Document" << "d";
    QTest::newRow("txt") << QByteArray(R"({"file_path":"b.txt"})") << "txt" << "Document" << "d";
    QTest::newRow("zip is none of them") << QByteArray(R"({"file_path":"b.zip"})") << "zip" << "ZIP" << "";
}

void TestCatalogueRecords::extension()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, extension);
    QFETCH(QString, typeName);
    QFETCH(QString, kinds);
    const FileModel model = file(input.constData());
    QCOMPARE(model.extension(), extension);
    QCOMPARE(model.fileTypeName(), typeName);
    QCOMPARE(model.isPdf(), kinds.contains(QLatin1Char('p')));
    QCOMPARE(model.isImage(), kinds.contains(QLatin1Char('i')));
    QCOMPARE(model.isAudio(), kinds.contains(QLatin1Char('a')));
    QCOMPARE(model.isVideo(), kinds.contains(QLatin1Char('v')));
    QCOMPARE(model.isDocument(), kinds.contains(QLatin1Char('d')));
}

void TestCatalogueRecords::iconAndDownloadUrls_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("iconUrl"); // null: none
    QTest::addColumn<QString>("downloadUrl");

    QTest::newRow("relative icon") << QByteArray(R"({"id":12,"icon_path":"icons/a.png"})")
                                   << kBase + u"/api/res/icons/a.png"_s << kBase + u"/api/files/12/download"_s;
    QTest::newRow("empty icon path") << QByteArray(R"({"id":1,"icon_path":""})") << QString()
                                     << kBase + u"/api/files/1/download"_s;
    QTest::newRow("no icon path") << QByteArray(R"({"id":1})") << QString() << kBase + u"/api/files/1/download"_s;
    // A stored path cannot climb out of the resource folder or add a query.
    QTest::newRow("icon path with .. and ?") << QByteArray(R"({"id":2,"icon_path":"../../admin/users?x=1"})")
                                             << kBase + u"/api/res/admin/users%3Fx%3D1"_s << kBase + u"/api/files/2/download"_s;
    QTest::newRow("space in the icon path") << QByteArray(R"({"id":3,"icon_path":"icons/my icon.png"})")
                                            << kBase + u"/api/res/icons/my%20icon.png"_s << kBase + u"/api/files/3/download"_s;
    QTest::newRow("no id, nothing to download") << QByteArray(R"({"icon_path":"i.png"})") << kBase + u"/api/res/i.png"_s
                                                << QString();
}

void TestCatalogueRecords::iconAndDownloadUrls()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, iconUrl);
    QFETCH(QString, downloadUrl);
    const FileModel model = file(input.constData());
    QCOMPARE(model.iconUrl().has_value(), !iconUrl.isNull());
    if (!iconUrl.isNull())
        QCOMPARE(*model.iconUrl(), iconUrl);
    QCOMPARE(model.downloadUrl(), downloadUrl);
}

void TestCatalogueRecords::qmlSeesTheFields()
{
    // Screens read the records through their gadget properties: absent values are
    // undefined there, present ones keep their type.
    const FolderModelv2 folder = FolderModelv2::fromJson(json(R"({"id":4,"name":"Grammar"})"));
    const QMetaObject &meta = FolderModelv2::staticMetaObject;
    QCOMPARE(meta.property(meta.indexOfProperty("id")).readOnGadget(&folder).toLongLong(), 4);
    QVERIFY(!meta.property(meta.indexOfProperty("file_count")).readOnGadget(&folder).isValid());
    const QVariantMap map = folder.toMap();
    QCOMPARE(map.value(QStringLiteral("name")).toString(), QStringLiteral("Grammar"));
    QVERIFY(map.contains(QStringLiteral("icon_path")));
}

OVIK_TEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"
