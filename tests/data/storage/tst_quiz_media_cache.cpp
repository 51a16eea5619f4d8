/*
 * Exercises the quiz media cache on the real file system: how a URL becomes a file name, who may
 * read the folder, what happens when a symbolic link stands where a file or folder belongs, and
 * which files a clean-up removes. Naming and lookup are static calls that need no set-up, while
 * the tests that store files first have prepare() succeed on an instance. The tests share one
 * folder, so init() clears it before each of them. The last two widen the view to AppCache, which
 * provides the folder above the media folder and the sweep for old files.
 */
#include "data/app_exception.h"
#include "data/storage/app_cache.h"
#include "data/storage/quiz_media_cache.h"
#include "my_app.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Owner may read, write and enter; group and others may do nothing.
bool isPrivate(const QString &path)
{
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Mode 0700 passes. Mode 0600 fails the first half, because a folder cannot be entered without
    // the execute bit, and 0705 fails the second.
    return (permissions & owner) == owner && !(permissions & others);
}

} // namespace

class TestQuizMediaCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void cleanedLastSegment_data();
    void cleanedLastSegment();
    void eachUrlHasItsOwnFile();
    void longSegmentsKeepTheirEnd();
    void folderIsPrivate();
    void folderThatIsALinkIsRefused();
    void storeReplacesALinkWithoutTouchingItsTarget();
    void onlyRegularFilesCountAsDownloaded();
    void removesOnlyWhatItWrote();
    void pictureCacheIsInThePrivateFolder();
    void staleFilesAreRemovedAtStartUp();
};

void TestQuizMediaCache::initTestCase()
{
    // Has to come before the first cache path is asked for: in test mode Qt answers with a
    // separate location, and without it init() would delete the user's real media folder.
    QStandardPaths::setTestModeEnabled(true);
    MyApp::configure();
}

void TestQuizMediaCache::init()
{
    // Runs before each test function and before each data row. A test may leave a link where the
    // folder belongs, so that case is looked for first: QFile::remove() drops only the link,
    // whereas removeRecursively() would empty the directory it leads to. A folder that is already
    // missing is no error.
    QFileInfo folder(QuizMediaCache::folderPath());
    if (folder.isSymLink())
        QFile::remove(folder.filePath());
    else
        QDir(folder.filePath()).removeRecursively();
}

void TestQuizMediaCache::cleanedLastSegment_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("segment");
    // The segment is percent-decoded first, then each unwanted character becomes one underscore:
    // "Listening 1 (A).mp3" ends as "Listening_1__A_.mp3", where the double underscore stands for
    // a space and the opening bracket.
    QTest::newRow("encoded spaces and brackets") << u"https://h.example/api/res/q/Listening%201%20(A).mp3"_s
                                                 << u"Listening_1__A_.mp3"_s;
    // Six encoded bytes make two letters, and the result has two underscores: replacement counts
    // characters, not bytes.
    QTest::newRow("Korean letters") << u"https://h.example/api/res/%EA%B0%80%EB%82%98.mp3"_s << u"__.mp3"_s;
    // This character takes four bytes in UTF-8 and two QChars in a QString, so replacing QChar by
    // QChar would give two underscores.
    QTest::newRow("one underscore for a character outside the BMP")
        << u"https://h.example/api/res/%F0%9F%98%80.png"_s << u"_.png"_s;
    QTest::newRow("query and fragment are not part of it") << u"https://h.example/a/b/c.png?v=2#x"_s << u"c.png"_s;
    // The URL is split at its slashes before decoding. The other way round, "x%2Fy.png" would lose
    // its "x" and end as "y.png".
    QTest::newRow("encoded slash stays inside the segment") << u"https://h.example/a/x%2Fy.png"_s << u"x_y.png"_s;
    QTest::newRow("trailing slash has no segment") << u"https://h.example/api/res/"_s << QString();
    QTest::newRow("bare origin has no segment") << u"https://h.example"_s << QString();
}

void TestQuizMediaCache::cleanedLastSegment()
{
    QFETCH(QString, url);
    QFETCH(QString, segment);
    QCOMPARE(QuizMediaCache::cleanedLastSegment(url), segment);
    const QString name = QuizMediaCache::fileNameFor(url);
    // Without a segment both the name and the path are empty, so a path is never the bare folder
    // with a slash after it.
    if (segment.isEmpty()) {
        QVERIFY(name.isEmpty());
        QVERIFY(QuizMediaCache::pathFor(url).isEmpty());
    } else {
        // The name is a prefix, an underscore and the cleaned segment. Only the end is compared,
        // which leaves the form of the prefix free.
        QVERIFY2(name.endsWith(u'_' + segment), qPrintable(name));
        QCOMPARE(QuizMediaCache::pathFor(url), QuizMediaCache::folderPath() + u'/' + name);
    }
}

