pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// One notice, read-only: its title in a header that collapses as the page scrolls, the
// date, author and priority, the content, the images as a gallery that opens the
// full-screen viewer, and the other files as tiles that download with the session and open.
Page {
    id: page
    objectName: "NoticeDetailScreen"

    required property var notice

    readonly property int expandedHeight: 160
    readonly property int collapsedHeight: 56
    readonly property real headerHeight: Math.max(collapsedHeight, expandedHeight - Math.max(0, flick.contentY))

    background: Rectangle { color: NoticeTheme.background }

    NoticeDetailState {
        id: state
        notice: page.notice
    }

    Flickable {
        id: flick
        objectName: "noticeDetailScroll"
        anchors.fill: parent
        contentWidth: width
        // Always scrollable a little, so the header can collapse even under short content.
        contentHeight: Math.max(body.y + body.implicitHeight + 32, height + page.expandedHeight - page.collapsedHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { topPadding: page.headerHeight }

        ColumnLayout {
            id: body
            y: page.expandedHeight + 20
            x: (flick.width - width) / 2
            width: Math.min(flick.width - 2 * Metrics.spaceXxl, 860)
            spacing: 0

            RowLayout {
                id: facts
                Layout.fillWidth: true
                spacing: Metrics.spaceS

                AppIcon { width: 16; height: 16; name: "calendar"; color: NoticeTheme.muted }
                Label {
                    objectName: "noticeDetailDate"
                    text: NoticeTexts.detailDate(page.notice)
                    textFormat: Text.PlainText
                    color: NoticeTheme.muted
                    font.pixelSize: Metrics.fontSm
                }
                AppIcon {
                    objectName: "noticeDetailAuthorIcon"
                    visible: page.notice.hasAuthor
                    Layout.leftMargin: Metrics.spaceMl
                    width: 16
                    height: 16
                    name: "person"
                    color: NoticeTheme.muted
                }
                Label {
                    objectName: "noticeDetailAuthor"
                    visible: page.notice.hasAuthor
                    Layout.fillWidth: true
                    text: NoticeTexts.author(page.notice)
                    textFormat: Text.PlainText
                    color: NoticeTheme.muted
                    font.pixelSize: Metrics.fontSm
                    elide: Text.ElideRight
                }
                Item { Layout.fillWidth: !page.notice.hasAuthor }
                Rectangle {
                    id: badge
                    objectName: "noticeDetailPriority"
                    visible: page.notice.hasPriority
                    readonly property color tone: NoticeTheme.priorityColor(page.notice.priority)
                    radius: height / 2
                    color: NoticeTheme.faded(tone, 0.1)
                    border.width: 1
                    border.color: NoticeTheme.faded(tone, 0.3)
                    implicitWidth: badgeText.implicitWidth + 20
                    implicitHeight: badgeText.implicitHeight + 8
                    Label {
                        id: badgeText
                        objectName: "noticeDetailPriorityText"
                        anchors.centerIn: parent
                        text: NoticeTexts.priorityLabel(page.notice.priority)
                        textFormat: Text.PlainText
                        color: badge.tone
                        font.pixelSize: Metrics.fontS
                        font.weight: Font.DemiBold
                    }
                }
            }

            NoticeCardBox {
                Layout.fillWidth: true
                Layout.topMargin: Metrics.spaceXl
                implicitHeight: contentText.implicitHeight + 2 * Metrics.spaceXl

                TextEdit {
                    id: contentText
                    objectName: "noticeDetailContent"
                    readonly property bool hasContent: NoticeTexts.hasContent(page.notice)
                    anchors.fill: parent
                    anchors.margins: Metrics.spaceXl
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: hasContent ? NoticeTexts.detailContent(page.notice) : "No content provided."
                    font.italic: !hasContent
                    font.pixelSize: Metrics.fontMl
                    color: hasContent ? NoticeTheme.ink : NoticeTheme.muted
                    selectionColor: NoticeTheme.faded(NoticeTheme.primary, 0.3)
                    selectedTextColor: NoticeTheme.ink
                }
            }

            SectionHeading {
                objectName: "imagesHeading"
                visible: state.imageCount > 0
                text: "Images"
            }
            // One image at its own size, never wider than the column. Both gallery forms are
            // plain items: a Loader cannot create this file's bound components on Qt 6.4.
            ImageThumb {
                visible: state.imageCount === 1
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? implicitHeight : 0
                index: 0
                attachment: state.imageCount === 1 ? state.imageAt(0) : null
                fitWidth: true
            }
            // Two or more: two columns of square cells, each image cropped to fill its cell.
            Grid {
                id: grid
                objectName: "noticeGallery"
                visible: state.imageCount > 1
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? implicitHeight : 0
                columns: 2
                spacing: Metrics.spaceMl
                readonly property real cell: (width - spacing) / 2
                Repeater {
                    model: state.imageCount > 1 ? state.images : null
                    delegate: ImageThumb {
                        required property var record
                        attachment: record
                        width: grid.cell
                        height: grid.cell
                    }
                }
            }

            SectionHeading {
                objectName: "attachmentsHeading"
                visible: state.fileCount > 0
                text: "Attachments"
            }
            Repeater {
                model: state.files
                delegate: AttachmentTile {
                    Layout.fillWidth: true
                    Layout.bottomMargin: Metrics.spaceMl
                }
            }
        }
    }

    // The collapsing header stays above the scrolling body.
    Rectangle {
        id: header
        objectName: "noticeDetailHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: page.headerHeight
        color: NoticeTheme.primary
        readonly property real expansion: (height - page.collapsedHeight) / (page.expandedHeight - page.collapsedHeight)

        LinearGradient {
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: NoticeTheme.primary }
                GradientStop { position: 1; color: NoticeTheme.headerEnd }
            }
        }

        AppIcon {
            anchors.right: parent.right
            anchors.rightMargin: Metrics.spaceHuge
            anchors.verticalCenter: parent.verticalCenter
            width: 110
            height: 110
            name: "megaphone"
            color: "white"
            opacity: 0.12 * header.expansion
            visible: header.expansion > 0.05
        }

        IconButton {
            objectName: "backButton"
            x: 8
            y: 8
            iconName: "back"
            iconColor: "white"
            Accessible.name: "Back"
            onClicked: Navigation.pop(page)
        }

        Label {
            objectName: "noticeDetailTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 20 + (1 - header.expansion) * 36
            anchors.rightMargin: Metrics.spaceHuge
            anchors.bottomMargin: 8 + header.expansion * 10
            text: NoticeTexts.detailTitle(page.notice)
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pixelSize: 17 + 5 * header.expansion
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            height: Math.min(implicitHeight, header.height - 12)
            verticalAlignment: Text.AlignBottom
        }
    }

    component SectionHeading: Label {
        Layout.topMargin: Metrics.spaceHuge
        Layout.bottomMargin: Metrics.spaceMl
        color: NoticeTheme.ink
        font.pixelSize: Metrics.fontL
        font.bold: true
    }

    component ImageThumb: CardButton {
        id: thumb
        objectName: "noticeImageThumb"
        required property int index
        property var attachment
        property bool fitWidth: false

        text: thumb.attachment ? NoticeTexts.attachmentName(thumb.attachment) : ""
        focusRadius: Metrics.radiusL
        onActivated: viewer.openAt(thumb.index)

        implicitHeight: fitWidth ? (image.status === Image.Ready ? Math.min(image.implicitHeight, width * image.implicitHeight / Math.max(1, image.implicitWidth)) : 180) : height

        Image {
            id: image
            objectName: "noticeThumbImage"
            anchors.left: parent.left
            width: thumb.fitWidth ? Math.min(implicitWidth, thumb.width) : thumb.width
            height: thumb.fitWidth ? thumb.implicitHeight : thumb.height
            // Decoded no larger than it is shown: the single picture at most as wide as the
            // column (stretched within a box of its own proportions, so never enlarged
            // beyond its own size), a cell's picture at the cell's size. Nothing is asked
            // for before the thumbnail has its width.
            source: thumb.attachment && thumb.width > 0 ? thumb.attachment.fileUrl : ""
            sourceSize.width: Math.ceil(thumb.width * Screen.devicePixelRatio)
            sourceSize.height: thumb.fitWidth ? 0 : Math.ceil(thumb.height * Screen.devicePixelRatio)
            asynchronous: true
            fillMode: thumb.fitWidth ? Image.Stretch : Image.PreserveAspectCrop
            visible: false
        }
        Rectangle {
            id: mask
            anchors.fill: image
            radius: Metrics.radiusL
            visible: false
        }
        OpacityMask {
            anchors.fill: image
            source: image
            maskSource: mask
            visible: image.status === Image.Ready
        }
        Rectangle {
            objectName: image.status === Image.Loading ? "thumbLoading" : "brokenImage"
            anchors.fill: parent
            visible: image.status !== Image.Ready
            radius: Metrics.radiusL
            color: NoticeTheme.lightTile
            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: image.status === Image.Loading
                running: visible
                Material.accent: NoticeTheme.primary
            }
            AppIcon {
                anchors.centerIn: parent
                width: 32
                height: 32
                visible: image.status !== Image.Loading
                name: "imageOff"
                color: NoticeTheme.muted
            }
        }
    }

    component AttachmentTile: CardButton {
        id: tile
        objectName: "noticeAttachmentTile"
        required property var record
        required property int index

        implicitHeight: tileRow.implicitHeight + 24
        text: NoticeTexts.attachmentName(tile.record)
        focusRadius: Metrics.radiusL
        onActivated: attachments.open(tile.record)
        background: Rectangle {
            radius: Metrics.radiusL
            color: tile.pressed ? NoticeTheme.lightTile : "white"
            border.color: NoticeTheme.border
        }

        RowLayout {
            id: tileRow
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            spacing: Metrics.spaceL

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: Metrics.radiusMl
                color: NoticeTheme.faded(NoticeTheme.tileColor(tile.record), 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: NoticeTheme.tileIcon(tile.record)
                    color: NoticeTheme.tileColor(tile.record)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXxs
                Label {
                    objectName: "attachmentName"
                    Layout.fillWidth: true
                    text: tile.text
                    textFormat: Text.PlainText
                    color: NoticeTheme.ink
                    font.pixelSize: Metrics.fontM
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "attachmentSubtitle"
                    Layout.fillWidth: true
                    text: NoticeTexts.tileSubtitle(tile.record)
                    textFormat: Text.PlainText
                    color: NoticeTheme.muted
                    font.pixelSize: Metrics.fontS
                    elide: Text.ElideRight
                }
            }
            AppIcon { width: 18; height: 18; name: "openInNew"; color: NoticeTheme.muted }
        }
    }

    NoticeImageViewer {
        id: viewer
        notice: page.notice
    }

    NoticeSnackBar { id: snackBar }

    // The page's one attachment download at a time, its progress shown over the window.
    AttachmentOpenFlow {
        id: attachments
        onProgressStarted: (text, durationMs) => snackBar.showProgress(text, NoticeTheme.snackNeutral, durationMs)
        onProgressEnded: snackBar.hideProgress()
        onMessage: text => snackBar.showTinted(text, NoticeTheme.snackNeutral, 0)
    }

    DownloadProgressDialog { flow: attachments.flow }
}
