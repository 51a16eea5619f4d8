pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// A home tile: an icon box (or the tile's picture) over its label. It rises into place
// when it appears, shrinks a little while pressed and acts when the press ends on it.
CardButton {
    id: card

    required property var tile
    required property int index
    property real iconSize: 32
    // Extra entrance time per tile position.
    property int entranceStepMs: 45
    readonly property string label: HomeLayout.tileLabel(card.tile.label)

    signal tileActivated(string tileId)

    objectName: "tile_" + tile.id
    text: label
    focusRadius: Metrics.radiusXxl
    onActivated: card.tileActivated(card.tile.id)

    opacity: 0
    transform: Translate { id: rise; y: 20 }

    ParallelAnimation {
        running: true
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: HomeLayout.entranceDuration(card.index, card.entranceStepMs); easing.type: Easing.OutCubic }
        NumberAnimation { target: rise; property: "y"; from: 20; to: 0; duration: HomeLayout.entranceDuration(card.index, card.entranceStepMs); easing.type: Easing.OutCubic }
    }

    // The shadow is a ready-made picture under the face, so drawing a tile needs no
    // offscreen layer or blur.
    BorderImage {
        readonly property int blur: 12
        anchors.fill: face
        anchors.leftMargin: -blur
        anchors.rightMargin: -blur
        anchors.topMargin: -blur + HomeTheme.tileShadowOffset
        anchors.bottomMargin: -blur - HomeTheme.tileShadowOffset
        source: AssetImages.shadow(face.radius, blur, HomeTheme.tileShadow)
        border.left: AssetImages.shadowBorder(face.radius, blur)
        border.right: border.left
        border.top: border.left
        border.bottom: border.left
        scale: face.scale
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: Metrics.radiusXxl
        color: card.hovered ? HomeTheme.surfaceHovered : HomeTheme.surface
        border.color: card.hovered ? Metrics.tint(card.tile.accent, 0.35) : HomeTheme.tileBorder
        border.width: 1
        scale: card.pressed ? 0.95 : 1.0
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

        Column {
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: Math.max(8, face.height * 0.07)

            Rectangle {
                id: iconBox
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property real side: Math.min(Math.max(card.iconSize + 28, 48, face.height * 0.3), 96, face.height * 0.5)
                width: side
                height: side
                readonly property real cornerRatio: 0.28
                radius: side * cornerRatio
                color: Metrics.tint(card.tile.accent, 0.12)

                Image {
                    id: picture
                    anchors.fill: parent
                    // Cropped to the box with its corners already rounded.
                    source: AssetImages.rounded(card.tile.asset, iconBox.cornerRatio, true)
                    fillMode: Image.PreserveAspectCrop
                    visible: status === Image.Ready
                    sourceSize.width: iconBox.side * 2
                    sourceSize.height: iconBox.side * 2
                }
                AppIcon {
                    anchors.centerIn: parent
                    // The layout's icon size, grown with the box on large tiles.
                    width: Math.max(Math.min(card.iconSize + 8, iconBox.side * 0.62), iconBox.side * 0.46)
                    height: width
                    // A tile without a picture, or whose picture failed, shows its icon.
                    visible: card.tile.asset === "" || picture.status === Image.Error
                    name: card.tile.icon
                    color: card.tile.accent
                }
            }

            Label {
                objectName: "tileLabel"
                width: parent.width
                text: card.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: Math.max(13, Math.min(17, face.width * 0.085))
                font.weight: Font.DemiBold
                color: card.tile.id === "logout" ? HomeTheme.danger : HomeTheme.icon
            }
        }
    }
}
