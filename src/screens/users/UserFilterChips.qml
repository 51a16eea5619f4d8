pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The role chips "All", "Users" and "Admins", in a row that scrolls sideways when narrow. A
// tap sets the view model's role and loads page 1, also on the chip already selected.
Flickable {
    id: chips

    required property ManageUserViewModel viewModel

    // Room above and below the chips for the focus ring, which the clip would cut; the
    // screen takes it back with negative margins.
    readonly property int ringRoom: 4

    implicitHeight: 36 + 2 * ringRoom
    contentWidth: row.implicitWidth + 32
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    component FilterChip: CardButton {
        id: chip
        required property string label
        required property string role
        readonly property bool selected: chips.viewModel.role === role
        objectName: "chip_" + (role === "" ? "all" : role)
        implicitHeight: 36
        implicitWidth: implicitContentWidth + 36
        focusRadius: 18
        text: chip.label
        Accessible.checkable: true
        Accessible.checked: chip.selected
        onActivated: {
            chips.viewModel.role = chip.role
            chips.viewModel.loadUsers(chip)
        }
        background: Rectangle {
            radius: 18
            color: chip.selected ? UMTheme.accent : "white"
            border.width: chip.selected ? 0 : 1
            border.color: UMTheme.borderGrey
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        contentItem: Label {
            text: chip.label
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Metrics.fontM
            font.bold: chip.selected
            color: chip.selected ? "white" : UMTheme.mutedText
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }

    Row {
        id: row
        x: 16
        y: chips.ringRoom
        spacing: Metrics.spaceMl
        FilterChip { label: "All"; role: "" }
        FilterChip { label: "Users"; role: "user" }
        FilterChip { label: "Admins"; role: "admin" }
    }
}
