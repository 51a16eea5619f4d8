pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// Floating message banners at the bottom of the window, above every page, sheet, drawer
// and dialog: the layer is itself a popup, stacked over all the others in the window's
// overlay, and only as large as its banners so that the rest of the window stays usable.
// It rests above the room the snack bars take at the foot. A banner slides in, stays for
// its time and slides away; a vertical swipe dismisses it early.
Popup {
    id: overlay
    objectName: "bannerLayer"

    required property BannerHost host
    // Where a banner starts its slide: below the window's bottom edge.
    readonly property real slideFrom: parent ? parent.height : 0

    parent: Overlay.overlay
    z: 100000
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - host.footInset : 0
    width: parent ? Math.min(parent.width - 16, 720) : 0
    height: host.count > 0 ? stackColumn.implicitHeight + 8 : 0
    padding: 0
    margins: 0
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    background: null
    enter: null
    exit: null
    visible: true

    Column {
        id: stackColumn
        width: overlay.width
        spacing: Metrics.spaceM

        Repeater {
            model: overlay.host

            delegate: Item {
                id: slot

                required property int bannerId
                required property bool success
                required property string title
                required property string message
                required property int durationMs
                required property int slideInMs

                readonly property color background: success ? AppColors.primary : AppColors.bannerFailure
                readonly property color indicator: success ? AppColors.primary : AppColors.bannerFailureIndicator

                width: stackColumn.width
                height: card.height
                clip: false

                // A soft shadow under the floating card.
                Rectangle {
                    x: card.x
                    y: card.y + 3
                    width: card.width
                    height: card.height
                    radius: card.radius
                    color: AppColors.shadow
                    opacity: 0.18
                }

                Rectangle {
                    id: card

                    width: parent.width
                    height: Math.max(64, content.implicitHeight + 24)
                    radius: Metrics.radiusM
                    color: slot.background
                    y: overlay.slideFrom

                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: slot.title + ": " + slot.message

                    Rectangle {
                        width: 4
                        height: parent.height
                        radius: 2
                        color: slot.indicator
                        anchors.left: parent.left
                    }

                    Row {
                        id: content
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: Metrics.spaceXl
                        anchors.rightMargin: Metrics.spaceXl
                        spacing: Metrics.spaceL

                        Rectangle {
                            id: icon
                            width: 28
                            height: 28
                            radius: Metrics.radiusLx
                            anchors.verticalCenter: parent.verticalCenter
                            color: "transparent"
                            border.color: "white"
                            border.width: 2

                            Text {
                                anchors.centerIn: parent
                                text: slot.success ? "\u2713" : "!"
                                color: "white"
                                font.pixelSize: Metrics.fontLx
                                font.bold: true
                            }
                        }

                        Column {
                            width: content.width - icon.width - content.spacing
                            spacing: Metrics.spaceXxs

                            Text {
                                width: parent.width
                                text: slot.title
                                color: "white"
                                font.pixelSize: Metrics.fontL
                                font.bold: true
                            }
                            Text {
                                objectName: "bannerMessage"
                                width: parent.width
                                text: slot.message
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: slot.success ? "white" : "black"
                                font.pixelSize: Metrics.fontM
                            }
                        }
                    }

                    DragHandler {
                        id: swipe
                        xAxis.enabled: false
                        onActiveChanged: {
                            if (!active && Math.abs(card.y) > card.height / 3)
                                overlay.host.dismiss(slot.bannerId)
                            else if (!active)
                                card.y = 0
                        }
                    }

                    NumberAnimation on y {
                        id: slideIn
                        from: overlay.slideFrom
                        to: 0
                        duration: slot.slideInMs
                        easing.type: Easing.InOutQuad
                        onFinished: lifetime.start()
                    }
                }

                Timer {
                    id: lifetime
                    interval: slot.durationMs
                    onTriggered: overlay.host.dismiss(slot.bannerId)
                }
            }
        }
    }
}
