// Loads a quiz of 40 questions with 40 media files of 1 MB from the local demo backend
// through the client's own quiz view model, and fetches the same requests with curl at
// the same concurrency (3 at a time), several rounds each: curl writes the media into a
// folder on the same disk as the client's cache (`-o` a file each) and, as a lower floor,
// to /dev/null. Prints the medians, their ratios and the longest time the client's event
// loop went without turning during a load (a 1 ms heartbeat). A benchmark, not a test: it
// asserts nothing about speed.

#include "endpoints/app_url.h"
#include "heartbeat.h"
#include "report_table.h"
#include "test_support.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Drives the generated files, the JSON entries, the curl URLs and the check after each load, so
// all of them change together.
constexpr int kQuestions = 40;
// Ties the set added to catalogue.json to its questions and to the page URLs that curl fetches. It
// must not equal an id already in the copied demo data.
constexpr qint64 kQuizSetId = 900;
// An odd count gives median() a true middle value: of 5 sorted times it takes the one at index 2.
constexpr int kRounds = 5;

[[noreturn]] void fail(const QString &why)
{
    QTextStream(stderr) << "bench: " << why << Qt::endl;
    std::exit(1);
}

Json readJson(const QString &path)
{
    std::ifstream in(path.toStdString());
    if (!in)
        fail(QStringLiteral("cannot read ") + path);
    return Json::parse(in);
}

void writeJson(const QString &path, const Json &value)
{
    // Opening truncates the old file, and leaving the function closes it, so the new JSON has been
    // handed to the system before the backend starts.
    std::ofstream out(path.toStdString());
    out << value.dump(2);
}

