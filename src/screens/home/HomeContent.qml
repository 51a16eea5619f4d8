pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The scrolling body shared by the learner and guest homes: top bar, logo, greeting
// and the tile grid, fading in when the page opens.
Flickable {
    id: body

    required property responsiveDimensions dims
    property string welcomeText
    property var tiles: []
    default property alias trailing: topBar.trailing

    signal menuClicked()
    signal activated(string tileId)

    contentWidth: width
    contentHeight: column.implicitHeight
    // The view always scrolls, even when everything fits.
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: body.width

        NumberAnimation on opacity { from: 0; to: 1; duration: 500; running: true }

        Item { width: 1; height: 12 }

        HomeTopBar {
            id: topBar
            x: body.dims.horizontalPadding
            width: column.width - 2 * body.dims.horizontalPadding
            onMenuClicked: body.menuClicked()
        }

        Item {
            objectName: "logoBox"
            x: body.dims.horizontalPadding
            width: column.width - 2 * body.dims.horizontalPadding
            height: body.dims.logoHeight + 16

            LogoImage {
                id: logo
                anchors.centerIn: parent
                width: body.dims.logoWidth
                height: body.dims.logoHeight
                source: "qrc:/qt/qml/Ovik/assets/ovik.jpeg"
            }
            AppIcon {
                anchors.centerIn: parent
                width: 0.3 * body.dims.logoWidth
                height: width
                visible: logo.failed
                name: "imageOff"
                color: HomeTheme.placeholderIcon
            }
        }

        Label {
            objectName: "welcomeLine"
            x: body.dims.horizontalPadding
            width: column.width - 2 * body.dims.horizontalPadding
            topPadding: Metrics.spaceXs
            text: body.welcomeText
            textFormat: Text.PlainText
            font.pixelSize: body.dims.welcomeFontSize
            font.bold: true
            color: HomeTheme.heading
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Label {
            x: body.dims.horizontalPadding
            width: column.width - 2 * body.dims.horizontalPadding
            topPadding: Metrics.spaceS
            text: "What would you like to do today?"
            font.pixelSize: Math.max(13, body.dims.welcomeFontSize * 0.62)
            color: HomeTheme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Label {
            x: body.dims.horizontalPadding + 4
            topPadding: 26
            bottomPadding: Metrics.spaceL
            text: "Quick Access"
            font.pixelSize: Metrics.fontXl
            font.bold: true
            color: HomeTheme.heading
        }

        Grid {
            id: grid
            objectName: "tileGrid"
            readonly property real sidePadding: body.dims.horizontalPadding + 4
            readonly property real cellWidth: (column.width - 2 * sidePadding - (columns - 1) * columnSpacing) / columns
            x: sidePadding
            columns: body.dims.columns
            columnSpacing: body.dims.gridSpacing
            rowSpacing: body.dims.gridSpacing

            Repeater {
                model: body.tiles
                delegate: HomeTileCard {
                    required property var modelData
                    tile: modelData
                    width: grid.cellWidth
                    height: grid.cellWidth / body.dims.tileAspectRatio
                    iconSize: body.dims.iconSize
                    onTileActivated: tileId => body.activated(tileId)
                }
            }
        }

        Item { width: 1; height: 40 }
    }
}
