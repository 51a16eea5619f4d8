pragma Singleton
import QtQuick

// Colours of the sign-in screens.
QtObject {
    readonly property color pageBackground: "#F4F6FB"
    readonly property color surface: "#FFFFFF"
    readonly property color onAccent: "#FFFFFF"
    readonly property color heading: "#1C2340"
    readonly property color label: "#2D3452"
    readonly property color secondaryText: "#6B7490"
    readonly property color caption: "#8A8F9C"
    readonly property color icon: "#1F2544"
    readonly property color buttonPressed: "#E6E9F2"
    readonly property color buttonBorder: "#E3E8F0"
    readonly property color cardBorder: "#E8ECF4"
    readonly property color contactButton: "#00897B"
    readonly property color contactButtonPressed: "#00796B"
    readonly property color positive: "#2E7D32"
    readonly property color hintMet: "#1B5E20"
    readonly property color muted: "#9E9E9E"
    readonly property color destructive: "#FF5252"
    readonly property color disabled: "#A0A4B0"
    readonly property color disabledFill: "#F1F2F5"
    readonly property color sheetHandle: "#D5D9E2"
    readonly property color photoBackground: "#F0F2FF"
    readonly property color hintsBackground: "#F7F9FC"
}
