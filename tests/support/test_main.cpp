#include "test_main.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The application's QML module, for every test that loads QML, imported once for the whole
// executable: an area's test sources are compiled as one, where a second import would not build.
Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace {

// Filled by the registrations' static initialisers, before main.
std::map<std::string, OvikTest::Runner> &runners()
{
    static std::map<std::string, OvikTest::Runner> registered;
    return registered;
}

// Qt's test mode puts the standard locations under $HOME/.qttest, named after the application
// only: every test process (of this tree, of another checkout, of a parallel run) would share
// one cache folder, and a test that empties its quiz media there would empty them under all
// the others. Each process gets a home of its own; the XDG folders stay where they were, so the
// font and shader caches and what the session's services keep are found as before.
void useHomeOfOwn(const QTemporaryDir &home)
{
    const QByteArray real = qgetenv("HOME");
    if (!home.isValid() || real.isEmpty())
        return;
    const std::pair<const char *, const char *> kept[] = {
        {"XDG_CACHE_HOME", "/.cache"}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"}};
    for (const auto &[variable, underHome] : kept) {
        if (qEnvironmentVariableIsEmpty(variable))
            qputenv(variable, real + underHome);
    }
    qputenv("HOME", QFile::encodeName(home.path()));
}

} // namespace

bool OvikTest::registerRunner(const char *sourceFile, Runner runner)
{
    std::string name(sourceFile);
    name.erase(0, name.find_last_of("/\\") + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    if (!runners().emplace(name, runner).second) {
        std::fprintf(stderr, "Two tests named %s in one executable\n", name.c_str());
        std::abort();
    }
    return true;
}

// Usage: tst_area_<area> <test> [QtTest options]
int main(int argc, char **argv)
{
    const auto found = argc > 1 ? runners().find(argv[1]) : runners().end();
    if (found == runners().end()) {
        if (argc > 1)
            std::fprintf(stderr, "No test named %s here.\n", argv[1]);
        std::printf("Usage: %s <test> [QtTest options]\nTests:\n", argv[0]);
        for (const auto &entry : runners())
            std::printf("%s\n", entry.first.c_str());
        return 2;
    }

    // argv[0] names the test, as when it was an executable of its own: Qt takes the default
    // application name from it.
    std::string self(argv[0]);
    self.erase(self.find_last_of('/') + 1);
    self += found->first;
    std::vector<char *> args{self.data()};
    args.insert(args.end(), argv + 2, argv + argc);
    // Inside the real home, not the temporary folder: tests check the cache is not kept there.
    const QString realHome = QFile::decodeName(qgetenv("HOME"));
    QDir().mkpath(realHome + QStringLiteral("/.qttest"));
    const QTemporaryDir home(realHome + QStringLiteral("/.qttest/home-XXXXXX"));
    useHomeOfOwn(home);
    int count = int(args.size());
    args.push_back(nullptr);
    return found->second(count, args.data());
}
