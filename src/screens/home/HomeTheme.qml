pragma Singleton
import QtQuick

// Colours of the home screens and their drawer.
QtObject {
    readonly property color pageBackground: "#F4F6FB"
    readonly property color surface: "#FFFFFF"
    readonly property color surfaceHovered: "#FBFCFF"
    readonly property color tileBorder: "#E6EAF2"
    readonly property color heading: "#1C2340"
    readonly property color secondaryText: "#6B7490"
    readonly property color dialogText: "#444A66"
    readonly property color icon: "#1F2544"
    readonly property color placeholderIcon: "#9AA3BC"
    readonly property color danger: "#D32F2F"
    readonly property color onPrimary: "#FFFFFF"
    readonly property color onPrimarySecondary: "#D6D8F5"
    readonly property color headerGradientEnd: "#5457C9"
    readonly property color avatarWash: "#1FFFFFFF"
    readonly property color badgeFill: "#26FFFFFF"
    readonly property color badgeBorder: "#66FFFFFF"
    readonly property color tileShadow: "#1A1C2A55"
    readonly property int tileShadowOffset: 3
    readonly property color guestBadge: "#2E7D32"
    readonly property color adminBadge: "#6366F1"
    readonly property color learnerBadge: "#4F8EF7"
}
