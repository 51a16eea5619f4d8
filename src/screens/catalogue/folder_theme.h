#pragma once

#include <QColor>
#include <algorithm>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one look of the catalogue's cards, search fields, icon boxes, bottom sheets and
// input fields, shared by the folder, file and quiz-set screens and the content pages
// that show the same items. The QML decorations FolderCardDecoration,
// FolderSearchDecoration, FolderIconContainer, FolderSheet and FolderFieldDecoration draw
// these values.
class FolderTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    // cardDecoration: white, rounded, thin light border, soft shadow below.
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(qreal cardBorderWidth READ cardBorderWidth CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(qreal cardShadowBlur READ cardShadowBlur CONSTANT)
    Q_PROPERTY(qreal cardShadowOffset READ cardShadowOffset CONSTANT)
    // searchDecoration: white, rounded, thin light border, a fainter shadow.
    Q_PROPERTY(QColor searchColor READ searchColor CONSTANT)
    Q_PROPERTY(QColor searchBorder READ searchBorder CONSTANT)
    Q_PROPERTY(QColor searchShadow READ searchShadow CONSTANT)
    Q_PROPERTY(qreal searchShadowBlur READ searchShadowBlur CONSTANT)
    Q_PROPERTY(qreal searchShadowOffset READ searchShadowOffset CONSTANT)
    // iconContainerDecoration: pale blue, rounded, a slightly thicker pale blue border.
    Q_PROPERTY(QColor iconContainerColor READ iconContainerColor CONSTANT)
    Q_PROPERTY(QColor iconContainerBorder READ iconContainerBorder CONSTANT)
    Q_PROPERTY(qreal iconContainerBorderWidth READ iconContainerBorderWidth CONSTANT)
    // Bottom sheets: the drag handle, and the box behind the heading's icon (the accent
    // at 10 % opacity).
    Q_PROPERTY(QColor sheetHandle READ sheetHandle CONSTANT)
    Q_PROPERTY(QColor sheetIconColor READ sheetIconColor CONSTANT)
    // fieldDecoration: pale fill, rounded, thin light border.
    Q_PROPERTY(QColor fieldColor READ fieldColor CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(QColor fieldFocusBorder READ fieldFocusBorder CONSTANT)
    // A card's entrance: 250 ms plus 30 ms a position, positions beyond 10 counting as 10.
    Q_PROPERTY(int cardFadeBaseMs READ cardFadeBaseMs CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QColor accent() { return QColor::fromRgb(0x4F8EF7); }
    [[nodiscard]] static QColor pageBackground() { return QColor::fromRgb(0xF4F6FB); }
    [[nodiscard]] static QColor textPrimary() { return QColor::fromRgb(0x1C2340); }
    [[nodiscard]] static QColor textSecondary() { return QColor::fromRgb(0x6B7280); }
    [[nodiscard]] static QColor danger() { return QColor::fromRgb(0xEF4444); }
    [[nodiscard]] static QColor success() { return QColor::fromRgb(0x10B981); }
    [[nodiscard]] static QColor warning() { return QColor::fromRgb(0xF59E0B); }

    [[nodiscard]] static QColor cardColor() { return Qt::white; }
    [[nodiscard]] static QColor cardBorder() { return QColor::fromRgb(0xE8ECF4); }
    [[nodiscard]] static qreal cardBorderWidth() { return 1; }
    [[nodiscard]] static QColor cardShadow() { return withAlpha(0x1C2340, 0.08); }
    [[nodiscard]] static qreal cardShadowBlur() { return 10; }
    [[nodiscard]] static qreal cardShadowOffset() { return 4; }

    [[nodiscard]] static QColor searchColor() { return Qt::white; }
    [[nodiscard]] static QColor searchBorder() { return QColor::fromRgb(0xE8ECF4); }
    [[nodiscard]] static QColor searchShadow() { return withAlpha(0x1C2340, 0.04); }
    [[nodiscard]] static qreal searchShadowBlur() { return 6; }
    [[nodiscard]] static qreal searchShadowOffset() { return 2; }

    [[nodiscard]] static QColor iconContainerColor() { return QColor::fromRgb(0xEEF4FF); }
    [[nodiscard]] static QColor iconContainerBorder() { return QColor::fromRgb(0xD4E2FD); }
    [[nodiscard]] static qreal iconContainerBorderWidth() { return 1.5; }

    [[nodiscard]] static QColor sheetHandle() { return QColor::fromRgb(0xD1D5DB); }
    [[nodiscard]] static QColor sheetIconColor() { return withAlpha(0x4F8EF7, 0.10); }

    [[nodiscard]] static QColor fieldColor() { return QColor::fromRgb(0xF7F9FC); }
    [[nodiscard]] static QColor fieldBorder() { return QColor::fromRgb(0xE3E8F0); }
    [[nodiscard]] static QColor fieldFocusBorder() { return accent(); }

    [[nodiscard]] static int cardFadeBaseMs() { return 250; }
    // The entrance duration of the card at a position of a list.
    Q_INVOKABLE [[nodiscard]] static int cardFadeMs(int index) { return 250 + 30 * std::clamp(index, 0, 10); }

private:
    [[nodiscard]] static QColor withAlpha(QRgb rgb, qreal alpha)
    {
        QColor color = QColor::fromRgb(rgb);
        color.setAlphaF(float(alpha));
        return color;
    }
};
