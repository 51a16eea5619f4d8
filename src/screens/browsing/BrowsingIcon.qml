import QtQuick
import Ovik

// A line symbol of the content pages, in their muted colour unless given another.
AppIcon {
    color: FolderTheme.textSecondary
}
