import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Ovik

// A card's action menu behind its button: `openBelow()` opens it under the button, its right
// edge at the button's, kept inside the window however near the edge the card lies, where
// the pointer is having no say. Opened from the keyboard, its first shown entry is highlighted, so
// Up, Down and Return choose at once.
Menu {
    id: menu

    // The button it opens from.
    property Item button: null

    property bool fromKeyboard: false

    function openBelow(): void {
        const from = (menu.button ? menu.button : menu.parent) as Item
        if (!from)
            return
        // The Templates type: the Controls name does not match a button made on the template.
        menu.fromKeyboard = (from as T.AbstractButton)?.visualFocus === true
        menu.popup(from, from.width - menu.implicitWidth, from.height)
    }

    // Set once open: while it opens, the menu takes the focus and clears its highlight. The
    // first entry shown, as a menu may hide some.
    onOpened: {
        if (!menu.fromKeyboard)
            return
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.visible && entry.enabled) {
                menu.currentIndex = i
                return
            }
        }
    }

    margins: Metrics.spaceM
}
