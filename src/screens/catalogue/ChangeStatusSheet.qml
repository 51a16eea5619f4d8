pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The bottom sheet that sets a file's status to one of the status options.
FolderSheet {
    id: sheet
    objectName: "changeStatusSheet"

    required property FolderFilesViewModel viewModel
    required property int folderId
    required property var file
    property string selectedValue: CatalogueText.initialFileStatus(file.status)
    property bool waiting: false

    function destroyWhenIdle(): void {
        if (!waiting)
            destroy()
    }

    // The chosen option's row, or the first when none is chosen (of `count` rows).
    function chosenRow(count: int): Item {
        for (let i = 0; i < count; ++i) {
            const row = rows.itemAt(i) as CardButton
            if (row && row.checked)
                return row
        }
        return count > 0 ? rows.itemAt(0) : null
    }

    function update(): void {
        if (viewModel.isBusy || !sheet.beginSend())
            return
        waiting = true
        // The sheet closes whatever the answer, so this opening sends nothing more.
        viewModel.changeStatus(sheet.contentItem, file, folderId, selectedValue).then(() => {
            sheet.endSend(true)
            closeTimer.start()
        })
    }

    Timer {
        id: closeTimer
        interval: Timings.fileSheetCloseMs
        onTriggered: {
            const shown = sheet.opened
            sheet.waiting = false
            if (shown)
                sheet.close()
            else
                sheet.destroy()
        }
    }

    bodySpacing: Metrics.spaceL
    title: "Change Status"
    iconName: "toggle"
    subtitle: sheet.file.name === undefined || sheet.file.name === null ? "" : sheet.file.name
    subtitleName: "statusFileName"
    initialFocus: sheet.chosenRow(rows.count)

    Repeater {
        id: rows
        model: CatalogueText.fileStatusOptions()
        // One of a set of choices: a screen reader hears which one is checked. A click on
        // the checked row keeps it checked.
        delegate: CardButton {
            id: row
            required property var modelData
            readonly property bool chosen: modelData.value === sheet.selectedValue
            objectName: "statusOption_" + modelData.value
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXxl
            Layout.rightMargin: Metrics.spaceXxl
            implicitHeight: 60
            focusRadius: Metrics.radiusLx
            text: modelData.label
            checkable: true
            checked: chosen
            Accessible.role: Accessible.RadioButton
            onActivated: {
                sheet.selectedValue = row.modelData.value
                row.checked = Qt.binding(() => row.chosen)
            }
            background: Rectangle {
                radius: Metrics.radiusLx
                color: row.chosen ? Metrics.tint(row.modelData.color, 0.08) : "white"
                border.color: row.chosen ? row.modelData.color : FolderTheme.fieldBorder
                border.width: row.chosen ? 1.8 : 1.0
                Behavior on color { ColorAnimation { duration: 180 } }
                Behavior on border.width { NumberAnimation { duration: 180 } }
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceL
                anchors.rightMargin: Metrics.spaceLx
                spacing: Metrics.spaceL
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: Metrics.radiusMl
                    color: Metrics.tint(row.modelData.color, 0.14)
                    AppIcon { anchors.centerIn: parent; name: row.modelData.icon; color: row.modelData.color }
                }
                Label {
                    Layout.fillWidth: true
                    text: row.modelData.label
                    font.bold: row.chosen
                    color: row.chosen ? row.modelData.color : FolderTheme.textPrimary
                }
                Rectangle {
                    objectName: "checkMark"
                    implicitWidth: 24
                    implicitHeight: 24
                    radius: Metrics.radiusL
                    color: row.modelData.color
                    opacity: row.chosen ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                    AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "check"; color: "white"; strokeWidth: 2.6 }
                }
            }
        }
    }

    BusyButton {
        objectName: "updateStatus"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        Layout.topMargin: Metrics.spaceXs
        Layout.bottomMargin: Metrics.spaceHuge
        implicitHeight: 52
        busy: sheet.viewModel.isBusy
        text: "Update Status"
        onClicked: sheet.update()
    }
}
