#include "test_main.h"

#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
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
    int count = int(args.size());
    args.push_back(nullptr);
    return found->second(count, args.data());
}
