/*
 * Runs FolderFilesViewModel against a loopback HTTP server and checks the requests it sends, the
 * lists it then shows and the banners it raises. Qt Test calls init and cleanup around every test
 * function and data row, so the server, screen and view model start fresh, while the temporary
 * directory lasts for the whole run. A typical test registers canned answers, awaits a view-model
 * call, then compares recorded requests, names and banners. Work that goes on after a call returns
 * is followed with the QTRY macros, which keep the event loop turning until the condition holds or
 * time runs out.
 */
#include "catalogue_test_helpers.h"
#include "quiet_wait.h"
#include "view_model/catalogue/folder_files_view_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// The folder number in this path has to agree with kFolder, because the canned answers and
// requestsTo match on the path. The query is not part of it, so requests for different pages are
// counted together.
const std::string kList = "/api/folders/4/files";
constexpr qint64 kFolder = 4;

// Splices items unchecked between the array brackets, so it must be comma-separated JSON objects
// without brackets of its own, and an empty string gives an empty array. filesPage("", 0, 1)
// yields "files":[] with total_items 0 and total_pages 1, both as JSON numbers.
std::string filesPage(const std::string &items, int totalItems, int totalPages)
{
    return R"({"success":true,"data":{"files":[)" + items + R"(],"pagination":{"total_items":)"
        + std::to_string(totalItems) + R"(,"total_pages":)" + std::to_string(totalPages) + "}}}";
}

QStringList names(const QList<FileModel> &files)
{
    QStringList result;
    for (const FileModel &file : files)
        result.append(file.name.value_or(QStringLiteral("<none>")));
    return result;
}

// The content is flushed when the QFile closes on return, so the file is complete before a view
// model reads it. A name used before is truncated and written again; an empty string is returned
// if the file cannot be opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return file.fileName();
}

// Runs an upload without waiting for it; the flags tell its outcome.
QCoro::Task<> uploadInBackground(FolderFilesViewModel *vm, QObject *context, bool *accepted, bool *finished)
{
    *accepted = co_await vm->uploadFileAsync(context, kFolder);
    *finished = true;
}

} // namespace

// Qt Test finds its work through the private slots and runs them in the order declared. A slot
// ending in _data supplies the rows for the slot of the same name, so the two must be renamed
// together.
class TestFolderFilesViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listUrl();
    void paging_data();
    void paging();
    void pagesAreCountedHere();
    void reloadWithoutRefreshReplacesTheList();
    void failedLoads_data();
    void failedLoads();
    void derivedName_data();
    void derivedName();
    void pickedFileKeepsAnEnteredName();
    void uploadRefusals_data();
    void uploadRefusals();
    void uploadParts();
    void editWithoutNewFileSendsTheNameOnly();
    void statusAndDelete();
    void refusedStatusChangeDoesNotReload();
    void busyCoversTheReload();
    void iconCopyThatCannotBeDeletedDoesNotFailTheUpload();
    void searchReload();
    void clearSelectedFileCancelsThePendingSearch();
    void resetKeepsWhatIsShown();

private:
    // Declared before m_vm so that, even without cleanup, the view model would be destroyed ahead
    // of the environment it works in.
    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<FolderFilesViewModel> m_vm;
    // Lives as long as the test object, so files written by one test are still there in the next;
    // a test that reuses a name overwrites the file.
    QTemporaryDir m_dir;
};

// The fixture comes first, so the server origin and the shortened timings are in place before the
// view model is constructed.
void TestFolderFilesViewModel::init()
{
    m_fixture = std::make_unique<CatalogueFixture>();
    m_vm = std::make_unique<FolderFilesViewModel>();
}

// Reverse order of init: the view model goes while the server, environment and screen still exist.
// This also runs after a failed check, since QCOMPARE and QVERIFY merely return from the test
// function.
void TestFolderFilesViewModel::cleanup()
{
    m_vm.reset();
    m_fixture.reset();
}

// The search text is trimmed, lower-cased and percent-encoded, so " Week 1? " becomes week%201%3F.
// It is part of the URL as soon as searchFiles returns, without waiting for the debounce.
void TestFolderFilesViewModel::listUrl()
{
    const QString base = m_fixture->server->origin() + QStringLiteral("/api/folders/4/files");
    QCOMPARE(m_vm->buildUrl(kFolder, 2), base + QStringLiteral("?page=2&per_page=8"));
    m_vm->searchFiles(QStringLiteral(" Week 1? "));
    QCOMPARE(m_vm->buildUrl(kFolder, 1), base + QStringLiteral("?page=1&per_page=8&search=week%201%3F"));
}

