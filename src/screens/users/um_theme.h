#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// The decorations of the user administration screens: input fields, avatars, role badges,
// user cards, the search field and the bottom sheets. The sign-in fields and the home
// screens' avatars use the field and avatar values too, so a change here shows there.
class UMTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Palette.
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor darkText READ darkText CONSTANT)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)
    Q_PROPERTY(QColor borderGrey READ borderGrey CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)

    // Input fields: the enabled fill, and border grey at half opacity when disabled.
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(QColor fieldFill READ fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldFillDisabled READ fieldFillDisabled CONSTANT)
    Q_PROPERTY(QColor fieldPlaceholder READ fieldPlaceholder CONSTANT)

    // Avatars: a tinted circle with a ring; the picture, when there is one, covers it.
    Q_PROPERTY(QColor avatarFill READ avatarFill CONSTANT)
    Q_PROPERTY(QColor avatarRing READ avatarRing CONSTANT)
    Q_PROPERTY(QColor avatarAccent READ avatarAccent CONSTANT)
    Q_PROPERTY(int avatarRingWidth READ avatarRingWidth CONSTANT)

    // Role badges.
    Q_PROPERTY(int roleBadgeRadius READ roleBadgeRadius CONSTANT)
    Q_PROPERTY(QColor adminBadgeFill READ adminBadgeFill CONSTANT)
    Q_PROPERTY(QColor adminBadgeText READ adminBadgeText CONSTANT)
    Q_PROPERTY(QColor userBadgeFill READ userBadgeFill CONSTANT)
    Q_PROPERTY(QColor userBadgeText READ userBadgeText CONSTANT)

    // Cards and the search field: white, rounded, a thin border and a soft shadow.
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(int cardShadowOffsetY READ cardShadowOffsetY CONSTANT)
    Q_PROPERTY(int cardShadowBlur READ cardShadowBlur CONSTANT)
    Q_PROPERTY(int searchRadius READ searchRadius CONSTANT)
    Q_PROPERTY(QColor searchShadow READ searchShadow CONSTANT)
    Q_PROPERTY(int searchShadowOffsetY READ searchShadowOffsetY CONSTANT)
    Q_PROPERTY(int searchShadowBlur READ searchShadowBlur CONSTANT)

    // Bottom sheets: a white panel with rounded top corners, the tinted box of the heading's
    // icon and the camera badge of a photo that can be changed.
    Q_PROPERTY(int sheetRadius READ sheetRadius CONSTANT)
    Q_PROPERTY(QColor sheetHandle READ sheetHandle CONSTANT)
    Q_PROPERTY(QColor sheetIconFill READ sheetIconFill CONSTANT)
    Q_PROPERTY(int sheetIconRadius READ sheetIconRadius CONSTANT)
    Q_PROPERTY(QColor cameraBadgeFill READ cameraBadgeFill CONSTANT)

    // The password rules, on a pale panel: a met rule in green, an unmet one in grey.
    Q_PROPERTY(QColor rulesFill READ rulesFill CONSTANT)
    Q_PROPERTY(QColor ruleMetIcon READ ruleMetIcon CONSTANT)
    Q_PROPERTY(QColor ruleMetText READ ruleMetText CONSTANT)
    Q_PROPERTY(QColor ruleUnmetIcon READ ruleUnmetIcon CONSTANT)
    Q_PROPERTY(QColor ruleUnmetText READ ruleUnmetText CONSTANT)

    // The access-type editor: an option not chosen, and the legend panel.
    Q_PROPERTY(QColor optionFill READ optionFill CONSTANT)
    Q_PROPERTY(QColor legendFill READ legendFill CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QColor accent() { return QColor::fromRgb(0x4F8EF7); }
    [[nodiscard]] static QColor darkText() { return QColor::fromRgb(0x1A1A2E); }
    [[nodiscard]] static QColor mutedText() { return QColor::fromRgb(0x6B7A99); }
    [[nodiscard]] static QColor borderGrey() { return QColor::fromRgb(0xE3E8F0); }
    [[nodiscard]] static QColor danger() { return QColor::fromRgb(0xEF4444); }
    [[nodiscard]] static QColor success() { return QColor::fromRgb(0x22C55E); }
    [[nodiscard]] static QColor pageBackground() { return QColor::fromRgb(0xF4F6FB); }

    [[nodiscard]] static int fieldRadius() { return 12; }
    [[nodiscard]] static QColor fieldBorder() { return borderGrey(); }
    [[nodiscard]] static QColor fieldFill() { return QColor::fromRgb(0xF5F7FF); }
    [[nodiscard]] static QColor fieldFillDisabled() { return withAlpha(borderGrey(), 0.5); }
    [[nodiscard]] static QColor fieldPlaceholder() { return QColor::fromRgb(0xA0A8BC); }
    // The fill of a field box, greyed when the field takes no input.
    Q_INVOKABLE [[nodiscard]] static QColor fieldColor(bool enabled = true)
    {
        return enabled ? fieldFill() : fieldFillDisabled();
    }

    [[nodiscard]] static QColor avatarAccent() { return accent(); }
    [[nodiscard]] static QColor avatarFill() { return withAlpha(accent(), 0.12); }
    [[nodiscard]] static QColor avatarRing() { return withAlpha(accent(), 0.30); }
    [[nodiscard]] static int avatarRingWidth() { return 2; }

    [[nodiscard]] static QColor optionFill() { return QColor::fromRgb(0xF7F8FB); }
    [[nodiscard]] static QColor legendFill() { return QColor::fromRgb(0xEEF4FF); }

    [[nodiscard]] static int roleBadgeRadius() { return 6; }
    [[nodiscard]] static QColor adminBadgeFill() { return QColor::fromRgb(0xFFEDD5); }
    [[nodiscard]] static QColor adminBadgeText() { return QColor::fromRgb(0xB45309); }
    [[nodiscard]] static QColor userBadgeFill() { return QColor::fromRgb(0xDCFCE7); }
    [[nodiscard]] static QColor userBadgeText() { return QColor::fromRgb(0x166534); }
    // Amber for an administrator, green for everyone else (a missing role included).
    Q_INVOKABLE [[nodiscard]] static QColor roleBadgeColor(bool isAdmin)
    {
        return isAdmin ? adminBadgeFill() : userBadgeFill();
    }
    Q_INVOKABLE [[nodiscard]] static QColor roleBadgeTextColor(bool isAdmin)
    {
        return isAdmin ? adminBadgeText() : userBadgeText();
    }

    [[nodiscard]] static int cardRadius() { return 16; }
    [[nodiscard]] static QColor cardShadow() { return withAlpha(darkText(), 0.05); }
    [[nodiscard]] static int cardShadowOffsetY() { return 3; }
    [[nodiscard]] static int cardShadowBlur() { return 10; }
    [[nodiscard]] static int searchRadius() { return 14; }
    [[nodiscard]] static QColor searchShadow() { return withAlpha(darkText(), 0.04); }
    [[nodiscard]] static int searchShadowOffsetY() { return 2; }
    [[nodiscard]] static int searchShadowBlur() { return 8; }

    [[nodiscard]] static int sheetRadius() { return 24; }
    [[nodiscard]] static QColor sheetHandle() { return QColor::fromRgb(0xD5D9E2); }
    [[nodiscard]] static QColor sheetIconFill() { return withAlpha(accent(), 0.10); }
    [[nodiscard]] static int sheetIconRadius() { return 10; }
    [[nodiscard]] static QColor cameraBadgeFill() { return accent(); }

    [[nodiscard]] static QColor rulesFill() { return QColor::fromRgb(0xF7F9FD); }
    [[nodiscard]] static QColor ruleMetIcon() { return success(); }
    [[nodiscard]] static QColor ruleMetText() { return QColor::fromRgb(0x166534); }
    [[nodiscard]] static QColor ruleUnmetIcon() { return borderGrey(); }
    [[nodiscard]] static QColor ruleUnmetText() { return mutedText(); }

    // The fade-in time of the card at a list position: later cards wait a little longer,
    // up to the position `cap`, so a long list never waits long.
    Q_INVOKABLE [[nodiscard]] static int entranceMs(int baseMs, int stepMs, int index, int cap)
    {
        return baseMs + stepMs * std::clamp(index, 0, cap);
    }
    // The user cards: 250 ms for the first, 550 ms from the eleventh on.
    Q_INVOKABLE [[nodiscard]] static int userCardEntranceMs(int index) { return entranceMs(250, 30, index, 10); }

    // A colour at an opacity (0 to 1), for the tints the screens draw.
    Q_INVOKABLE [[nodiscard]] static QColor withAlpha(const QColor &color, qreal alpha)
    {
        QColor tinted = color;
        tinted.setAlphaF(float(alpha));
        return tinted;
    }
};
