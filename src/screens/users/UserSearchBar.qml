pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The search field over a list of people: every change of the text goes to the view model,
// which waits for a pause in typing before it asks the backend. Over the user list it stands
// on a soft shadow; inside a panel of its own (the give-access page) it lies flat.
ShadowCard {
    id: bar

    required property ManageUserViewModel viewModel
    property string fieldName: "userSearchField"
    property bool raised: true

    implicitHeight: 48
    radius: Metrics.radiusLx
    border.width: 1
    border.color: searchField.activeFocus ? UMTheme.accent : UMTheme.borderGrey
    shadowBlur: UMTheme.searchShadowBlur
    shadowOffset: UMTheme.searchShadowOffsetY
    shadowColor: raised ? UMTheme.searchShadow : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceLx
        anchors.rightMargin: Metrics.spaceLx
        spacing: Metrics.spaceMl
        AppIcon { width: 20; height: 20; name: "search"; color: UMTheme.mutedText }
        TextField {
            id: searchField
            objectName: bar.fieldName
            maximumLength: SearchTerm.MaxChars
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: null
            topPadding: 0
            bottomPadding: 0
            leftPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: "Search by name or email…"
            font.pixelSize: Metrics.fontMl
            selectByMouse: true
            onTextChanged: bar.viewModel.searchUsers(searchField, text)
        }
    }
}
