/*
 * Sends multipart uploads through NetworkApiService to a loopback HTTP server and checks the parts
 * as that server received them. Qt Test runs init() and cleanup() around each test and each data
 * row, so a row starts with a new server, environment and temporary directory. A typical test
 * writes its files with writeFile(), awaits the upload and then reads lastRequest(). The checks
 * cover part order, field names, file names, content types and the session headers. mimeTypes() is
 * the exception: it calls the type lookup directly and sends nothing.
 */
#include "data/app_exception.h"
#include "data/network/network_api_service.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestMultipart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileUploadParts_data();
    void fileUploadParts();
    void textOnlyUpload();
    void awkwardFileNamesStayInTheirHeader_data();
    void awkwardFileNamesStayInTheirHeader();
    void registrationPhotoAndSessionHeaders();
    void noticeAttachmentsInPickedOrder();
    void unreadableFileReachesTheCaller();
    void mimeTypes_data();
    void mimeTypes();

private:
    QString writeFile(const QString &name, const QByteArray &content);

    // The server must outlive the environment built from its origin, hence the order of creation
    // in init() and of release in cleanup().
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMultipart::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The environment takes the server's origin, so the server has to exist first. The requests
    // built on AppUrl::api() then arrive at this server.
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    m_dir = std::make_unique<QTemporaryDir>();
    m_server->answerJson("POST", "/api/upload", 201, R"({"success":true,"message":"Uploaded"})");
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Registered"})");
}

void TestMultipart::cleanup()
{
    // The environment goes before the server whose origin it was given, the reverse of init().
    m_env.reset();
    m_server.reset();
    m_dir.reset();
}

QString TestMultipart::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    // The local QFile is flushed and closed when the function returns, so the content is on disk
    // before the caller hands the path to an upload.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    file.write(content);
    return path;
}

void TestMultipart::fileUploadParts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("pathName");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("sentType");
    // Name and path disagree on purpose: "Lesson 1.PDF" against "picked.bin". The expected
    // application/pdf can come just from the given name, and its upper-case extension must still
    // match.
    QTest::newRow("given upper-case PDF name wins over the path")
        << QStringLiteral("Lesson 1.PDF") << QStringLiteral("picked.bin") << QStringLiteral("Lesson 1.PDF")
        << QStringLiteral("application/pdf");
    // The null QString stands for a missing name; fileUploadParts() turns it into std::nullopt.
    // The upload must then take both the sent name and the type from the path.
    QTest::newRow("no name: the path's last segment") << QString() << QStringLiteral("grammar notes.docx")
                                                       << QStringLiteral("grammar notes.docx")
                                                       << QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    // README has no extension, so the type falls back to application/octet-stream. The .pdf of the
    // path must not be used to fill the gap.
    QTest::newRow("name without a dot") << QStringLiteral("README") << QStringLiteral("x.pdf")
                                        << QStringLiteral("README") << QStringLiteral("application/octet-stream");
}

