pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// What the home drawer shows: who is signed in, then one row per tile.
ColumnLayout {
    id: content

    property var tiles: []
    property string name
    property string email
    property string badge
    property color badgeColor: AppColors.primary
    property Item avatar

    // A row was tapped.
    signal rowClicked(string tileId)

    spacing: 0

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: headerColumn.implicitHeight + 48
        color: AppColors.primary

        ColumnLayout {
            id: headerColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Metrics.spaceHuge
            spacing: Metrics.spaceS

            Item {
                id: avatarSlot
                Layout.preferredWidth: 54
                Layout.preferredHeight: 54
                Component.onCompleted: {
                    if (content.avatar)
                        content.avatar.parent = avatarSlot
                }
            }
            Label {
                objectName: "drawerName"
                text: content.name
                textFormat: Text.PlainText
                color: HomeTheme.onPrimary
                font.pixelSize: Metrics.fontXl
                font.bold: true
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.topMargin: Metrics.spaceS
            }
            Label {
                text: content.email
                textFormat: Text.PlainText
                visible: text !== ""
                color: HomeTheme.onPrimarySecondary
                font.pixelSize: Metrics.fontSm
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "roleBadge"
                Layout.topMargin: Metrics.spaceXs
                radius: Metrics.radiusMl
                color: content.badgeColor
                border.color: HomeTheme.badgeBorder
                border.width: 1
                implicitWidth: badgeLabel.implicitWidth + 20
                implicitHeight: 22
                Label {
                    id: badgeLabel
                    anchors.centerIn: parent
                    text: content.badge
                    textFormat: Text.PlainText
                    color: HomeTheme.onPrimary
                    font.pixelSize: Metrics.fontS
                    font.bold: true
                }
            }
        }
    }

    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.topMargin: Metrics.spaceM
        clip: true
        model: content.tiles
        delegate: ItemDelegate {
            id: row
            required property var modelData
            objectName: "drawerRow_" + modelData.id
            width: ListView.view.width
            height: 56
            onClicked: content.rowClicked(row.modelData.id)
            contentItem: RowLayout {
                spacing: Metrics.spaceLx
                RowIcon {
                    tile: row.modelData
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                }
                Label {
                    text: HomeLayout.tileLabel(row.modelData.label)
                    font.pixelSize: Metrics.fontMl
                    color: row.modelData.id === "logout" ? HomeTheme.danger : HomeTheme.icon
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }
    }

    // A row's tile picture in a tinted box, or the tile's icon until the picture is ready.
    component RowIcon: Rectangle {
        id: rowBox
        required property var tile
        radius: Metrics.radiusMl
        color: Metrics.tint(rowBox.tile.accent, 0.12)
        Image {
            id: rowPicture
            anchors.fill: parent
            // Cropped to the box with its corners already rounded.
            source: AssetImages.rounded(rowBox.tile.asset, rowBox.radius / rowBox.Layout.preferredWidth, true)
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 72
            sourceSize.height: 72
            visible: status === Image.Ready
        }
        AppIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: rowPicture.status !== Image.Ready
            name: rowBox.tile.icon
            color: rowBox.tile.accent
        }
    }
}
