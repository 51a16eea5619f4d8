pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One folder's files and quiz sets, each with a three-way selector of who may open it. A
// tap on another option sends the new type at once; on success the list loads again from
// its first page. Each opening starts from empty lists of its own.
Page {
    id: page
    objectName: "FolderContentDetailScreen"

    required property var folder
    required property AccessControlViewModel accessViewModel

    readonly property bool hasFolderId: folder !== undefined && folder !== null && folder.id !== undefined && folder.id !== null
    readonly property int folderId: hasFolderId ? folder.id : 0

    background: Rectangle { color: UMTheme.pageBackground }

    FolderFilesViewModel { id: files }
    FolderQuizSetsViewModel { id: quizSets }

    Component.onCompleted: {
        files.reset()
        quizSets.reset()
        // A folder without an id has nothing to load: both sections stay empty.
        if (page.hasFolderId) {
            files.fetchFiles(page, page.folderId, false)
            quizSets.fetchQuizSets(page, page.folderId, false)
        }
    }
    Component.onDestruction: files.dispose()

    function changeType(kind: string, record: var, value: string): void {
        if (!AccessTypes.sendsChange(record.id !== undefined && record.id !== null, AccessTypes.current(record.access_type), value))
            return
        if (kind === "file")
            page.accessViewModel.setFileAccessType(page, files, page.folderId, record.id, value)
        else
            page.accessViewModel.setQuizSetAccessType(page, quizSets, page.folderId, record.id, value)
    }

    header: ToolBar {
        Material.background: AppColors.primary
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            spacing: Metrics.spaceMl
            IconButton {
                objectName: "backButton"
                Accessible.name: "Back"
                iconName: "back"
                iconColor: "white"
                onClicked: Navigation.pop(page)
            }
            AccessIconBox {
                width: 34
                height: 34
                folderStyle: true
                iconPath: page.folder && page.folder.icon_path ? page.folder.icon_path : ""
            }
            Label {
                objectName: "folderTitle"
                text: page.folder && page.folder.name !== undefined && page.folder.name !== null ? CatalogueText.displayName(page.folder.name) : "Folder Content"
                textFormat: Text.PlainText
                font.pixelSize: Metrics.fontXl
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    component AssignTypeCard: Item {
        id: card
        property int index
        property var record: ({})
        property string kind
        readonly property bool isFile: kind === "file"
        readonly property color kindColor: isFile ? AccessTypes.fileColor : AccessTypes.quizSetColor
        readonly property string current: AccessTypes.current(record.access_type)
        readonly property bool hasId: record.id !== undefined && record.id !== null
        // A change of this item's type is on its way: the selector waits for its answer.
        readonly property bool changing: hasId && (isFile ? page.accessViewModel.changingFileIds
                                                          : page.accessViewModel.changingQuizSetIds).indexOf(record.id) >= 0

        objectName: kind + "TypeCard_" + index
        implicitHeight: column.implicitHeight + 28
        opacity: 0
        NumberAnimation {
            target: card
            property: "opacity"
            running: true
            from: 0; to: 1
            duration: UMTheme.entranceMs(180, 30, card.index, 8)
            easing.type: Easing.OutCubic
        }

        FolderCardDecoration { anchors.fill: parent }

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: parent.width - 28
            spacing: Metrics.spaceL

            RowLayout {
                spacing: Metrics.spaceL
                AccessIconBox {
                    width: 42
                    height: 42
                    iconPath: card.record.icon_path ? card.record.icon_path : ""
                    fallbackIcon: card.isFile ? "file" : "quiz"
                    tint: card.kindColor
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.spaceXxs
                    AccessCardTitle {
                        objectName: "itemTitle"
                        text: card.record.name !== undefined && card.record.name !== null ? CatalogueText.displayName(card.record.name)
                              : (card.isFile ? "Unnamed File" : "Unnamed Quiz Set")
                    }
                    Label {
                        text: "ID: " + (card.hasId ? card.record.id : "")
                        font.pixelSize: Metrics.fontS
                        color: UMTheme.mutedText
                    }
                }
                BusyIndicator {
                    objectName: "typeChangeSpinner"
                    visible: card.changing
                    running: visible
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    padding: 0
                }
                Rectangle {
                    objectName: "typeBadge"
                    readonly property color tint: AccessTypes.color(card.current)
                    implicitWidth: badgeText.implicitWidth + 18
                    implicitHeight: 26
                    radius: 13
                    color: Metrics.tint(tint, 0.1)
                    border.width: 1
                    border.color: Metrics.tint(tint, 0.4)
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Label {
                        id: badgeText
                        objectName: "typeBadgeText"
                        anchors.centerIn: parent
                        text: AccessTypes.label(card.current)
                        font.pixelSize: Metrics.fontS
                        font.bold: true
                        color: parent.tint
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                }
            }

            RowLayout {
                objectName: "typeSelector"
                Layout.fillWidth: true
                spacing: Metrics.spaceM
                enabled: !card.changing
                opacity: card.changing ? 0.6 : 1
                Repeater {
                    model: AccessTypes.options
                    CardButton {
                        id: option
                        required property var modelData
                        readonly property bool marked: option.modelData.value === card.current
                        objectName: "option_" + option.modelData.value
                        Layout.fillWidth: true
                        // Equal preferred widths: the three tiles share the row evenly.
                        Layout.preferredWidth: 100
                        Layout.preferredHeight: 64
                        text: option.modelData.label
                        focusRadius: Metrics.radiusL
                        busy: card.changing
                        onActivated: page.changeType(card.kind, card.record, option.modelData.value)
                        background: Rectangle {
                            radius: Metrics.radiusL
                            color: option.marked ? Metrics.tint(option.modelData.color, 0.1) : UMTheme.optionFill
                            border.width: option.marked ? 1.5 : 1
                            border.color: option.marked ? Metrics.tint(option.modelData.color, 0.6) : UMTheme.borderGrey
                            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                        }
                        contentItem: ColumnLayout {
                            spacing: Metrics.spaceXs
                            AppIcon {
                                Layout.alignment: Qt.AlignHCenter
                                width: 20
                                height: 20
                                name: option.modelData.icon
                                color: option.marked ? option.modelData.color : UMTheme.mutedText
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: option.modelData.label
                                font.pixelSize: Metrics.fontS
                                font.bold: option.marked
                                color: option.marked ? option.modelData.color : UMTheme.mutedText
                            }
                        }
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "contentSpinner"
        anchors.centerIn: parent
        visible: files.isLoading || quizSets.isLoading
        running: visible
    }

    // The legend, then the files and the quiz sets, each under its header with its empty card
    // while it has none and its spinner while more load; only the cards in view are made.
    SectionedListView {
        id: scroller
        objectName: "contentScroller"
        anchors.fill: parent
        visible: !(files.isLoading || quizSets.isLoading)
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        lists: [files.filteredFiles, quizSets.filteredQuizSets]
        // Without a folder id nothing was loaded, so nothing pages.
        pagedLists: page.hasFolderId ? lists : []
        // Pull down past the top: the files load again from their first page.
        refreshThreshold: 70
        onRefreshRequested: if (page.hasFolderId) files.fetchFiles(page, page.folderId, true)

        // Every row but the top's is led by the gap the column keeps between its parts.
        headerPart: Column {
            id: header
            required property SectionSlot slot
            readonly property bool isFiles: slot.sectionIndex === 0
            topPadding: isFiles ? 0 : Metrics.spaceL
            spacing: Metrics.spaceL

            Rectangle {
                objectName: "legend"
                visible: header.isFiles
                x: 16
                width: header.width - 32
                implicitHeight: legendColumn.implicitHeight + 28
                radius: Metrics.radiusLx
                color: UMTheme.legendFill
                border.width: 1
                border.color: Metrics.tint(UMTheme.accent, 0.25)
                ColumnLayout {
                    id: legendColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: Metrics.spaceMl
                    RowLayout {
                        spacing: Metrics.spaceM
                        AppIcon { width: 18; height: 18; name: "info"; color: UMTheme.accent }
                        Label { text: "Access Types"; font.pixelSize: Metrics.fontM; font.bold: true; color: UMTheme.darkText }
                    }
                    Repeater {
                        model: AccessTypes.options
                        RowLayout {
                            id: legendItem
                            required property var modelData
                            spacing: Metrics.spaceMl
                            Rectangle {
                                width: 28
                                height: 28
                                radius: Metrics.radiusM
                                color: Metrics.tint(legendItem.modelData.color, 0.12)
                                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: legendItem.modelData.icon; color: legendItem.modelData.color }
                            }
                            Label {
                                text: legendItem.modelData.label + " — "
                                font.pixelSize: Metrics.fontSm
                                font.bold: true
                                color: legendItem.modelData.color
                            }
                            Label {
                                text: legendItem.modelData.description
                                font.pixelSize: Metrics.fontSm
                                color: UMTheme.mutedText
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
            AccessSectionHeader {
                objectName: header.isFiles ? "filesSection" : "quizSetsSection"
                x: 16
                width: header.width - 32
                title: header.isFiles ? "Files" : "Quiz Sets"
                count: header.isFiles ? files.filteredFiles.count : quizSets.filteredQuizSets.count
            }
        }

        rowPart: Item {
            id: cardRow
            required property SectionSlot slot
            height: Metrics.spaceL + typeCard.height
            AssignTypeCard {
                id: typeCard
                x: 16
                y: Metrics.spaceL
                width: parent.width - 32
                index: cardRow.slot.sectionRow
                // A row on its way out has no roles left.
                record: (cardRow.slot.model && cardRow.slot.model.record) || ({})
                kind: cardRow.slot.sectionIndex === 0 ? "file" : "quizSet"
            }
        }

        emptyPart: SectionEmptyRow {
            id: emptyRow
            readonly property bool isFiles: emptyRow.slot.sectionIndex === 0
            gap: Metrics.spaceL
            cardHeight: 110
            iconSize: 36
            iconColor: UMTheme.borderGrey
            iconName: emptyRow.isFiles ? "file" : "quiz"
            text: emptyRow.isFiles ? "No files in this folder" : "No quiz sets in this folder"
            Rectangle { anchors.fill: parent; radius: Metrics.radiusXl; color: "white" }
        }

        footerPart: SectionMoreRow {
            id: footer
            shown: footer.slot.sectionIndex === 0 ? files.isFetchingMore : quizSets.isFetchingMore
            gap: Metrics.spaceL
        }
    }
}
