import QtQuick
import Ovik

// A catalogue bottom sheet: the shared sheet in the catalogue's colours.
BottomSheet {
    accent: FolderTheme.accent
    iconFill: FolderTheme.sheetIconColor
    handleColor: FolderTheme.sheetHandle
    titleColor: FolderTheme.textPrimary
    subtitleColor: FolderTheme.textSecondary
}
