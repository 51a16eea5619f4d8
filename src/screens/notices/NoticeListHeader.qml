import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The top of a notice list: back, the title with the count under it, and a refresh
// button that is off while page 1 loads; its icon turns once when loading starts and
// back when it ends.
Item {
    id: header

    property string subtitle
    property bool loading: false
    property bool canGoBack: true

    signal backRequested()
    signal refreshRequested()

    implicitHeight: row.implicitHeight + 24

    PageHeader {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceL
        anchors.rightMargin: Metrics.spaceL
        anchors.topMargin: Metrics.spaceXl
        anchors.bottomMargin: Metrics.spaceM
        spacing: Metrics.spaceXs
        backVisible: header.canGoBack
        back: IconButton {
            objectName: "backButton"
            iconName: "back"
            iconColor: NoticeTheme.ink
            Accessible.name: "Back"
            onClicked: header.backRequested()
        }
        title: "Notices"
        titleFont.pixelSize: Metrics.fontHeadline
        titleColor: NoticeTheme.ink
        subtitle: header.subtitle
        subtitleName: "noticeCount"
        subtitleFont.pixelSize: Metrics.fontSm
        subtitleColor: NoticeTheme.muted
        textIndent: header.canGoBack ? 4 : 8
        IconButton {
            id: refresh
            objectName: "refreshButton"
            enabled: !header.loading
            iconName: "refresh"
            iconColor: NoticeTheme.primary
            opacity: enabled ? 1 : 0.5
            Accessible.name: "Refresh"
            ToolTip.visible: hovered
            ToolTip.text: "Refresh"
            onClicked: header.refreshRequested()
        }
    }

    RotationAnimator {
        id: spin
        target: refresh.contentItem
        duration: 1000
        easing.type: Easing.InOutCubic
    }
    onLoadingChanged: {
        spin.stop()
        spin.from = header.loading ? 0 : 360
        spin.to = header.loading ? 360 : 0
        spin.start()
    }
}
