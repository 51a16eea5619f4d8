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
    // The floating banners: a failure's card and its progress bar, and the cards' shadow.
    Q_PROPERTY(QColor bannerFailure READ bannerFailure CONSTANT)
    Q_PROPERTY(QColor bannerFailureIndicator READ bannerFailureIndicator CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    // Line icons, unless a screen gives its own colour.
    Q_PROPERTY(QColor icon READ icon CONSTANT)
    // The shared input rows: an idle field's icons, and a field's message and border on error.
    Q_PROPERTY(QColor fieldIcon READ fieldIcon CONSTANT)
    Q_PROPERTY(QColor fieldError READ fieldError CONSTANT)
    // What deletes: the confirming button of a delete question.
    Q_PROPERTY(QColor danger READ danger CONSTANT)

public:
    static constexpr QRgb primary = 0xFF393A8F;

    using QObject::QObject;
    [[nodiscard]] static QColor primaryColor() { return QColor::fromRgba(primary); }
    [[nodiscard]] static QColor snackSuccess() { return QColor::fromRgb(0x2E7D32); }
    [[nodiscard]] static QColor snackFailure() { return QColor::fromRgb(0xE57373); }
    [[nodiscard]] static QColor bannerFailure() { return QColor::fromRgb(0xF44336); }
    [[nodiscard]] static QColor bannerFailureIndicator() { return QColor::fromRgb(0xFF5252); }
    [[nodiscard]] static QColor shadow() { return QColor::fromRgb(0x000000); }
    [[nodiscard]] static QColor icon() { return QColor::fromRgb(0x37474F); }
    [[nodiscard]] static QColor fieldIcon() { return QColor::fromRgb(0x78909C); }
    [[nodiscard]] static QColor fieldError() { return QColor::fromRgb(0xE53935); }
    [[nodiscard]] static QColor danger() { return QColor::fromRgb(0xEF4444); }
};
