import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Ovik

// A card's action menu behind its button: `openBelow()` opens it under the button, its right
// edge at the button's, kept inside the window however near the edge the card lies, where
// the pointer is having no say. Opened from the keyboard, its first entry is highlighted, so
// Up, Down and Return choose at once.
Menu {
    id: menu

    // The button it opens from.
    property Item button: null

    function openBelow(): void {
        const from = (menu.button ? menu.button : menu.parent) as Item
        if (!from)
            return
        // Read before the menu takes the focus from the button.
        const byKey = (from as T.AbstractButton)?.visualFocus === true
        menu.popup(from, from.width - menu.implicitWidth, from.height)
        if (byKey)
            menu.currentIndex = 0
    }

    margins: Metrics.spaceM
}
