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

public:
    static constexpr QRgb primary = 0xFF393A8F;

    using QObject::QObject;
    [[nodiscard]] static QColor primaryColor() { return QColor::fromRgba(primary); }
};
