#pragma once

#include <QList>
#include <QVariantList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include <QCoro/QCoroTask>

// The file cards of a page whose download is on its way: a card activated again meanwhile
// (a double click, Return pressed twice) does not fetch its file a second time.
class FileOpenGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page states")
    // The rows whose download runs, for the cards' `busy`.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool isOpening(int row) const { return m_rows.contains(row); }
    // Starts the row's download unless one for that row is still running.
    void open(int row, const std::function<QCoro::Task<>()> &download);

Q_SIGNALS:
    void rowsChanged();

private:
    QCoro::Task<> track(int row, QCoro::Task<> download);

    QList<int> m_rows;
};