void TestFolderFilesViewModel::paging_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<int>("totalItems");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("three pages") << QByteArray(filesPage(R"({"name":"a"})", 20, 3).c_str()) << 3 << 20
                                 << QStringList{u"a"_s};
    // A page count of 0 is not taken over: totalPages stays at 1, while total_items 0 is accepted.
    QTest::newRow("total_pages 0 keeps the page count") << QByteArray(filesPage("", 0, 0).c_str()) << 1 << 0
                                                        << QStringList{};
    // When data is itself an array its entries are shown, but there is no pagination to read, so
    // the counters keep their starting values of 1 and 0.
    QTest::newRow("bare list") << QByteArray(R"({"success":true,"data":[{"name":"a"},{"name":"b"}]})") << 1 << 0
                               << QStringList{u"a"_s, u"b"_s};
    // The quoted "20" spoils the whole pagination object: the valid total_pages of 3 is not used
    // either, and the counters stay at 1 and 0.
    QTest::newRow("pagination of another type")
        << QByteArray(R"({"success":true,"data":{"files":[],"pagination":{"total_items":"20","total_pages":3}}})") << 1
        << 0 << QStringList{};
    // 4.0 is not accepted as an integer id, and one bad entry drops the entire page, the valid "a"
    // included. The pagination is still read, hence 2 items in total but none shown.
    QTest::newRow("a fractional folder id fails the page")
        << QByteArray(filesPage(R"({"name":"a"},{"name":"b","folder_id":4.0})", 2, 1).c_str()) << 1 << 2
        << QStringList{};
}

// Odd bodies must not raise a banner; they just show less. The last step proves the page limit:
// fetchNextPageAsync sends a second request when there is more than one page and none when the
// first page is also the last.
void TestFolderFilesViewModel::paging()
{
    QFETCH(QByteArray, body);
    QFETCH(int, totalPages);
    QFETCH(int, totalItems);
    QFETCH(QStringList, shown);
    m_fixture->server->answerJson("GET", kList, 200, body.toStdString());
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    QCOMPARE(m_vm->totalPages(), totalPages);
    QCOMPARE(m_vm->totalItems(), totalItems);
    QCOMPARE(names(m_vm->filteredFiles()), shown);
    QCOMPARE(m_fixture->banners(), QStringList{});
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    QCOMPARE(m_fixture->server->requestCount(), totalPages > 1 ? 2u : 1u);
}

void TestFolderFilesViewModel::pagesAreCountedHere()
{
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"a"})", 20, 3));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    // The answers never say which page they are: the view model counts.
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    // Of the three next-page calls the first two load pages 2 and 3. The third finds page 3 of 3
    // already loaded and sends nothing, which leaves three requests in all.
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    const auto requests = m_fixture->requestsTo("GET", kList);
    QCOMPARE(requests.size(), 3u);
    QCOMPARE(requests[1].queryValue("page"), "2");
    QCOMPARE(requests[2].queryValue("page"), "3");
    QCOMPARE(requests[2].queryValue("per_page"), "8");
    QCOMPARE(m_vm->currentPage(), 3);
    // The server gives the same answer each time, and the pages are appended without removing
    // duplicates, so "a" appears once per page loaded.
    QCOMPARE(names(m_vm->files()), (QStringList{u"a"_s, u"a"_s, u"a"_s}));
    QVERIFY(!m_vm->filteredFilesModel()->hasMore());
}

// A fetch without the refresh flag asks for the current page again instead of going back to page
// 1. Its answer replaces everything gathered so far: after pages 1 and 2 gave [a, a], reloading
// page 2 leaves [b].
void TestFolderFilesViewModel::reloadWithoutRefreshReplacesTheList()
{
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"a"})", 20, 3));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    await(m_vm->fetchNextPageAsync(m_fixture->context(), kFolder));
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"b"})", 20, 3));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder));
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "2");
    QCOMPARE(names(m_vm->files()), QStringList{u"b"_s});
    QCOMPARE(m_vm->currentPage(), 2);
}

