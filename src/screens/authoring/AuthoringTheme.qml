pragma Singleton
import QtQuick

// The palette of the question screens: the list page, its cards, the editor dialog and
// the media players. Their radii and spacing come from Metrics.
QtObject {
    // Buttons, spinners, badges and focused field outlines.
    readonly property color accent: "#4361EE"
    readonly property color accentPale: "#EEF1FD"
    readonly property color fieldFill: "#F6F7FB"
    // Thin borders and dividers.
    readonly property color border: "#E4E8F0"
    readonly property color text: "#0F172A"
    readonly property color textMuted: "#64748B"
    readonly property color hint: "#94A3B8"
    // The small capitals of field labels.
    readonly property color label: "#64748B"
    readonly property color pageBackground: "#F4F6FA"
    // A ready or correct state.
    readonly property color green: "#10B981"
    readonly property color greenPale: "#ECFDF5"
    // A missing entry.
    readonly property color amber: "#F59E0B"
    readonly property color amberPale: "#FFFBEB"
    // Errors and deleting; also the colour of video.
    readonly property color red: "#EF4444"
    readonly property color redPale: "#FEF2F2"
    // Audio, and italic in the formatter.
    readonly property color violet: "#8B5CF6"
    readonly property color violetPale: "#F5F3FF"
    readonly property color listeningPale: "#EFF6FF"
    readonly property color videoBox: "#1E1B2E"
    // The cards' soft shadow: the text colour at 5 %.
    readonly property color shadow: Qt.alpha(text, 0.05)
    // The face of question texts and passages: Latin and Hangul in one family whose
    // semibold (600, drawn bold) and extra bold (800) are faces of their own, so bold
    // words stand out from a semibold question.
    readonly property string textFamily: "NanumGothic"
}
