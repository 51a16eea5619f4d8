import QtQuick
import QtQuick.Controls
import Ovik

// A text that acts as a link: primary colour, underlined on hover.
Label {
    id: link

    signal clicked()

    color: AppColors.primary
    font.pixelSize: 14
    font.bold: true
    font.underline: area.containsMouse
    Accessible.role: Accessible.Link
    Accessible.onPressAction: link.clicked()

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -6
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
