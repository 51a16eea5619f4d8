#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// An older catalogue view model: registered application-wide, with no state and no
// operations; the catalogue screens use the newer view models.
class QuizSetsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")

public:
    using QObject::QObject;
};
