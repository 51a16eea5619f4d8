pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// The user search: every change of the text goes to the view model, which waits for a pause
// in typing before it asks the backend.
Rectangle {
    id: bar

    required property ManageUserViewModel viewModel

    implicitHeight: 48
    radius: UMTheme.searchRadius
    color: "white"
    border.width: 1
    border.color: searchField.activeFocus ? UMTheme.accent : UMTheme.borderGrey
    layer.enabled: true
    layer.effect: DropShadow {
        verticalOffset: UMTheme.searchShadowOffsetY
        radius: UMTheme.searchShadowBlur
        samples: 17
        color: UMTheme.searchShadow
        transparentBorder: true
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        AppIcon { width: 20; height: 20; name: "search"; color: UMTheme.mutedText }
        TextField {
            id: searchField
            objectName: "userSearchField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: null
            topPadding: 0
            bottomPadding: 0
            leftPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: "Search by name or email…"
            font.pixelSize: 15
            selectByMouse: true
            onTextChanged: bar.viewModel.searchUsers(searchField, text)
        }
    }
}
