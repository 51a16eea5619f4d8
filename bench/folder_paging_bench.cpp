// Pages through 1,000 folders in the administrator's folder list as a user scrolling
// down would: the folder management screen in a real window, its view model asking a
// local server for 7 folders a page. Prints the frame times while scrolling and the memory
// that each loaded folder and each card on view costs. A benchmark, not a test: it
// asserts nothing about speed.

#include "endpoints/app_url.h"
#include "my_app.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <httplib.h>

#include <algorithm>
#include <thread>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace {

constexpr int kFolders = 1000;
constexpr int kPageSize = 7;

[[noreturn]] void fail(const QString &why)
{
    QTextStream(stderr) << "bench: " << why << Qt::endl;
    std::exit(1);
}

// Resident memory of this process in kilobytes.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The folder list of the backend, newest first, with its paging block.
void serveFolders(httplib::Server &server)
{
    server.Get("/api/folders", [](const httplib::Request &req, httplib::Response &res) {
        const int page = req.has_param("page") ? std::max(1, std::stoi(req.get_param_value("page"))) : 1;
        const int lastPage = (kFolders + kPageSize - 1) / kPageSize;
        std::string items;
        for (int i = (page - 1) * kPageSize; i < std::min(kFolders, page * kPageSize); ++i) {
            if (!items.empty())
                items += ',';
            items += R"({"id":)" + std::to_string(kFolders - i) + R"(,"name":"Folder )" + std::to_string(kFolders - i)
                + R"(","icon_path":null,"file_count":)" + std::to_string(i % 40) + "}";
        }
        res.set_content(R"({"success":true,"data":{"folders":[)" + items + R"(],"pagination":{"total":)"
                            + std::to_string(kFolders) + R"(,"current_page":)" + std::to_string(page)
                            + R"(,"last_page":)" + std::to_string(lastPage) + "}}}",
                        "application/json");
    });
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    MyApp::configure();
    QGuiApplication app(argc, argv);

    httplib::Server server;
    serveFolders(server);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    if (!AppUrl::setBaseForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port)))
        fail(QStringLiteral("the local origin was refused"));

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import Ovik
        ApplicationWindow {
            width: 480; height: 800; visible: true
            StackView {
                objectName: "stack"
                anchors.fill: parent
                Component.onCompleted: push("qrc:/qt/qml/Ovik/screens/catalogue/FolderManagementScreen.qml",
                                            { viewModel: Qt.createQmlObject("import Ovik; UpdatedFolderViewModel {}", this) })
            }
        })");
    if (engine.rootObjects().isEmpty())
        fail(QStringLiteral("the window did not load"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QQuickItem *list = nullptr;
    // Each wait's outcome is read from the list afterwards.
    static_cast<void>(QTest::qWaitFor([&] { return (list = window->findChild<QQuickItem *>(QStringLiteral("folderList"))) != nullptr; }));
    if (!list)
        fail(QStringLiteral("no folder list"));
    static_cast<void>(QTest::qWaitFor([&] { return list->property("count").toInt() > 0; }, 5000));

    const qint64 startKb = residentKb();
    const int startCount = list->property("count").toInt();

    // Scroll 40 pixels a frame, as a steady flick would, until the last folder is loaded.
    std::vector<double> frameMs;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            frameMs.push_back(double(now - last) / 1e6);
        last = now;
        list->setProperty("contentY", list->property("contentY").toReal() + 40);
        window->update();
    });
    QElapsedTimer total;
    total.start();
    window->update();
    static_cast<void>(QTest::qWaitFor([&] { return list->property("count").toInt() >= kFolders; }, 300000));
    const int loaded = list->property("count").toInt();
    const qint64 seconds = total.elapsed() / 1000;
    QObject::disconnect(window, &QQuickWindow::frameSwapped, window, nullptr);
    QTest::qWait(200);
    const qint64 endKb = residentKb();

    // Cards are items of the list's content, not its QObject children.
    int cards = 0;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *card : content ? content->childItems() : QList<QQuickItem *>()) {
        if (card->objectName() == QLatin1String("folderCard"))
            cards += card->isVisible();
    }

    QTextStream out(stdout);
    out << "folders loaded: " << loaded << " of " << kFolders << " in " << seconds << " s, " << frameMs.size()
        << " frames\n";
    out << "frame time ms: median " << percentile(frameMs, 0.5) << ", p95 " << percentile(frameMs, 0.95) << ", p99 "
        << percentile(frameMs, 0.99) << ", max " << percentile(frameMs, 1.0) << "\n";
    out << "memory: " << startKb << " kB with " << startCount << " folders, " << endKb << " kB with " << loaded
        << " (" << double(endKb - startKb) / std::max(1, loaded - startCount) << " kB per loaded folder); " << cards
        << " cards instantiated at the end (delegates are reused, so the growth is the loaded records, not cards)\n";

    server.stop();
    serving.join();
    return loaded >= kFolders ? 0 : 1;
}
