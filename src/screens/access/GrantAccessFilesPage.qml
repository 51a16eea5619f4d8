pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// One person's access: the files and quiz sets not granted to them (to grant) or granted
// (to revoke), ticked and changed in one action. The page has its own access view model,
// which goes with the page; a run still going then stops.
Page {
    id: page
    objectName: "GrantAccessFilesPage"

    required property int userId
    required property string fullName
    required property string email
    required property bool isAdmin

    readonly property color grantBlue: UMTheme.accent
    readonly property color revokeRed: UMTheme.danger
    readonly property bool revoking: pageState.mode === GrantAccessPageState.Revoke
    readonly property color modeColor: revoking ? revokeRed : grantBlue

    background: Rectangle { color: UMTheme.pageBackground }

    AccessControlViewModel { id: access }

    GrantAccessPageState {
        id: pageState
        objectName: "grantState"
        viewModel: access
        context: page
        userId: page.userId
        onRevokeConfirmationRequested: count => revokeDialog.ask(count)
        onSnackRequested: (text, isError) => snack.show(text, isError)
    }

    Component.onCompleted: access.loadAll(page.userId, false)

    header: TitleBar {
        Material.background: AppColors.primary
        Material.foreground: "white"
        page: page
        title: "Manage File Access"
        titleFont.pixelSize: Metrics.fontXlx
    }

    component Card: ShadowCard {
        radius: Metrics.radiusXl
        color: "white"
        border.width: 1
        border.color: UMTheme.borderGrey
        shadowBlur: UMTheme.cardShadowBlur
        shadowOffset: UMTheme.cardShadowOffsetY
        shadowColor: UMTheme.cardShadow
    }

    component ModeTab: CardButton {
        id: tab
        required property string label
        required property string iconName
        required property color tint
        required property int value
        readonly property bool active: pageState.mode === value
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        objectName: value === GrantAccessPageState.Grant ? "modeGrant" : "modeRevoke"
        text: label
        focusRadius: Metrics.radiusMl
        onActivated: pageState.mode = tab.value
        background: Rectangle {
            radius: Metrics.radiusMl
            color: tab.active ? Metrics.tint(tab.tint, 0.1) : "transparent"
        }
        contentItem: RowLayout {
            spacing: Metrics.spaceM
            Item { Layout.fillWidth: true }
            AppIcon { width: 18; height: 18; name: tab.iconName; color: tab.active ? tab.tint : UMTheme.mutedText }
            Label {
                text: tab.label
                font.pixelSize: Metrics.fontM
                font.bold: tab.active
                color: tab.active ? tab.tint : UMTheme.mutedText
            }
            Item { Layout.fillWidth: true }
        }
    }

    // Who the page is for.
    component PersonCard: Card {
        implicitHeight: 84
        RowLayout {
            anchors.fill: parent
            anchors.margins: Metrics.spaceXl
            spacing: Metrics.spaceLx
            Rectangle {
                width: 52
                height: 52
                radius: Metrics.radiusLx
                color: Metrics.tint(UMTheme.accent, 0.1)
                AppIcon { anchors.centerIn: parent; width: 26; height: 26; name: page.isAdmin ? "adminShield" : "person"; color: UMTheme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label { text: page.isAdmin ? "Admin" : "User"; font.pixelSize: Metrics.fontS; color: UMTheme.mutedText }
                Label {
                    objectName: "personName"
                    text: page.fullName
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.fontXlx
                    font.bold: true
                    color: UMTheme.darkText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    text: page.email
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.fontS
                    color: UMTheme.mutedText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }
    }

    // What the current mode does.
    component ModeNote: Rectangle {
        objectName: "modeNote"
        implicitHeight: noteRow.implicitHeight + 24
        radius: Metrics.radiusL
        color: Metrics.tint(page.modeColor, 0.08)
        border.width: 1
        border.color: Metrics.tint(page.modeColor, 0.3)
        RowLayout {
            id: noteRow
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            spacing: Metrics.spaceMl
            AppIcon { width: 18; height: 18; name: "info"; color: page.modeColor }
            Label {
                objectName: "modeNoteText"
                text: page.revoking ? "Only items with an existing permission can be revoked."
                                    : "Granted items stay open to this person until their access is revoked."
                color: page.modeColor
                font.pixelSize: Metrics.fontSm
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    // The icon of an item: fetched without the session, a fallback while there is none.
    component ItemIcon: Item {
        id: itemIcon
        required property string path
        required property string fallback
        width: 44
        height: 44
        Rectangle {
            anchors.fill: parent
            radius: Metrics.radiusL
            color: Metrics.tint(UMTheme.accent, 0.08)
            visible: picture.status !== Image.Ready
        }
        Image {
            id: picture
            anchors.fill: parent
            source: AccessTypes.plainIconSource(itemIcon.path)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: false
            sourceSize.width: 88
            sourceSize.height: 88
        }
        Rectangle { id: iconMask; anchors.fill: parent; radius: Metrics.radiusM; visible: false }
        OpacityMask {
            anchors.fill: parent
            source: picture
            maskSource: iconMask
            visible: picture.status === Image.Ready
        }
        ProgressBar {
            anchors.centerIn: parent
            width: 30
            visible: picture.status === Image.Loading
            value: picture.progress
            indeterminate: picture.progress <= 0
        }
        AppIcon {
            anchors.centerIn: parent
            width: picture.status === Image.Error ? 28 : 24
            height: width
            name: itemIcon.fallback
            color: UMTheme.accent
            visible: picture.status === Image.Null || picture.status === Image.Error
        }
    }

    component SelectableItemCard: Card {
        id: item
        required property int index
        // The row's roles: id, name, iconPath, accessType.
        required property var model
        required property bool selected
        required property string fallbackIcon
        required property string kind
        objectName: kind + "Card_" + index
        implicitHeight: row.implicitHeight + 24
        opacity: 0
        NumberAnimation {
            target: item
            property: "opacity"
            running: true
            from: 0; to: 1
            duration: UMTheme.entranceMs(200, 40, item.index, 8)
            easing.type: Easing.OutCubic
        }
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceL
            anchors.rightMargin: Metrics.spaceS
            spacing: Metrics.spaceL
            ItemIcon { path: item.model && item.model.iconPath ? item.model.iconPath : ""; fallback: item.fallbackIcon }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXxs
                AccessCardTitle {
                    objectName: "itemName"
                    // A row on its way out has no roles left.
                    text: item.model ? item.model.name : ""
                }
                Label {
                    objectName: "itemAccessType"
                    visible: page.revoking
                    text: item.model ? "Access Type: " + item.model.accessType : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.fontS
                    color: UMTheme.mutedText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            CheckBox {
                objectName: "itemCheck"
                checked: item.selected
                Material.accent: page.modeColor
                onToggled: {
                    if (item.kind === "file")
                        access.toggleFileSelection(item.model.id, checked)
                    else
                        access.toggleQuizSetSelection(item.model.id, checked)
                }
            }
        }
    }

    ConfirmDialog {
        id: revokeDialog
        objectName: "revokeDialog"
        property int count
        function ask(count: int): void {
            revokeDialog.count = count
            open()
        }
        width: Math.min(page.width - 48, 400)
        title: "Confirm Revoke"
        message: "Revoke access for " + revokeDialog.count + " selected item(s)?"
        messageName: "revokeDialogText"
        cancelName: "revokeCancel"
        confirmName: "revokeConfirm"
        confirmText: "Revoke"
        confirmColor: page.revokeRed
        onConfirmed: pageState.confirmRevoke()
    }

    // The page's own messages at its foot: green for a success, red for a problem.
    Popup {
        id: snack
        objectName: "grantSnack"
        property string text
        property bool isError
        function show(text: string, isError: bool): void {
            snack.text = text
            snack.isError = isError
            snackTimer.interval = isError ? 5000 : 3000
            open()
            snackTimer.restart()
        }
        parent: Overlay.overlay
        x: (parent.width - width) / 2
        y: parent.height - height - bottomBar.height - 16
        width: Math.min(parent.width - 32, 520)
        padding: Metrics.spaceLx
        closePolicy: Popup.NoAutoClose
        background: Rectangle { radius: Metrics.radiusL; color: snack.isError ? page.revokeRed : UMTheme.success }
        contentItem: RowLayout {
            spacing: Metrics.spaceMl
            AppIcon { width: 20; height: 20; name: snack.isError ? "info" : "check"; color: "white" }
            Label {
                objectName: "grantSnackText"
                text: snack.text
                color: "white"
                font.pixelSize: Metrics.fontM
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Timer { id: snackTimer; onTriggered: snack.close() }
    }

    BusyIndicator {
        objectName: "bodySpinner"
        anchors.centerIn: parent
        visible: pageState.bodyLoading
        running: visible
    }

    // The two lists in one scroll: the person, the mode and its note on top (with the files'
    // header), then the files and the quiz sets, each under its header. Only the rows in view
    // are made; every row but the top's is led by the gap the page keeps between its parts.
    SectionedListView {
        id: scroller
        objectName: "grantScroller"
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        visible: !pageState.bodyLoading
        topMargin: Metrics.spaceXl
        bottomMargin: Metrics.spaceXl
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        lists: [pageState.files, pageState.quizSets]
        // Pull down past the top to reload every list from page 1.
        refreshThreshold: 70
        onRefreshRequested: access.refreshAll(page.userId)

        rowPart: Item {
            id: itemRow
            required property SectionSlot slot
            readonly property bool files: slot.sectionIndex === 0
            height: Metrics.spaceLx + itemCard.height
            SelectableItemCard {
                id: itemCard
                x: 16
                y: Metrics.spaceLx
                width: parent.width - 32
                index: itemRow.slot.sectionRow
                model: itemRow.slot.model
                kind: itemRow.files ? "file" : "quizSet"
                fallbackIcon: itemRow.files ? "file" : "quiz"
                // A row being removed has no id left.
                selected: itemRow.slot.model !== null && typeof itemRow.slot.model.id === "number"
                          && (itemRow.files ? access.selectedFileCount >= 0 && access.isFileSelected(itemRow.slot.model.id)
                                            : access.selectedQuizSetCount >= 0 && access.isQuizSetSelected(itemRow.slot.model.id))
            }
        }
        headerPart: Column {
            id: header
            required property SectionSlot slot
            readonly property bool files: slot.sectionIndex === 0
            readonly property PagedListModel list: files ? pageState.files : pageState.quizSets
            topPadding: files ? 0 : Metrics.spaceLx
            spacing: Metrics.spaceLx
            // The page's top comes with the first list's header.
            PersonCard { visible: header.files; x: 16; width: header.width - 32 }
            Card {
                visible: header.files
                x: 16
                width: header.width - 32
                implicitHeight: 56
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: Metrics.spaceS
                    spacing: Metrics.spaceXs
                    ModeTab { label: "Grant Access"; iconName: "lockOpen"; tint: page.grantBlue; value: GrantAccessPageState.Grant }
                    ModeTab { label: "Revoke Access"; iconName: "lock"; tint: page.revokeRed; value: GrantAccessPageState.Revoke }
                }
            }
            ModeNote { visible: header.files; x: 16; width: header.width - 32 }
            Rectangle { visible: !header.files; x: 16; width: header.width - 32; height: 1; color: UMTheme.borderGrey }
            AccessSectionHeader {
                objectName: header.files ? "filesHeader" : "quizSetsHeader"
                striped: true
                x: 16
                width: header.width - 32
                title: header.files ? "Files" : "Quiz Sets"
                count: header.list ? header.list.count : 0
            }
        }
        emptyPart: SectionEmptyRow {
            id: emptyRow
            readonly property bool files: emptyRow.slot.sectionIndex === 0
            gap: Metrics.spaceLx
            cardHeight: 96
            iconName: emptyRow.files ? "file" : "quiz"
            text: emptyRow.files ? "No files available" : "No quiz sets available"
            Card { anchors.fill: parent }
        }
        footerPart: SectionMoreRow {
            id: footer
            readonly property PagedListModel list: footer.slot.sectionIndex === 0 ? pageState.files : pageState.quizSets
            shown: footer.list !== null && footer.list.isLoadingMore
            gap: Metrics.spaceLx
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: barColumn.implicitHeight + 32
        color: "white"
        border.width: 1
        border.color: UMTheme.borderGrey

        ColumnLayout {
            id: barColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: Metrics.spaceMl

            RowLayout {
                objectName: "selectionSummary"
                visible: pageState.selectedTotal > 0
                spacing: Metrics.spaceL
                AppIcon { width: 22; height: 22; name: "checklist"; color: page.modeColor }
                ColumnLayout {
                    spacing: 0
                    Label { objectName: "summaryTitle"; text: pageState.summaryTitle; font.pixelSize: Metrics.fontM; font.bold: true; color: UMTheme.darkText }
                    Label { objectName: "summaryDetail"; text: pageState.summaryDetail; font.pixelSize: Metrics.fontS; color: UMTheme.mutedText }
                }
            }

            Button {
                id: actionButton
                objectName: "actionButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                enabled: pageState.canAct
                font.capitalization: Font.MixedCase
                onClicked: pageState.act()
                background: Rectangle {
                    radius: Metrics.radiusL
                    color: actionButton.enabled ? page.modeColor : UMTheme.borderGrey
                }
                contentItem: RowLayout {
                    spacing: Metrics.spaceMl
                    Item { Layout.fillWidth: true }
                    AppIcon {
                        visible: !access.isGranting
                        width: 20
                        height: 20
                        name: page.revoking ? "lock" : "lockOpen"
                        color: "white"
                    }
                    BusyIndicator {
                        objectName: "actionSpinner"
                        visible: access.isGranting
                        running: visible
                        implicitWidth: 22
                        implicitHeight: 22
                        Material.accent: "white"
                    }
                    Label {
                        text: page.revoking ? "Revoke Selected Items" : "Grant Access to Selected Items"
                        color: "white"
                        font.pixelSize: Metrics.fontMl
                        font.bold: true
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
