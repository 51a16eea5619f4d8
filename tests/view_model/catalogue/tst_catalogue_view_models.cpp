#include "test_main.h"

#include <QGuiApplication>

// The three catalogue view models share one process: each class runs in turn.
int runUpdatedFolderViewModelTests(int argc, char **argv);
int runFolderFilesViewModelTests(int argc, char **argv);
int runFolderQuizSetsViewModelTests(int argc, char **argv);

namespace {

int runCatalogueViewModelTests(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int failures = 0;
    failures += runUpdatedFolderViewModelTests(argc, argv);
    failures += runFolderFilesViewModelTests(argc, argv);
    failures += runFolderQuizSetsViewModelTests(argc, argv);
    return failures;
}

} // namespace

OVIK_TEST_RUNNER(runCatalogueViewModelTests)
