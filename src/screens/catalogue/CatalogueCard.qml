pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A card of the catalogue's lists: it fades in after the cards above it, its content (the
// children) stands in a row on the raised face, and the button at its right opens its
// actions' menu. A click, Return or Space is its `activated`.
CardButton {
    id: card

    required property int index
    default property alias content: row.data
    // The actions: a ButtonMenu, made at the first tap of the button, as a menu for every card
    // of a long list costs memory and time while it scrolls.
    property Component actions: null
    property alias menuButtonName: menuButton.objectName
    property string menuButtonLabel
    readonly property real rowHeight: face.implicitHeight

    opacity: 0
    Component.onCompleted: fadeIn.start()
    NumberAnimation {
        id: fadeIn
        target: card
        property: "opacity"
        running: false
        from: 0
        to: 1
        duration: FolderTheme.cardFadeMs(card.index)
        easing.type: Easing.OutCubic
    }

    FolderCardDecoration { anchors.fill: parent }

    RowLayout {
        id: face
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceLx
        anchors.rightMargin: Metrics.spaceXs
        spacing: Metrics.spaceL

        RowLayout {
            id: row
            Layout.fillWidth: true
            spacing: Metrics.spaceL
        }

        ToolButton {
            id: menuButton
            property ButtonMenu menu: null
            Accessible.name: card.menuButtonLabel
            contentItem: AppIcon { name: "moreVert"; color: FolderTheme.textSecondary; strokeWidth: 3 }
            onClicked: {
                if (!menu)
                    menu = card.actions.createObject(menuButton, { parent: menuButton, button: menuButton }) as ButtonMenu
                menu.openBelow()
            }
        }
    }
}