void TestMultipart::fileUploadParts()
{
    QFETCH(QString, fileName);
    QFETCH(QString, pathName);
    QFETCH(QString, sentName);
    QFETCH(QString, sentType);
    const QString filePath = writeFile(pathName, "%PDF-1.4 body");
    const QString iconPath = writeFile(QStringLiteral("icon.jpg"), "\xFF\xD8\xFF jpeg");

    NetworkApiService api;
    const Json fields{{"folder_id", 12}, {"name", "Lesson"}, {"access_type", "free"}};
    // isNull() rather than isEmpty() decides here, so that a row could still pass an empty name as
    // a name that was given.
    const Json map = await(api.postFileMultipart(AppUrl::api() + QStringLiteral("/upload"), fields, iconPath,
                                                 fileName.isNull() ? std::nullopt : std::optional<QString>(fileName),
                                                 filePath));
    QCOMPARE(map.value("message", std::string()), std::string("Uploaded"));

    const auto request = m_server->lastRequest();
    // rfind with position 0 is a prefix test: the header goes on with the boundary, which differs
    // between requests.
    QVERIFY(request.header("Content-Type").rfind("multipart/form-data", 0) == 0);
    QCOMPARE(request.header("Accept"), std::string("application/json"));
    // Three text fields and two files make five parts.
    QCOMPARE(request.parts.size(), size_t(5));
    // The fields must come in the order in which they were written, not sorted by key, which would
    // put access_type first. The file goes before the icon, although the icon is the earlier
    // argument.
    const std::vector<std::string> names{"folder_id", "name", "access_type", "file", "icon"};
    for (size_t i = 0; i < names.size(); ++i)
        QCOMPARE(request.parts[i].name, names[i]);
    // The number 12 travels as plain text, for a multipart part has no JSON types.
    QCOMPARE(request.parts[0].content, std::string("12"));
    QCOMPARE(request.parts[3].filename, sentName.toStdString());
    QCOMPARE(request.parts[3].contentType, sentType.toStdString());
    QCOMPARE(request.parts[3].content, std::string("%PDF-1.4 body"));
    QCOMPARE(request.parts[4].filename, std::string("icon.jpg"));
    QCOMPARE(request.parts[4].contentType, std::string("image/jpeg"));
}

void TestMultipart::textOnlyUpload()
{
    NetworkApiService api;
    // Without a file, an icon or a name the request is still multipart, with one part per field.
    // The fraction 2.5 must arrive without padding or rounding.
    await(api.postFileMultipart(AppUrl::api() + QStringLiteral("/upload"), Json{{"name", "x"}, {"size", 2.5}},
                                std::nullopt, std::nullopt, std::nullopt));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.parts.size(), size_t(2));
    QCOMPARE(request.parts[1].content, std::string("2.5"));
    // A text field must carry no filename, or a server would take it for an uploaded file.
    QVERIFY(request.parts[1].filename.empty());
}

void TestMultipart::awkwardFileNamesStayInTheirHeader_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("sentType");
    // A raw quote would end the filename value and a raw line break would end the header line.
    // They must arrive as %22 and %0D%0A, while the semicolon and spaces stay as they are. The
    // extension .txt still gives text/plain.
    QTest::newRow("quotes and a line break") << QStringLiteral("evil\"; name=\"role\r\nX-Injected: 1.txt")
                                             << QStringLiteral("evil%22; name=%22role%0D%0AX-Injected: 1.txt")
                                             << QStringLiteral("text/plain");
    // A backslash before the closing quote would escape it and run the header on.
    QTest::newRow("backslashes") << QStringLiteral("back\\slash\\") << QStringLiteral("back%5Cslash%5C")
                                 << QStringLiteral("application/octet-stream");
}

void TestMultipart::awkwardFileNamesStayInTheirHeader()
{
    QFETCH(QString, fileName);
    QFETCH(QString, sentName);
    QFETCH(QString, sentType);
    // The file on disk has a harmless name, so what the server sees comes from the fileName
    // argument. In the backslash row this path would give text/plain, yet octet-stream is
    // expected.
    const QString path = writeFile(QStringLiteral("plain.txt"), "text");
    NetworkApiService api;
    await(api.postFileMultipart(AppUrl::api() + QStringLiteral("/upload"), Json{{"name", "n"}}, std::nullopt, fileName,
                                path));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.parts.size(), size_t(2));
    QCOMPARE(request.parts[1].name, std::string("file"));
    QCOMPARE(request.parts[1].filename, sentName.toStdString());
    QCOMPARE(request.parts[1].contentType, sentType.toStdString());
    QCOMPARE(request.parts[1].content, std::string("text"));
}

