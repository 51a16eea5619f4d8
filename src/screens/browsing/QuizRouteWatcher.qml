import QtQuick
import QtQuick.Templates as T

// Tells a page when the quiz loader it pushed has left the page stack, popped or replaced
// by the quiz overview once the quiz has loaded.
QtObject {
    id: watcher

    property T.StackView stack
    property Item watched: null
    property bool watching: false

    signal ended()

    // Watches the page on top of the stack, just pushed.
    function watchTop(): void {
        watched = stack ? stack.currentItem : null
        watching = watched !== null
    }

    property Connections stackChanges: Connections {
        target: watcher.stack
        function onCurrentItemChanged() {
            if (!watcher.watching)
                return
            // A page that is gone reads as null.
            if (watcher.watched !== null && watcher.stack.find(item => item === watcher.watched) !== null)
                return
            watcher.watching = false
            watcher.watched = null
            watcher.ended()
        }
    }
}
