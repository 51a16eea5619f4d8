#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The layout numbers of a home screen for one window size.
struct ResponsiveDimensions
{
    Q_GADGET
    QML_VALUE_TYPE(responsiveDimensions)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal logoHeight MEMBER logoHeight)
    Q_PROPERTY(qreal logoWidth MEMBER logoWidth)
    Q_PROPERTY(qreal welcomeFontSize MEMBER welcomeFontSize)
    Q_PROPERTY(qreal iconSize MEMBER iconSize)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(qreal tileAspectRatio MEMBER tileAspectRatio)
    Q_PROPERTY(qreal gridSpacing READ gridSpacing)

public:
    qreal horizontalPadding = 0;
    qreal logoHeight = 0;
    qreal logoWidth = 0;
    qreal welcomeFontSize = 0;
    qreal iconSize = 0;
    int columns = 0;
    qreal tileAspectRatio = 1;

    // Between tiles, in both directions.
    [[nodiscard]] qreal gridSpacing() const { return columns == 2 ? 14 : 16; }
    bool operator==(const ResponsiveDimensions &) const = default;
};

// The width classes and layout numbers of the home screens, and the text rules they
// share (initials, tile labels, entrance timing).
class HomeLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class ScreenSize { Small, Medium, Large };
    Q_ENUM(ScreenSize)
    // The guest home keeps square tiles on medium windows.
    enum class Home { Learner, Guest };
    Q_ENUM(Home)

    using QObject::QObject;

    // Small below 600, large from 1024 (or when the width is not a number).
    Q_INVOKABLE [[nodiscard]] static ScreenSize screenSize(qreal width);
    Q_INVOKABLE [[nodiscard]] static ResponsiveDimensions dimensions(qreal width, qreal height,
                                                                     Home home = Home::Learner);

    // "U"-like fallback for a blank name; else the first letters of the first and last
    // words, upper-cased.
    Q_INVOKABLE [[nodiscard]] static QString initials(const QString &name, const QString &fallback);
    // A tile label as shown: its line break becomes a space.
    Q_INVOKABLE [[nodiscard]] static QString tileLabel(const QString &label);
    // The entrance of tile `index`: base + step × min(index, 8) milliseconds.
    Q_INVOKABLE [[nodiscard]] static int entranceDuration(int index, int stepMs);
};