// The refresh flag decides what a failure leaves on screen: a refresh ends up empty, a plain
// reload keeps the old entries. A refusal shows the server's own message, whereas a lost
// connection gets the "Error fetching files: " prefix.
void TestFolderFilesViewModel::failedLoads_data()
{
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("banner");
    QTest::newRow("refresh refused empties") << true << true << QStringList{} << "Error: Folder not found";
    QTest::newRow("reload refused keeps") << false << true << QStringList{u"a"_s} << "Error: Folder not found";
    QTest::newRow("refresh unreachable empties") << true << false << QStringList{}
                                                 << "Error: Error fetching files: No internet Connection";
    QTest::newRow("reload unreachable keeps") << false << false << QStringList{u"a"_s}
                                              << "Error: Error fetching files: No internet Connection";
}

void TestFolderFilesViewModel::failedLoads()
{
    QFETCH(bool, refresh);
    QFETCH(bool, reachable);
    QFETCH(QStringList, shown);
    QFETCH(QString, banner);
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"a"})", 1, 1));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    // Registering the same method and path again replaces the earlier answer, so the first load
    // succeeds and the second is refused.
    m_fixture->server->answerJson("GET", kList, 404, R"({"message":"Folder not found"})");
    if (!reachable)
        m_fixture->server.reset();
    // In the unreachable rows the server has just been destroyed, but the environment still points
    // at its origin, so this request fails to connect and the 404 above plays no part.
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, refresh));
    QCOMPARE(names(m_vm->filteredFiles()), shown);
    QCOMPARE(m_fixture->banners(), QStringList{banner});
    QVERIFY(!m_vm->isLoading());
}

// The name is cut at the last dot, so "a.b.pdf" gives "a.b". A leading dot leaves nothing in front
// of it and the result is empty, while a dot at the very end cuts nothing and "file." stays whole.
void TestFolderFilesViewModel::derivedName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("derived");
    QTest::newRow("two dots") << "report.final.pdf" << "report.final";
    QTest::newRow("a.b.pdf") << "a.b.pdf" << "a.b";
    QTest::newRow("hidden file") << ".env" << "";
    QTest::newRow("no extension") << "README" << "README";
    QTest::newRow("trailing dot") << "file." << "file.";
    QTest::newRow("spaces kept") << "Week 1 notes.docx" << "Week 1 notes";
}

void TestFolderFilesViewModel::derivedName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, derived);
    QCOMPARE(FolderFilesViewModel::nameWithoutExtension(fileName), derived);
}

// Picking a file fills in the name just when none is set. The first pick derives "report.final";
// the second finds that name present and leaves it, although the selected file itself changes. A
// derived name is therefore protected in the same way as a typed one.
void TestFolderFilesViewModel::pickedFileKeepsAnEnteredName()
{
    const QString first = writeFile(m_dir, QStringLiteral("report.final.pdf"), "%PDF-1.4");
    const QString second = writeFile(m_dir, QStringLiteral("other.mp3"), "ID3");
    m_vm->setFileName(QString());
    m_vm->pickFile(QUrl::fromLocalFile(first));
    QCOMPARE(m_vm->fileName(), std::optional<QString>(QStringLiteral("report.final")));
    QCOMPARE(m_vm->selectedFileName(), QStringLiteral("report.final.pdf"));
    // The length in bytes of the content written above, "%PDF-1.4".
    QCOMPARE(m_vm->selectedFileSize(), 8);
    m_vm->pickFile(QUrl::fromLocalFile(second));
    QCOMPARE(m_vm->fileName(), std::optional<QString>(QStringLiteral("report.final")));
    QCOMPARE(m_vm->selectedFileName(), QStringLiteral("other.mp3"));

    // Cancelling the dialog, or a path that is no file, changes nothing.
    m_vm->pickFile(QUrl());
    // The path of an existing directory: being present on disk is not enough for a pick to count.
    m_vm->pickFile(QUrl::fromLocalFile(m_dir.path()));
    QCOMPARE(m_vm->selectedFileName(), QStringLiteral("other.mp3"));
}

// A null name means that setFileName is not called at all, which differs from the row that enters
// a single space. Both must end in the same refusal.
void TestFolderFilesViewModel::uploadRefusals_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("banner");
    QTest::newRow("no file") << false << "Notes" << "Error: Please select a file first";
    QTest::newRow("one space") << true << " " << "Error: Please enter a file name";
    QTest::newRow("no name at all") << true << QString() << "Error: Please enter a file name";
}

