#pragma once

#include "model/quiz/quiz_load_status.h"

#include <QTest>

// How QCOMPARE shows a quiz status. In this header, included by every test that compares one:
// the quiz tests share an executable, and each of them must see the same QTest::toString.
namespace QTest {
template<>
inline char *toString(const QuizLoadStatus &status)
{
    return qstrdup(quizLoadStatusText(status).toUtf8().constData());
}
} // namespace QTest
