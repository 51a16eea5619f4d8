import QtQuick
import Ovik

// The paged list of notice cards, with what its cards need from their screen: what they
// offer and where their actions go. The cards read it through their view.
PagedListView {
    property bool canEdit: false
    property bool canDelete: false

    signal viewRequested(var notice)
    signal editRequested(var notice)
    signal deleteRequested(var notice)
}
