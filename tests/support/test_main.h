#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

// An area's tests share one executable. Each test source ends with OVIK_TEST_MAIN(Class) or
// OVIK_TEST_GUILESS_MAIN(Class) where it would have QTEST_MAIN or QTEST_GUILESS_MAIN; the class
// is registered under its source file's base name, which is its CTest name, and the shared main
// runs the test named by its first argument.
namespace OvikTest {

using Runner = int (*)(int argc, char **argv);

// Registers runner under the base name of sourceFile: "tst_quiz_timer" for ".../tst_quiz_timer.cpp".
bool registerRunner(const char *sourceFile, Runner runner);

} // namespace OvikTest

// A source that runs its tests itself (several classes in one application object) registers
// its own runner.
#define OVIK_TEST_RUNNER(function)                                                                 \
    namespace {                                                                                    \
    [[maybe_unused]] const bool ovikTestRegistered_##function =                                    \
        ::OvikTest::registerRunner(__FILE__, function);                                            \
    }

// The body of QTEST_MAIN's main(), as a registered runner.
#define OVIK_TEST_MAIN_WITH_APP(Application, TestObject)                                           \
    namespace {                                                                                    \
    int ovikRunTest_##TestObject(int argc, char **argv)                                            \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        Application app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    }                                                                                              \
    OVIK_TEST_RUNNER(ovikRunTest_##TestObject)

// A QApplication, as the application makes (its notice form opens a widget dialog). The
// library brings in Qt Widgets' headers, where qApp is a QApplication: QtTest's inline
// event helpers call through it, so any other application object would be the wrong type.
#define OVIK_TEST_MAIN(TestObject) OVIK_TEST_MAIN_WITH_APP(QApplication, TestObject)
#define OVIK_TEST_GUILESS_MAIN(TestObject) OVIK_TEST_MAIN_WITH_APP(QCoreApplication, TestObject)
