import QtQuick
import Ovik

// A folder of a folder list, the list's delegate: its name, what the page says under it,
// and the chevron to its page.
BrowsingCard {
    required property int index

    order: index
    objectName: "folderCard_" + index
    width: ListView.view ? ListView.view.width : 0
    titleName: "folderName"
    chevron: true
}
