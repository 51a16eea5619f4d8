pragma Singleton
import QtQuick

// The decorations of the user administration screens: input fields, avatars, role badges,
// user cards, the search field and the bottom sheets. The sign-in fields and the home
// screens' avatars use the field and avatar values too, so a change here shows there.
// Radii come from Metrics.
QtObject {
    // Palette.
    readonly property color accent: "#4F8EF7"
    readonly property color darkText: "#1A1A2E"
    readonly property color mutedText: "#6B7A99"
    readonly property color borderGrey: "#E3E8F0"
    readonly property color danger: "#EF4444"
    readonly property color success: "#22C55E"
    readonly property color pageBackground: "#F4F6FB"

    // Input fields: the enabled fill, and border grey at half opacity when disabled.
    readonly property color fieldBorder: borderGrey
    readonly property color fieldFill: "#F5F7FF"
    readonly property color fieldFillDisabled: Qt.alpha(borderGrey, 0.5)
    readonly property color fieldPlaceholder: "#A0A8BC"

    // Avatars: a tinted circle with a ring; the picture, when there is one, covers it.
    readonly property color avatarFill: Qt.alpha(accent, 0.12)
    readonly property color avatarRing: Qt.alpha(accent, 0.30)
    readonly property color avatarAccent: accent
    readonly property int avatarRingWidth: 2

    // Role badges: amber for an administrator, green for everyone else (a missing role
    // included).
    readonly property color adminBadgeFill: "#FFEDD5"
    readonly property color adminBadgeText: "#B45309"
    readonly property color userBadgeFill: "#DCFCE7"
    readonly property color userBadgeText: "#166534"
    function roleBadgeColor(isAdmin: bool): color {
        return isAdmin ? adminBadgeFill : userBadgeFill
    }
    function roleBadgeTextColor(isAdmin: bool): color {
        return isAdmin ? adminBadgeText : userBadgeText
    }

    // Cards and the search field: white, rounded, a thin border and a soft shadow.
    readonly property color cardShadow: Qt.alpha(darkText, 0.05)
    readonly property int cardShadowOffsetY: 3
    readonly property int cardShadowBlur: 10
    readonly property color searchShadow: Qt.alpha(darkText, 0.04)
    readonly property int searchShadowOffsetY: 2
    readonly property int searchShadowBlur: 8

    // Bottom sheets: the drag handle, the tinted box of the heading's icon and the camera
    // badge of a photo that can be changed.
    readonly property color sheetHandle: "#D5D9E2"
    readonly property color sheetIconFill: Qt.alpha(accent, 0.10)
    readonly property color cameraBadgeFill: accent

    // The password rules, on a pale panel: a met rule in green, an unmet one in grey.
    readonly property color rulesFill: "#F7F9FD"
    readonly property color ruleMetIcon: success
    readonly property color ruleMetText: "#166534"
    readonly property color ruleUnmetIcon: borderGrey
    readonly property color ruleUnmetText: mutedText

    // The access-type editor: an option not chosen, and the legend panel.
    readonly property color optionFill: "#F7F8FB"
    readonly property color legendFill: "#EEF4FF"

    // The fade-in time of the card at a list position: later cards wait a little longer,
    // up to the position `cap`, so a long list never waits long.
    function entranceMs(baseMs: int, stepMs: int, index: int, cap: int): int {
        return baseMs + stepMs * Math.min(Math.max(index, 0), cap)
    }
    // The user cards: 250 ms for the first, 550 ms from the eleventh on.
    function userCardEntranceMs(index: int): int {
        return entranceMs(250, 30, index, 10)
    }
}
