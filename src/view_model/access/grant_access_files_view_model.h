#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The earlier grant view model: one text field's content. Registered application-wide,
// read by no screen.
class GrantAccessFilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (m_text != text) {
            m_text = text;
            Q_EMIT textChanged();
        }
    }

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};