// A copy of the demo data with one extra free quiz set of 40 questions, each with its
// own 1 MB media file.
void prepareData(const QString &dataDir)
{
    // Works on a copy in the temporary folder, so the edits below leave the demo data itself
    // unchanged. A failed copy throws.
    std::filesystem::copy(OVIK_DEMO_DATA_DIR, dataDir.toStdString(), std::filesystem::copy_options::recursive);
    // The folder has to fit the "bench/media-NN.mp3" names in question_file and in the curl URLs,
    // which leave out the leading "res/".
    QDir(dataDir).mkpath(QStringLiteral("res/bench"));
    // Can start uninitialised because each pass overwrites the whole buffer: 1048576 / 4 = 262144
    // random 32-bit values.
    QByteArray megabyte(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < kQuestions; ++i) {
        // Fresh random bytes for each file keep the contents different and practically
        // incompressible, so 1 MB on disk stands for 1 MB of data to move.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(megabyte.data()), megabyte.size() / 4);
        // Pads the index to two digits, so 7 becomes media-07.mp3. The snprintf below and
        // mediaArgs in main() must build the same name, or the requests miss the file.
        QFile media(QStringLiteral("%1/res/bench/media-%2.mp3").arg(dataDir).arg(i, 2, 10, QLatin1Char('0')));
        if (!media.open(QIODevice::WriteOnly) || media.write(megabyte) != megabyte.size())
            fail(QStringLiteral("cannot write ") + media.fileName());
    }

    const QString cataloguePath = dataDir + QStringLiteral("/catalogue.json");
    Json catalogue = readJson(cataloguePath);
    catalogue["quiz_sets"].push_back(Json{{"id", kQuizSetId},
                                          {"folder_id", 1},
                                          {"name", "Benchmark quiz"},
                                          {"description", nullptr},
                                          {"icon", nullptr},
                                          {"access_type", "all"},
                                          {"status", "published"},
                                          {"duration_minutes", 50},
                                          {"passing_score", 60},
                                          {"created_at", "2024-01-01 00:00:00"}});
    writeJson(cataloguePath, catalogue);

    const QString questionsPath = dataDir + QStringLiteral("/questions.json");
    Json questions = readJson(questionsPath);
    // Questions get the ids 9000 to 9039. The first 20 are Reading and the other 20 Listening, and
    // each names a different media file, so no download can stand in for another.
    for (int i = 0; i < kQuestions; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "bench/media-%02d.mp3", i);
        questions["questions"].push_back(Json{{"id", 9000 + i},
                                              {"quiz_set_id", kQuizSetId},
                                              {"question_type", i < kQuestions / 2 ? "Reading" : "Listening"},
                                              {"question", "Benchmark question " + std::to_string(i + 1)},
                                              {"question_file", file},
                                              {"choices", Json::array({{{"text", "a"}}, {{"text", "b"}}, {{"text", "c"}}, {{"text", "d"}}})},
                                              {"correct_answer", "A"}});
    }
    writeJson(questionsPath, questions);
}

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values; the list must not be empty, since at(0) would then be out of
// range.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // Built before anything else, so that it notes the machine's load before the benchmark adds
    // its own, and the command line before QCoreApplication can take arguments out of it.
    ReportTable table(argc, argv, {"figure", "value", "goal"});
    QTemporaryDir work;
    // The player caches media under the user's cache folder: keep this run's apart.
    qputenv("XDG_CACHE_HOME", work.filePath(QStringLiteral("cache")).toUtf8());
    QCoreApplication app(argc, argv);
    SandboxedStores stores;

    const QString dataDir = work.filePath(QStringLiteral("data"));
    prepareData(dataDir);

    QProcess backend;
    // Port 0 leaves the choice of a free port to the system; the backend's first output line then
    // tells which one it got.
    backend.start(QStringLiteral(OVIK_DEMO_BACKEND), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                                       dataDir, QStringLiteral("--quiet")});
    if (!backend.waitForStarted() || !backend.waitForReadyRead(10000))
        fail(QStringLiteral("the demo backend did not start"));
    const auto match = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"))
                           .match(QString::fromUtf8(backend.readLine()));
    // Must succeed before any URL is built: the page URLs and mediaArgs() below read AppUrl, and
    // so would go to the wrong place without this base.
    if (!match.hasMatch() || !AppUrl::setBaseForTesting(match.captured(1)))
        fail(QStringLiteral("unexpected start-up line"));

    QStringList pageUrls;
    // Rounds the page count up. A page size of 15, for example, would give (40 + 14) / 15 = 3
    // pages, the last one partly filled.
    for (int page = 1; page <= (kQuestions + UserQuizViewModel::kPageSize - 1) / UserQuizViewModel::kPageSize; ++page)
        pageUrls << QStringLiteral("%1/quiz-sets/%2/questions?page=%3&per_page=%4")
                        .arg(AppUrl::api())
                        .arg(kQuizSetId)
                        .arg(page)
                        .arg(UserQuizViewModel::kPageSize);
    const QString curlFolder = work.filePath(QStringLiteral("curl"));
    // Builds one curl command for all the media: -Z with --parallel-max keeps to the client's
    // batch size, and -f makes an HTTP error a failed transfer instead of a saved error page. Each
    // URL needs its own -o before it.
    const auto mediaArgs = [&](bool toDisk) {
        QStringList args{QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-Z"), QStringLiteral("--parallel-max"),
                         QString::number(UserQuizViewModel::kMediaBatchSize)};
        for (int i = 0; i < kQuestions; ++i)
            args << QStringLiteral("-o")
                 << (toDisk ? QStringLiteral("%1/media-%2.mp3").arg(curlFolder).arg(i, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("/dev/null"))
                 << QStringLiteral("%1/bench/media-%2.mp3").arg(AppUrl::resources()).arg(i, 2, 10, QLatin1Char('0'));
        return args;
    };

    QList<qint64> clientTimes;
    QList<qint64> stalls;
    QList<qint64> curlTimes;
    QList<qint64> curlDiskTimes;
    for (int round = 0; round < kRounds; ++round) {
        // Empties the folder that XDG_CACHE_HOME points to, so that each round downloads the media
        // again instead of finding the last round's files.
        QDir(work.filePath(QStringLiteral("cache"))).removeRecursively();
        {
            // The block ends the view model and the heartbeat before curl starts, so neither takes
            // part in curl's timing. The heartbeat comes second, which keeps the view model's
            // construction out of the measured time.
            UserQuizViewModel quiz;
            Heartbeat heartbeat;
            await(quiz.loadQuizSet(kQuizSetId));
            clientTimes << heartbeat.elapsed();
            // Counts the stretch since the last timer beat. If the last beat came at 100 ms and
            // the load ended at 130 ms without the loop turning, those 30 ms would otherwise be
            // lost.
            heartbeat.beatNow();
            stalls << heartbeat.longest();
            // A load that gave up early would look fast, so a round counts only when all the
            // questions and media arrived.
            if (quiz.questionCount() != kQuestions || quiz.downloadedMedia() != kQuestions)
                fail(QStringLiteral("the client loaded %1 questions and %2 media: %3")
                         .arg(quiz.questionCount())
                         .arg(quiz.downloadedMedia())
                         .arg(quiz.errorMessageText()));
        }

        // The same requests by curl, once writing the media to disk and once to /dev/null.
        for (const bool toDisk : {true, false}) {
            // Starts from an empty folder, so curl creates its files as the client does. This is
            // done before the clock starts.
            QDir(curlFolder).removeRecursively();
            QDir().mkpath(curlFolder);
            QElapsedTimer clock;
            clock.start();
            QProcess pages;
            // One curl process without -Z fetches the pages one after another. The arguments come
            // out as -s -f -o /dev/null page1 -o /dev/null page2 and so on, with an -o for each
            // URL.
            pages.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"),
                                                            QStringLiteral("/dev/null")}
                                                    + pageUrls.mid(0, 1)
                                                    + [&] {
                                                          QStringList rest;
                                                          for (const QString &url : pageUrls.mid(1))
                                                              rest << QStringLiteral("-o") << QStringLiteral("/dev/null") << url;
                                                          return rest;
                                                      }());
            // The media wait until the pages are done, and -1 sets no time limit. The measured
            // time thus includes starting two curl processes.
            pages.waitForFinished(-1);
            QProcess media;
            media.start(QStringLiteral("curl"), mediaArgs(toDisk));
            media.waitForFinished(-1);
            (toDisk ? curlDiskTimes : curlTimes) << clock.elapsed();
            if (pages.exitCode() != 0 || media.exitCode() != 0)
                fail(QStringLiteral("curl failed"));
            }
    }

    backend.terminate();
    backend.waitForFinished(5000);

    const qint64 client = median(clientTimes);
    const qint64 curl = median(curlTimes);
    const qint64 curlDisk = median(curlDiskTimes);
    // The divisor is at least 1, so a median of 0 ms cannot divide by zero. 1200 ms against 1000
    // ms gives "1.20".
    const auto ratio = [](qint64 a, qint64 b) { return QString::number(double(a) / double(std::max<qint64>(b, 1)), 'f', 2); };
    QTextStream out(stdout);
    out << "quiz of " << kQuestions << " questions and " << kQuestions << " media of 1 MB, " << kRounds
        << " rounds, concurrency " << UserQuizViewModel::kMediaBatchSize << "\n";
    out << "client (UserQuizViewModel::loadQuizSet) median: " << client << " ms\n";
    out << "curl, media into a folder, median:            " << curlDisk << " ms\n";
    out << "curl, media to /dev/null, median:             " << curl << " ms\n";
    out << "ratio client / curl into a folder: " << ratio(client, curlDisk) << "\n";
    out << "ratio client / curl to /dev/null:  " << ratio(client, curl) << "\n";
    // Qt::endl empties the text stream's own buffer before table.print() writes to the same stdout
    // through stdio; without it these lines could come out after the table.
    out << "longest event-loop stall during a load, median: " << median(stalls) << " ms (max "
        << *std::max_element(stalls.cbegin(), stalls.cend()) << " ms)" << Qt::endl;

    // The last cell is plain text for the reader: no code compares the ratio with the goal.
    table.addRow({"client / curl writing the 40 files into a folder",
                  ratio(client, curlDisk).toStdString() + "x (" + std::to_string(client) + " / " + std::to_string(curlDisk) + " ms)",
                  "1.15x"});
    table.addRow({"client / curl writing to `/dev/null`", ratio(client, curl).toStdString() + "x", ""});
    table.addRow({"longest event-loop stall during a load, median (worst)",
                  std::to_string(median(stalls)) + " ms (" + std::to_string(*std::max_element(stalls.cbegin(), stalls.cend())) + " ms)",
                  "16 ms"});
    table.print();
    return 0;
}