void TestFolderFilesViewModel::uploadRefusals()
{
    // The picked file is called .env because its derived name is empty. With a name such as
    // notes.txt the pick would fill the form, and the rows about a missing name would test
    // nothing.
    QFETCH(bool, pick);
    QFETCH(QString, name);
    QFETCH(QString, banner);
    if (pick)
        m_vm->pickFile(QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral(".env"), "A=1")));
    if (!name.isNull())
        m_vm->setFileName(name);
    // The refusal comes before any network traffic, so no answer is registered, and the busy state
    // must be off again afterwards.
    QVERIFY(!await(m_vm->uploadFileAsync(m_fixture->context(), kFolder)));
    QCOMPARE(m_fixture->banners(), QStringList{banner});
    QCOMPARE(m_fixture->server->requestCount(), 0u);
    QVERIFY(!m_vm->isBusy());
}

// Follows a full upload from the form to the multipart request. The checks go by index, so they
// fix the order of the parts as well: folder_id, name, file, icon.
void TestFolderFilesViewModel::uploadParts()
{
    const QString pdf = writeFile(m_dir, QStringLiteral("Week 1.PDF"), "%PDF-1.4 body");
    const QString png = writePicture(m_dir, QStringLiteral("cover.png"), "PNG");
    m_vm->pickFile(QUrl::fromLocalFile(pdf));
    m_vm->setFileName(QStringLiteral("  Week one  "));
    m_vm->pickIcon(QUrl::fromLocalFile(png));
    QVERIFY(m_vm->iconFile());
    // Taken now because a successful upload forgets the icon, and the path is needed later to
    // check that the copy is gone.
    const QString iconCopy = *m_vm->iconFile();
    m_fixture->server->answerJson("POST", "/api/files/upload", 201, R"({"success":true,"message":"Uploaded"})");
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"Week one"})", 1, 1));

    QVERIFY(await(m_vm->uploadFileAsync(m_fixture->context(), kFolder)));

    const auto uploads = m_fixture->requestsTo("POST", "/api/files/upload");
    QCOMPARE(uploads.size(), 1u);
    const auto &parts = uploads[0].parts;
    QCOMPARE(parts.size(), 4u);
    QCOMPARE(parts[0].name, "folder_id");
    QCOMPARE(parts[0].content, "4");
    QCOMPARE(parts[1].name, "name");
    // The blanks around the entered name are trimmed before sending.
    QCOMPARE(parts[1].content, "Week one");
    QCOMPARE(parts[2].name, "file");
    QCOMPARE(parts[2].filename, "Week 1.PDF");
    QCOMPARE(parts[2].contentType, "application/pdf");
    QCOMPARE(parts[2].content, "%PDF-1.4 body");
    QCOMPARE(parts[3].name, "icon");
    // The picked picture was a PNG; what is sent is the JPEG made from it, which the leading bytes
    // confirm.
    QCOMPARE(parts[3].contentType, "image/jpeg");
    QVERIFY(isJpeg(QByteArray::fromStdString(parts[3].content)));

    // Success: the form is forgotten, our icon copy deleted, the user's files kept, page 1 loaded.
    QVERIFY(!m_vm->hasSelectedFile());
    QVERIFY(!m_vm->fileName());
    QVERIFY(!QFile::exists(iconCopy));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(QFile::exists(png));
    // The reload is part of the awaited upload, so it has already happened here and needs no
    // further waiting.
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 1u);
    QCOMPARE(names(m_vm->files()), QStringList{u"Week one"_s});
    QCOMPARE(m_fixture->banners(), QStringList{u"Success: Uploaded"_s});
}

// An edit without a picked file leaves the file part out instead of sending an empty one. The name
// comes from the form, not from the FileModel, whose "Old" never appears in the request.
void TestFolderFilesViewModel::editWithoutNewFileSendsTheNameOnly()
{
    FileModel file;
    file.id = 9;
    file.name = QStringLiteral("Old");
    m_fixture->server->answerJson("POST", "/api/files/9", 200, R"({"success":true,"message":"Saved"})");
    m_fixture->server->answerJson("GET", kList, 200, filesPage("", 0, 1));
    m_vm->setFileName(QStringLiteral("New name"));
    QVERIFY(await(m_vm->editFileAsync(m_fixture->context(), file, kFolder)));
    const auto edits = m_fixture->requestsTo("POST", "/api/files/9");
    QCOMPARE(edits.size(), 1u);
    QCOMPARE(edits[0].parts.size(), 1u);
    QCOMPARE(edits[0].parts[0].name, "name");
    QCOMPARE(edits[0].parts[0].content, "New name");

    // A file that cannot be read is reported, not sent.
    m_vm->pickFile(QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral("gone.txt"), "x")));
    // Removed after the pick on purpose: picking a path that does not exist changes nothing, so
    // the failure has to arise later, when the edit reads the file.
    QFile::remove(m_dir.filePath(QStringLiteral("gone.txt")));
    m_vm->setFileName(QStringLiteral("Again"));
    QVERIFY(!await(m_vm->editFileAsync(m_fixture->context(), file, kFolder)));
    QVERIFY(m_fixture->banners().last().startsWith(QStringLiteral("Error: Error editing file: ")));
    QCOMPARE(m_fixture->requestsTo("POST", "/api/files/9").size(), 1u);
}

