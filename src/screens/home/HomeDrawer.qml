pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The side drawer of a home screen: who is signed in, then one row per tile. A row
// closes the drawer before its action runs.
Drawer {
    id: drawer

    property var tiles: []
    property string name
    property string email
    property string badge
    property color badgeColor: AppColors.primary
    property alias avatar: avatarSlot.data

    signal activated(string tileId)

    width: Math.min(320, (parent ? parent.width : 400) * 0.82)
    height: parent ? parent.height : 0
    edge: Qt.LeftEdge

    background: Rectangle { color: HomeTheme.surface }

    ColumnLayout {
        anchors.fill: parent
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
                }
                Label {
                    objectName: "drawerName"
                    text: drawer.name
                    textFormat: Text.PlainText
                    color: HomeTheme.onPrimary
                    font.pixelSize: Metrics.fontXl
                    font.bold: true
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.topMargin: Metrics.spaceS
                }
                Label {
                    text: drawer.email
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
                    color: drawer.badgeColor
                    border.color: HomeTheme.badgeBorder
                    border.width: 1
                    implicitWidth: badgeLabel.implicitWidth + 20
                    implicitHeight: 22
                    Label {
                        id: badgeLabel
                        anchors.centerIn: parent
                        text: drawer.badge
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
            model: drawer.tiles
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "drawerRow_" + modelData.id
                width: ListView.view.width
                height: 56
                onClicked: {
                    drawer.close()
                    drawer.activated(row.modelData.id)
                }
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
