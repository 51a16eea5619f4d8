// Downloads one large body from a fast local server into the downloads folder, as a screen's
// download does, and prints how far the process's resident memory rose meanwhile: the reading
// stops while the disk writer is behind, so memory stays flat whatever the size. A benchmark,
// not a test: it asserts nothing; the table says whether growth stayed under the bound.
//
//   bench_download_memory [--mb N] [--folder <where to save>]

#include "data/storage/file_downloads.h"
#include "test_support.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <httplib.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

// Runs an HTTP server on a second thread of this process and downloads from it through
// FileDownloads on the main thread, so the measured memory covers both ends of the transfer. A
// timer samples the resident size while the main thread waits for the result, and the highest
// sample less the one taken just before the download is the growth. The outcome is printed as a
// one-row Markdown table under a few lines about the machine.
constexpr qint64 kMiB = 1024 * 1024;
// Growth allowed for a download of any size.
constexpr qint64 kBoundMiB = 64;

// VmRSS of this process, in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so the content is read in one go instead of looping
    // until atEnd().
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   51200 kB" loses its six-character label, is trimmed to "51200 kB", and its
        // first field gives 51200 * 1024 = 52428800 bytes.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

QString machine()
{
    QFile cpu(QStringLiteral("/proc/cpuinfo"));
    QString model;
    if (cpu.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpu.readAll().split('\n')) {
            // The entry repeats for each core, so the first is enough; where the kernel prints
            // none, the model stays empty.
            if (line.startsWith("model name")) {
                model = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    return QStringLiteral("%1, %2 cores, %3").arg(model).arg(QThread::idealThreadCount()).arg(QSysInfo::prettyProductName());
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("mb"), QStringLiteral("Body size in MiB (2048)."),
                                        QStringLiteral("N"), QStringLiteral("2048"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Where to save (a new temporary folder)."),
                                          QStringLiteral("path"));
    parser.addOptions({sizeOption, folderOption});
    parser.process(app);
    // 64-bit arithmetic matters here: the default 2048 * 1048576 is 2147483648, one more than a
    // 32-bit int holds.
    const qint64 bodyBytes = parser.value(sizeOption).toLongLong() * kMiB;

    // The server writes as fast as the socket takes it, from one buffer it reuses.
    httplib::Server server;
    const std::string block(std::size_t(kMiB), 'x');
    server.Get("/api/files/1/download", [&](const httplib::Request &, httplib::Response &response) {
        response.set_content_provider(std::size_t(bodyBytes), "application/octet-stream",
                                      [&](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                          // The provider is called again with a growing offset
                                          // until the whole body is sent, so each call hands over
                                          // one block at most and the last only what is left.
                                          const std::size_t left = std::size_t(bodyBytes) - offset;
                                          sink.write(block.data(), std::min({length, left, block.size()}));
                                          return true;
                                      });
    });
    // Binding before the thread starts makes the port known for the URL below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    // The XXXXXX becomes a unique suffix, and the folder is deleted when scratch goes out of
    // scope.
    QTemporaryDir scratch(parser.isSet(folderOption) ? parser.value(folderOption) + QStringLiteral("/bench-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    FileDownloads::setRootForTesting(scratch.filePath(QStringLiteral("downloads")));

    // Taken after the server and its block exist, so their setup does not count as growth.
    const qint64 before = residentBytes();
    qint64 peak = before;
    QTimer sampler;
    // Ticks arrive only while this thread's event loop runs, which await() must keep going; peak
    // is touched on this thread alone and needs no lock.
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
    sampler.start(20);

    DownloadOptions options;
    options.withSession = false;
    QElapsedTimer clock;
    clock.start();
    const DownloadResult result = await(FileDownloads::download(
        QUrl(QStringLiteral("http://127.0.0.1:%1/api/files/1/download").arg(port)), QStringLiteral("big.bin"), options));
    const qint64 elapsed = clock.elapsed();
    sampler.stop();
    // Catches a rise since the last tick, or a download shorter than the 20 ms interval.
    peak = std::max(peak, residentBytes());
    const qint64 saved = result.saved() ? QFileInfo(result.path).size() : 0;
    if (result.saved())
        QFile::remove(result.path);
    // listen_after_bind() returns only once the server is stopped, so stopping has to come before
    // the join.
    server.stop();
    serving.join();

    const qint64 growth = peak - before;
    QTextStream out(stdout);
    out << "Download memory: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n";
    out << "Machine: " << machine() << "\n";
    out << "Load average at the end: " << load() << "\n\n";
    out << "| body | saved | time | throughput | RSS before | RSS peak | growth | bound |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    // Elapsed time counts as at least 1 ms to avoid dividing by zero; 2048 MiB in 4000 ms prints
    // 512 MiB/s. Growth of exactly 64 MiB already reads as OVER.
    out << "| " << bodyBytes / kMiB << " MiB | " << (result.saved() ? QStringLiteral("%1 MiB").arg(saved / kMiB) : result.error)
        << " | " << QString::number(double(elapsed) / 1000.0, 'f', 1) << " s | "
        << QString::number(double(bodyBytes) / kMiB / (double(std::max<qint64>(elapsed, 1)) / 1000.0), 'f', 0)
        << " MiB/s | " << before / kMiB << " MiB | " << peak / kMiB << " MiB | "
        << QString::number(double(growth) / kMiB, 'f', 1) << " MiB | "
        << (growth < kBoundMiB * kMiB ? QStringLiteral("under %1 MiB").arg(kBoundMiB)
                                      : QStringLiteral("OVER %1 MiB").arg(kBoundMiB))
        << " |\n";
    // The exit code reflects only whether the file was saved, not the growth.
    return result.saved() ? 0 : 1;
}
