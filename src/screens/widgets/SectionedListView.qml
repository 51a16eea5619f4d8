pragma ComponentBehavior: Bound
import QtQuick
import Ovik

// A view over several paged lists shown one after the other, each as a section of a
// SectionedListModel: a header row, the list's rows (or one empty row while it has none)
// and a footer row. Only the rows in view are made, each of the part its page gives for the
// row's kind (a kind without a part takes no room); a next page comes in as inserted rows,
// so the rows shown and the scroll position stay. It pages its lists as PagedScroll does.
ListView {
    id: view

    // The lists, in the order they are shown (PagedListModel objects).
    property var lists: []
    // The lists that page, in the order they are asked: all of them unless told otherwise.
    property var pagedLists: lists
    // The parts of the rows, by kind. Each is made with `slot`, the SectionSlot of the row it
    // stands in, and the view's width.
    property Component headerPart: null
    property Component rowPart: null
    property Component emptyPart: null
    property Component footerPart: null
    property alias refreshThreshold: paging.refreshThreshold
    property alias pagingActive: paging.active

    signal refreshRequested()

    model: SectionedListModel { sections: view.lists }

    delegate: SectionSlot {
        id: slot
        property Item content: null

        width: ListView.view.width
        height: content ? content.height : 0
        Component.onCompleted: {
            const part = slot.kind === "row" ? view.rowPart : slot.kind === "header" ? view.headerPart
                       : slot.kind === "empty" ? view.emptyPart : view.footerPart
            if (part)
                content = part.createObject(slot, { slot: slot, width: Qt.binding(() => slot.width) })
        }
    }

    PagedScroll {
        id: paging
        flickable: view
        models: view.pagedLists
        onRefreshRequested: view.refreshRequested()
    }
}
