/*
 * Compiles a small QML item that creates the quiz's state objects, binds them to one another and
 * copies values from them into properties of its own root. The test then reads those root
 * properties from C++. A type, property or function that QML cannot reach shows up as a failed
 * creation or a wrong value. No quiz is loaded, so the values are those of objects at rest.
 */
#include "my_app.h"
#include "screens/quiz/screen_orientation.h"
#include "test_main.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QTest>

using namespace Qt::StringLiterals;

// The quiz player's types as its screens will use them from QML.
class TestQuizQmlTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statesBindFromQml();
};

void TestQuizQmlTypes::statesBindFromQml()
{
    // Configuration comes before the engine is made, and the engine is set up before setData(),
    // which needs the Ovik import to resolve.
    MyApp::configure();
    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    QQmlComponent component(&engine);
    // One load state supplies the session and view model to the others, so the bindings between
    // the types are tested along with the values.
    component.setData(R"(
        import QtQuick
        import Ovik
        Item {
            property UserQuizLoadPageState load: UserQuizLoadPageState { quizSetId: 4 }
            property QuizOverviewState overview: QuizOverviewState { session: load.session; quizSetId: 4 }
            property QuizQuestionPageState question: QuizQuestionPageState {
                viewModel: load.viewModel; quizSetName: "Mock 1"
            }
            property QuizResultsState results: QuizResultsState { session: load.session; elapsedSeconds: 605 }
            readonly property string status: load.viewModel.status
            readonly property string heading: load.heading
            readonly property string startLabel: overview.startLabel
            readonly property string time: overview.timer.formatted
            readonly property int columns: overview.gridColumns(45)
            readonly property string title: question.title
            readonly property bool canLeave: question.canLeave
            readonly property string used: results.timeText
            readonly property string duration: QuizMediaRules.formatDuration(75)
            readonly property string url: load.viewModel.buildMediaUrl("q/1.png")
        })",
                      QUrl(u"qrc:/quiz_types_test.qml"_s));
    // create() passes ownership to the caller and returns null on failure, in which case
    // errorString() says what did not compile or bind.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("status").toString(), u"idle"_s);
    QCOMPARE(root->property("heading").toString(), u"Downloading Media"_s);
    QCOMPARE(root->property("startLabel").toString(), u"Start Quiz"_s);
    // The full 50 minutes, since the countdown has not started.
    QCOMPARE(root->property("time").toString(), u"50:00"_s);
    QCOMPARE(root->property("columns").toInt(), 8);
    QCOMPARE(root->property("title").toString(), u"Q1 - Mock 1"_s);
    QVERIFY(root->property("canLeave").toBool());
    // 605 seconds are 10 minutes and 5 seconds, with the seconds padded to two digits.
    QCOMPARE(root->property("used").toString(), u"10:05"_s);
    QCOMPARE(root->property("duration").toString(), u"1:15"_s);
    // Only the end is compared, so the test does not depend on the configured host.
    QVERIFY(root->property("url").toString().endsWith(u"/api/res/q/1.png"_s));
}

OVIK_TEST_MAIN(TestQuizQmlTypes)
#include "tst_quiz_qml_types.moc"