void TestMultipart::registrationPhotoAndSessionHeaders()
{
    // Both secrets are stored before the call, to show that a multipart request carries the same
    // session headers as the JSON requests do.
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("admin-session"));
    m_env->secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("tok"));
    const QString photo = writeFile(QStringLiteral("me.jpg"), "\xFF\xD8\xFF");
    NetworkApiService api;
    // No URL is passed: the method itself picks /api/auth/register, which the path check below
    // confirms.
    await(api.postMultipartResponse(Json{{"full_name", "Kim"}, {"email", "k@x.org"}, {"phone", "010"},
                                         {"password", "pw"}, {"role", "user"}},
                                    photo));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.path, std::string("/api/auth/register"));
    QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=admin-session"));
    QCOMPARE(request.header("X-CSRF-Token"), std::string("tok"));
    // Five fields come first and the photo last, so the photo is part 5 of 6.
    QCOMPARE(request.parts.size(), size_t(6));
    QCOMPARE(request.parts[5].name, std::string("profile_image"));
    QCOMPARE(request.parts[5].filename, std::string("me.jpg"));
    QCOMPARE(request.parts[5].contentType, std::string("image/jpeg"));
}

void TestMultipart::noticeAttachmentsInPickedOrder()
{
    // The paths are in reverse alphabetical order, b.pdf before a.mp3, so sorting them would show.
    // The picked name "Schedule.PDF" differs from its path, and the picked one must be sent.
    const QList<PickedFile> files{{writeFile(QStringLiteral("b.pdf"), "B"), QStringLiteral("Schedule.PDF"), 1},
                                  {writeFile(QStringLiteral("a.mp3"), "A"), QStringLiteral("listening.mp3"), 1}};
    NetworkApiService api;
    await(api.postMultipartNoticeFiles(AppUrl::api() + QStringLiteral("/upload"), Json{{"title", "Exam"}}, files));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.parts.size(), size_t(3));
    // The files share one field name; the brackets let the backend collect them as a list, so
    // their order in the request is the order of that list.
    QCOMPARE(request.parts[1].name, std::string("attachment[]"));
    QCOMPARE(request.parts[1].filename, std::string("Schedule.PDF"));
    QCOMPARE(request.parts[1].contentType, std::string("application/pdf"));
    QCOMPARE(request.parts[2].name, std::string("attachment[]"));
    QCOMPARE(request.parts[2].contentType, std::string("audio/mpeg"));
    QCOMPARE(request.parts[2].content, std::string("A"));
}

void TestMultipart::unreadableFileReachesTheCaller()
{
    NetworkApiService api;
    // The path lies in the temporary directory but was never written. The failure to open it must
    // surface as an exception, not as an answer map with success set to false.
    QVERIFY_THROWS_EXCEPTION(HttpClientError,
                             await(api.postFileMultipart(AppUrl::api() + QStringLiteral("/upload"), Json::object(),
                                                         std::nullopt, QStringLiteral("gone.pdf"),
                                                         m_dir->filePath(QStringLiteral("missing.pdf")))));
    // The file is opened before anything is sent, so the server must not see a request that lacks
    // its file.
    QCOMPARE(m_server->requestCount(), size_t(0));
}

void TestMultipart::mimeTypes_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("mp3") << QStringLiteral("mp3") << QByteArray("audio/mpeg");
    // Extensions are matched without regard to case and are passed without their dot.
    QTest::newRow("upper-case WAV") << QStringLiteral("WAV") << QByteArray("audio/wav");
    QTest::newRow("m4a") << QStringLiteral("m4a") << QByteArray("audio/mp4");
    QTest::newRow("mkv") << QStringLiteral("mkv") << QByteArray("video/x-matroska");
    QTest::newRow("pptx") << QStringLiteral("pptx")
                          << QByteArray("application/vnd.openxmlformats-officedocument.presentationml.presentation");
    QTest::newRow("7z") << QStringLiteral("7z") << QByteArray("application/x-7z-compressed");
    QTest::newRow("html") << QStringLiteral("html") << QByteArray("text/html");
    // An extension outside the table and an empty one share the same generic type, so the lookup
    // has a result for both.
    QTest::newRow("unknown") << QStringLiteral("exe") << QByteArray("application/octet-stream");
    QTest::newRow("empty") << QString() << QByteArray("application/octet-stream");
}

void TestMultipart::mimeTypes()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, type);
    QCOMPARE(NetworkApiService::_getMimeType(extension), type);
}

OVIK_TEST_GUILESS_MAIN(TestMultipart)
#include "tst_multipart.moc"
