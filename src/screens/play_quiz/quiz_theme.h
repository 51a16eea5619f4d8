/*
 * Offers QML one fixed set of colours and sizes through a singleton. Each property reads a static
 * getter, so C++ code can use the same values without an instance. The properties are constant and
 * have no change signal, so a value that varied at run time would not reach the bindings that use
 * it.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours and sizes of the quiz player's screens.
class QuizTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor tileAnswered READ tileAnswered CONSTANT)
    Q_PROPERTY(QColor tileAttended READ tileAttended CONSTANT)
    Q_PROPERTY(QColor tileNotVisited READ tileNotVisited CONSTANT)
    Q_PROPERTY(QColor submit READ submit CONSTANT)
    Q_PROPERTY(QColor drawing READ drawing CONSTANT)
    Q_PROPERTY(int badgeSize READ badgeSize CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)

public:
    using QObject::QObject;

    // fromRgb() takes no alpha and gives an opaque colour; 0x00796B is a dark teal, and the soft
    // accent below is a pale shade of it.
    [[nodiscard]] static QColor accent() { return QColor::fromRgb(0x00796B); }
    [[nodiscard]] static QColor accentSoft() { return QColor::fromRgb(0xB2DFDB); }
    [[nodiscard]] static QColor error() { return QColor::fromRgb(0xD32F2F); }
    [[nodiscard]] static QColor textMuted() { return QColor::fromRgb(0x757575); }
    // The three tile states are told apart by colour: green, blue and grey.
    [[nodiscard]] static QColor tileAnswered() { return QColor::fromRgb(0x43A047); }
    [[nodiscard]] static QColor tileAttended() { return QColor::fromRgb(0x1E88E5); }
    [[nodiscard]] static QColor tileNotVisited() { return QColor::fromRgb(0x9E9E9E); }
    [[nodiscard]] static QColor submit() { return QColor::fromRgb(0xFB8C00); }
    [[nodiscard]] static QColor drawing() { return QColor::fromRgb(0xF44336); }
    [[nodiscard]] static int badgeSize() { return 96; }
    [[nodiscard]] static int spacing() { return 12; }
};