void TestQuizMediaCache::eachUrlHasItsOwnFile()
{
    // Both URLs end in the same segment, so only the prefix of the name can keep the two files
    // apart.
    const QString a = u"https://h.example/api/res/set1/clip.mp3"_s;
    const QString b = u"https://h.example/api/res/set2/clip.mp3"_s;
    QVERIFY(QuizMediaCache::pathFor(a) != QuizMediaCache::pathFor(b));
    // The same URL has to give the same path each time, or a stored file would not be found again.
    QCOMPARE(QuizMediaCache::pathFor(a), QuizMediaCache::pathFor(a));
    // The query is part of the URL and so of the name.
    QVERIFY(QuizMediaCache::pathFor(a) != QuizMediaCache::pathFor(a + u"?v=2"_s));
}

void TestQuizMediaCache::longSegmentsKeepTheirEnd()
{
    // The segment has 404 characters, while common file systems allow 255 bytes for a name. What
    // is cut has to come from before the extension.
    const QString url = u"https://h.example/api/res/"_s + QString(400, u'x') + u".mp3"_s;
    const QString name = QuizMediaCache::fileNameFor(url);
    QVERIFY(name.endsWith(u".mp3"_s));
    // Measured in UTF-8 bytes, because the limit counts bytes and not characters.
    QVERIFY2(name.toUtf8().size() < 255, qPrintable(QString::number(name.size())));
}

