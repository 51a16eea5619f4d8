import QtQuick
import Ovik

// One labelled input of the user sheets: the shared input row with its caption, the user
// sheets' accent and text colours, and "•" for hidden text.
FormField {
    placeholderText: label
    spacing: Metrics.spaceS
    focusColor: UMTheme.accent
    iconColor: fieldEnabled ? UMTheme.accent : UMTheme.mutedText
    eyeColor: UMTheme.mutedText
    textColor: fieldEnabled ? UMTheme.darkText : UMTheme.mutedText
    placeholderTextColor: UMTheme.fieldPlaceholder
    passwordCharacter: "•"
    // A click on the eye takes the focus, and the sheet keeps its own scroll.
    revealButton.focusPolicy: Qt.StrongFocus
    keepsInView: false
}