// Each accepted change reloads the list, so one status change and one deletion make two GET
// requests.
void TestFolderFilesViewModel::statusAndDelete()
{
    FileModel file;
    file.id = 5;
    m_fixture->server->answerJson("POST", "/api/admin/files/5/status", 200, R"({"success":true,"message":"Status updated"})");
    m_fixture->server->answerJson("DELETE", "/api/files/5", 200, R"({"success":true,"message":"Deleted"})");
    m_fixture->server->answerJson("GET", kList, 200, filesPage("", 0, 1));
    QVERIFY(await(m_vm->changeStatusAsync(m_fixture->context(), file, kFolder, QStringLiteral("inactive"))));
    QCOMPARE(QByteArray::fromStdString(m_fixture->requestsTo("POST", "/api/admin/files/5/status").at(0).body),
             QByteArray(R"({"status":"inactive"})"));
    QVERIFY(await(m_vm->deleteFileAsync(m_fixture->context(), file, kFolder)));
    QCOMPARE(m_fixture->requestsTo("DELETE", "/api/files/5").size(), 1u);
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 2u);
    QCOMPARE(m_fixture->banners(), (QStringList{u"Success: Status updated"_s, u"Success: Deleted"_s}));

    // A default FileModel has no id to build a path from. The call returns false and reports it in
    // a banner instead of sending a request for an unknown file.
    QVERIFY(!await(m_vm->changeStatusAsync(m_fixture->context(), FileModel{}, kFolder, QStringLiteral("active"))));
    QCOMPARE(m_fixture->banners().last(), u"Error: Error changing file status: the file has no id"_s);
}

// No answer is registered for the list, because a refused change must not ask for it. The banner
// carries the server's message without a prefix.
void TestFolderFilesViewModel::refusedStatusChangeDoesNotReload()
{
    FileModel file;
    file.id = 5;
    m_fixture->server->answerJson("POST", "/api/admin/files/5/status", 400, R"({"success":false,"message":"Bad status"})");
    QVERIFY(!await(m_vm->changeStatusAsync(m_fixture->context(), file, kFolder, QStringLiteral("archived"))));
    QCOMPARE(m_fixture->banners(), QStringList{u"Error: Bad status"_s});
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 0u);
    QVERIFY(!m_vm->isBusy());
}

// The deletion is answered at once and the list after 300 ms, which opens a window to look at the
// busy state in between. Once the list request has arrived the deletion is over, yet isBusy must
// hold until the reload is done.
void TestFolderFilesViewModel::busyCoversTheReload()
{
    FileModel file;
    file.id = 5;
    m_fixture->server->answerJson("DELETE", "/api/files/5", 200, R"({"success":true})");
    LoopbackServer::Answer slowList;
    slowList.body = filesPage("", 0, 1);
    slowList.delay = 300ms;
    m_fixture->server->answer("GET", kList, slowList);
    m_vm->deleteFile(m_fixture->context(), file, kFolder);
    QVERIFY(m_vm->isBusy());
    QTRY_COMPARE(m_fixture->requestsTo("GET", kList).size(), 1u);
    QVERIFY(m_vm->isBusy());
    QTRY_VERIFY(!m_vm->isBusy());
}

