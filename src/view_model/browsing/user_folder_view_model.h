#pragma once

#include "data/json.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Registered application-wide for the learner folder pages; it holds two empty
// lists, offers no operation and never notifies.
class UserFolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")

public:
    using QObject::QObject;

    [[nodiscard]] const QList<Json> &files() const { return m_files; }
    [[nodiscard]] const QList<Json> &quizSets() const { return m_quizSets; }

private:
    QList<Json> m_files;
    QList<Json> m_quizSets;
};
