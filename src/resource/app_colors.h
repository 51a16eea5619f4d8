#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's colours.
class AppColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primaryColor CONSTANT)
    // The shared snack bar: green for a success, light red otherwise.
    Q_PROPERTY(QColor snackSuccess READ snackSuccess CONSTANT)
    Q_PROPERTY(QColor snackFailure READ snackFailure CONSTANT)

public:
    static constexpr QRgb primary = 0xFF393A8F;

    using QObject::QObject;
    [[nodiscard]] static QColor primaryColor() { return QColor::fromRgba(primary); }
    [[nodiscard]] static QColor snackSuccess() { return QColor::fromRgb(0x2E7D32); }
    [[nodiscard]] static QColor snackFailure() { return QColor::fromRgb(0xE57373); }
};