void TestFolderFilesViewModel::iconCopyThatCannotBeDeletedDoesNotFailTheUpload()
{
    m_vm->pickFile(QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral("a.txt"), "text")));
    m_vm->pickIcon(QUrl::fromLocalFile(writePicture(m_dir, QStringLiteral("i.png"), "PNG")));
    const QString copy = *m_vm->iconFile();
    LoopbackServer::Answer slowUpload;
    slowUpload.body = R"({"success":true,"message":"Uploaded"})";
    // The delay keeps the upload open long enough to swap the icon copy before the view model
    // tries to delete it.
    slowUpload.delay = 300ms;
    m_fixture->server->answer("POST", "/api/files/upload", slowUpload);
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"a"})", 1, 1));
    bool finished = false;
    bool accepted = false;
    // Awaiting the upload here would leave no moment for the swap. The coroutine starts
    // immediately, runs up to its first real wait and then continues from the event loop, writing
    // its outcome through the two pointers.
    uploadInBackground(m_vm.get(), m_fixture->context(), &accepted, &finished);
    // Once the upload is on its way, the copy's place holds something that cannot be deleted.
    QTRY_COMPARE(m_fixture->requestsTo("POST", "/api/files/upload").size(), 1u);
    QVERIFY(QFile::remove(copy));
    // A directory with something inside now sits at the copy's path, so deleting it as a file
    // fails. The icon itself was already sent, since the server has recorded the request.
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/inside")));
    QTRY_VERIFY(finished);
    QVERIFY(accepted);
    QCOMPARE(m_fixture->banners(), QStringList{u"Success: Uploaded"_s});
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 1u);
    QVERIFY(!m_vm->iconFile());
    // The view model has let go of this path, so the test removes the directory it put there.
    QDir(copy).removeRecursively();
}

// The loaded names are filtered at once, while the request waits for the debounce. Two searches in
// quick succession lead to a single request carrying the later text, so the count goes from 1 to
// 2.
void TestFolderFilesViewModel::searchReload()
{
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"Lesson 1"},{"name":"Quiz"})", 2, 1));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    m_vm->searchFiles(QStringLiteral("Le"));
    m_vm->searchFiles(QStringLiteral("Less"));
    QCOMPARE(names(m_vm->filteredFiles()), QStringList{u"Lesson 1"_s});
    QTRY_COMPARE(m_fixture->requestsTo("GET", kList).size(), 2u);
    QCOMPARE(m_fixture->server->lastRequest().queryValue("search"), "less");
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "1");
    // The reload must settle before the next search, so that what follows concerns nothing but the
    // search cut off by closing the screen.
    QTRY_VERIFY(!m_vm->isLoading());

    m_vm->searchFiles(QStringLiteral("x"));
    m_fixture->screen->close();
    waitPast(Timings::current().catalogueSearchDebounce, 2); // past the debounce: no search may be sent for a closed screen
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 2u);
}

// Counts requests to tell apart three calls made with a search pending: clearSelectionOnly lets it
// go out, while clearSelectedFile and dispose both cancel it. The first fetch and the search for
// "a" make two, and "b" and "c" must add none.
void TestFolderFilesViewModel::clearSelectedFileCancelsThePendingSearch()
{
    m_fixture->server->answerJson("GET", kList, 200, filesPage("", 0, 1));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    m_vm->searchFiles(QStringLiteral("a"));
    m_vm->clearSelectionOnly();
    QTRY_COMPARE(m_fixture->requestsTo("GET", kList).size(), 2u);
    QTRY_VERIFY(!m_vm->isLoading());
    m_vm->searchFiles(QStringLiteral("b"));
    m_vm->clearSelectedFile();
    m_vm->searchFiles(QStringLiteral("c"));
    m_vm->dispose();
    waitPast(Timings::current().catalogueSearchDebounce, 2); // past the debounce: the cancelled searches must not be sent
    QCOMPARE(m_fixture->requestsTo("GET", kList).size(), 2u);
}

// After reset the full list is empty but the filtered one keeps its entry, so the two are stored
// separately and each list model follows its own.
void TestFolderFilesViewModel::resetKeepsWhatIsShown()
{
    m_fixture->server->answerJson("GET", kList, 200, filesPage(R"({"name":"a"})", 1, 1));
    await(m_vm->fetchFilesAsync(m_fixture->context(), kFolder, true));
    m_vm->reset();
    QVERIFY(m_vm->files().isEmpty());
    QCOMPARE(m_vm->filesModel()->count(), 0);
    QCOMPARE(names(m_vm->filteredFiles()), QStringList{u"a"_s});
    QCOMPARE(m_vm->filteredFilesModel()->count(), 1);
}

// Returns the number of failed tests, which the shared runner adds to those of the other classes.
// The application object has to exist already, as none is created here.
int runFolderFilesViewModelTests(int argc, char **argv)
{
    TestFolderFilesViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_folder_files_view_model.moc"