void TestQuizMediaCache::folderIsPrivate()
{
    QuizMediaCache cache;
    // prepare() returns an optional error, so an empty optional means success.
    QCOMPARE(cache.prepare(), std::nullopt);
    const QFileInfo info(QuizMediaCache::folderPath());
    QVERIFY(info.isDir());
    QVERIFY(info.absoluteFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    // The system's temporary folder is commonly shared between users, so the cache must not lie
    // there.
    QVERIFY(!info.absoluteFilePath().startsWith(QDir::tempPath()));
    QVERIFY(isPrivate(info.filePath()));

    // An existing folder that others can read is tightened.
    QVERIFY(QFile::setPermissions(info.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther));
    // A second instance, so that the check does not depend on anything the first one remembers
    // from its own prepare().
    QuizMediaCache again;
    QCOMPARE(again.prepare(), std::nullopt);
    // isPrivate() builds a new QFileInfo from the path. The one held in info caches what it has
    // read and could still answer with the older permissions.
    QVERIFY(isPrivate(info.filePath()));
}

void TestQuizMediaCache::folderThatIsALinkIsRefused()
{
    QTemporaryDir elsewhere;
    // The link needs an existing parent folder and a free name; init() has just removed what stood
    // there.
    QVERIFY(QDir().mkpath(QFileInfo(QuizMediaCache::folderPath()).absolutePath()));
    QVERIFY(QFile::link(elsewhere.path(), QuizMediaCache::folderPath()));
    QuizMediaCache cache;
    // The target is an ordinary writable directory, so the refusal is due to the link alone.
    // Following it would put the files in a place of somebody else's choosing.
    QVERIFY(cache.prepare().has_value());
    QVERIFY(!cache.isPrepared());
}

void TestQuizMediaCache::storeReplacesALinkWithoutTouchingItsTarget()
{
    QuizMediaCache cache;
    QCOMPARE(cache.prepare(), std::nullopt);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"precious.txt"_s);
    {
        // The inner scope closes the file, so its text is on disk before the link to it is made.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString path = QuizMediaCache::pathFor(u"https://h.example/api/res/a.png"_s);
    QVERIFY(QFile::link(target, path));
    // The link leads to an existing file and still does not count as a download, so foreign
    // content is not taken for cached media.
    QVERIFY(!QuizMediaCache::hasFile(path));

    cache.store(path, "new bytes");
    // store() has to put a new file in place of the link. Opening the path for writing would
    // follow the link and overwrite the target, which is what the last comparison rules out.
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QuizMediaCache::hasFile(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new bytes"));
    QFile untouched(target);
    QVERIFY(untouched.open(QIODevice::ReadOnly));
    QCOMPARE(untouched.readAll(), QByteArray("keep me"));
}

void TestQuizMediaCache::onlyRegularFilesCountAsDownloaded()
{
    QuizMediaCache cache;
    QCOMPARE(cache.prepare(), std::nullopt);
    const QString path = QuizMediaCache::pathFor(u"https://h.example/api/res/b.png"_s);
    QVERIFY(!QuizMediaCache::hasFile(path));
    // A directory under the file's name exists, but it is no download.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!QuizMediaCache::hasFile(path));
    QVERIFY(QDir().rmdir(path));
    // A write that cannot finish leaves nothing under the final name.
    QVERIFY(QDir().mkpath(path));
    // The directory occupies the final name, so the new file cannot take its place. store()
    // reports this by throwing, not by a return value.
    QVERIFY_THROWS_EXCEPTION(HttpClientError, cache.store(path, "bytes"));
    // A failed store must not be recorded, because the record decides what removeWrittenFiles()
    // may delete.
    QVERIFY(!cache.wrote(path));
}

void TestQuizMediaCache::removesOnlyWhatItWrote()
{
    QuizMediaCache cache;
    QCOMPARE(cache.prepare(), std::nullopt);
    const QString mine = QuizMediaCache::pathFor(u"https://h.example/api/res/mine.png"_s);
    const QString earlier = QuizMediaCache::pathFor(u"https://h.example/api/res/earlier.png"_s);
    {
        // Written directly and not through store(), so the cache has no record of this file
        // although it lies in its folder.
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("from an earlier quiz");
    }
    cache.store(mine, "this session");
    QVERIFY(cache.wrote(mine));
    QVERIFY(!cache.wrote(earlier));

    // Both paths are handed in, but only the recorded one is deleted. The skipped one is not
    // reported in the returned list either.
    QCOMPARE(cache.removeWrittenFiles({earlier, mine}), QStringList());
    QVERIFY(!QFileInfo::exists(mine));
    QVERIFY(QFileInfo::exists(earlier));
    // A second clean-up has nothing left to do.
    QCOMPARE(cache.removeWrittenFiles({mine}), QStringList());
}

void TestQuizMediaCache::pictureCacheIsInThePrivateFolder()
{
    // init() clears only the media folder. The whole root goes here, so that configureEngine() has
    // to create the folders with the right permissions itself.
    QDir(AppCache::rootPath()).removeRecursively();
    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    // The cast gives null when the manager has no cache or one of another type, hence the check
    // before it is used.
    auto *cache = qobject_cast<QNetworkDiskCache *>(engine.networkAccessManager()->cache());
    QVERIFY(cache);
    // QNetworkDiskCache keeps its directory with a slash at the end; going through QDir takes that
    // off before the comparison.
    QCOMPARE(QDir(cache->cacheDirectory()).absolutePath(), AppCache::picturesPath());
    QVERIFY(isPrivate(AppCache::rootPath()));
    QVERIFY(isPrivate(AppCache::picturesPath()));

    // The media folder sits in the same private folder.
    QuizMediaCache media;
    QVERIFY(!media.prepare().has_value());
    QCOMPARE(QFileInfo(QuizMediaCache::folderPath()).absolutePath(), AppCache::rootPath());
}

void TestQuizMediaCache::staleFilesAreRemovedAtStartUp()
{
    QuizMediaCache media;
    QVERIFY(!media.prepare().has_value());
    QVERIFY(!AppCache::preparePrivateFolder(AppCache::picturesPath()).has_value());
    // Taken once and also passed to removeStaleFiles(), so the ages are exact however long the
    // test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Gives true only if each step worked. The flush comes before the time is set, because bytes
    // still buffered would be written on closing and make the file look new again.
    const auto write = [](const QString &path, const QDateTime &changed) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush()
            && file.setFileTime(changed, QFileDevice::FileModificationTime);
    };
    const QString oldMedia = QuizMediaCache::folderPath() + u"/abc_old.mp3"_s;
    // Two levels down, so the sweep has to descend into subfolders to find it.
    const QString oldPicture = AppCache::picturesPath() + u"/data8/7/old.d"_s;
    const QString freshMedia = QuizMediaCache::folderPath() + u"/abc_fresh.mp3"_s;
    // The media files are 25 and 23 hours old and only the first is to go, which places the age
    // limit between the two.
    QVERIFY(write(oldMedia, now.addSecs(-25 * 3600)));
    QVERIFY(write(oldPicture, now.addDays(-3)));
    QVERIFY(write(freshMedia, now.addSecs(-23 * 3600)));
    // An old file outside, reached through links inside, is not ours: neither it nor the
    // folder it is in is touched.
    QTemporaryDir outside;
    const QString foreign = outside.filePath(u"foreign.txt"_s);
    // At ten days it is well past the limit, so only leaving links unfollowed can save it.
    QVERIFY(write(foreign, now.addDays(-10)));
    QVERIFY(QFile::link(foreign, QuizMediaCache::folderPath() + u"/link.mp3"_s));
    QVERIFY(QFile::link(outside.path(), AppCache::picturesPath() + u"/linked-folder"_s));

    // The two are the old media file and the old picture; neither of the links adds to the count.
    QCOMPARE(AppCache::removeStaleFiles(now), 2);
    QVERIFY(!QFile::exists(oldMedia));
    QVERIFY(!QFile::exists(oldPicture));
    QVERIFY(QFile::exists(freshMedia));
    QVERIFY(QFile::exists(foreign));
}

OVIK_TEST_MAIN(TestQuizMediaCache)
#include "tst_quiz_media_cache.moc"
