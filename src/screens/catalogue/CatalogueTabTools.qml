pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The row above a folder's files or quiz sets: the search field (`searched` at each change
// of its text) and the button that adds one (`added`).
RowLayout {
    id: tools

    property alias searchName: field.objectName
    property alias placeholderText: field.placeholderText
    property alias addName: addButton.objectName
    property alias addEnabled: addButton.enabled
    property string addIcon
    property string addText

    signal searched(string text)
    signal added()

    spacing: Metrics.spaceMl

    Item {
        Layout.fillWidth: true
        implicitHeight: 44
        FolderSearchDecoration {
            anchors.fill: parent
            focused: field.activeFocus
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceL
            anchors.rightMargin: Metrics.spaceM
            spacing: Metrics.spaceM
            AppIcon { name: "search"; color: FolderTheme.textSecondary; implicitWidth: 18; implicitHeight: 18 }
            TextField {
                id: field
                maximumLength: SearchTerm.MaxChars
                Layout.fillWidth: true
                background: null
                selectByMouse: true
                onTextChanged: tools.searched(text)
            }
        }
    }

    Button {
        id: addButton
        highlighted: true
        Material.accent: FolderTheme.accent
        implicitHeight: 44
        leftPadding: Metrics.spaceLx
        rightPadding: Metrics.spaceXl
        font.capitalization: Font.MixedCase
        contentItem: RowLayout {
            spacing: Metrics.spaceS
            AppIcon { name: tools.addIcon; color: "white"; implicitWidth: 18; implicitHeight: 18 }
            Label { text: tools.addText; color: "white"; font.bold: true }
        }
        onClicked: tools.added()
    }
}
