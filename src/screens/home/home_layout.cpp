/*
 * Computes the sizes, column counts, initials, labels and animation times of the home screens from
 * its arguments alone, keeping no state.
 */
#include "screens/home/home_layout.h"

#include <cmath>

HomeLayout::ScreenSize HomeLayout::screenSize(qreal width)
{
    // Must come first: comparisons with NaN are false, so it would otherwise end up as Medium.
    if (std::isnan(width))
        return ScreenSize::Large;
    if (width < 600)
        return ScreenSize::Small;
    if (width >= 1024)
        return ScreenSize::Large;
    return ScreenSize::Medium;
}

ResponsiveDimensions HomeLayout::dimensions(qreal w, qreal h, Home home)
{
    ResponsiveDimensions d;
    switch (screenSize(w)) {
    case ScreenSize::Small:
        // A 400 by 800 window gets padding 16, a logo 240 wide and 120 high, font 18 and icons of
        // 32.
        d = {0.04 * w, 0.15 * h, 0.6 * w, 0.045 * w, 0.08 * w, 2, 1.1};
        break;
    case ScreenSize::Medium:
        d = {0.03 * w, 0.18 * h, 0.4 * w, 0.035 * w, 0.06 * w, 3, home == Home::Guest ? 1.0 : 0.8};
        break;
    case ScreenSize::Large:
        d = {24, 200, 300, 24, 32, 4, 1.0};
        break;
    }
    return d;
}

QString HomeLayout::initials(const QString &name, const QString &fallback)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    // Split at each single space, as typed: "Ann  Lee" has an empty middle part.
    const QStringList parts = trimmed.split(QLatin1Char(' '));
    // After trimming, the first and last parts cannot be empty, so "Ann  Lee" still gives "AL".
    QString letters = parts.first().left(1);
    if (parts.size() > 1)
        letters += parts.last().left(1);
    return letters.toUpper();
}

QString HomeLayout::tileLabel(const QString &label)
{
    return QString(label).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int HomeLayout::entranceDuration(int index, int stepMs)
{
    // With a step of 40, index 3 takes 400 ms, and index 8 or higher takes 600.
    return 280 + stepMs * std::min(std::max(index, 0), 8);
}
