import QtQuick

// Holds a form's keyboard focus while its request runs, so no field shows a caret that
// the request has taken out of use, then gives it back where the person was.
Item {
    id: holder
    objectName: "sendingFocus"

    property Item returnTo: null

    function hold(): void {
        holder.returnTo = holder.Window.activeFocusItem
        holder.forceActiveFocus()
    }

    // To `target`, unless the person has moved the focus on since.
    function release(target: Item): void {
        holder.returnTo = null
        if (!holder.activeFocus || target === null)
            return
        target.forceActiveFocus()
    }

    // To what had the focus before the request, or to `fallback` when that is gone.
    function giveBack(fallback: Item): void {
        let target = fallback
        const before = holder.returnTo
        if (before !== null && before.visible && before.enabled)
            target = before
        holder.release(target)
    }
}
