import QtQuick
import Ovik

// One of the question screens' line icons, by its name in the area's table or AppIcon's.
AppIcon {
    property string glyph

    name: glyph
    path: AuthoringTheme.icon(glyph)
}
