import QtQuick
import QtQuick.Shapes
import Ovik

// A line symbol of the catalogue screens, drawn from a path on a 24 by 24 grid.
Shape {
    id: icon

    property string name
    property color color: AppColors.icon
    property real strokeWidth: 2
    property bool filled: false

    // A function rather than a table property: a table would be built anew for every icon
    // of every card.
    function pathOf(symbol: string): string {
        switch (symbol) {
        case "back": return "M19 12H5M11 6l-6 6 6 6"
        case "close": return "M6 6l12 12M18 6L6 18"
        case "refresh": return "M20 11a8 8 0 1 0-2.3 5.7M20 5v6h-6"
        case "search": return "M11 4a7 7 0 1 0 0 14 7 7 0 1 0 0-14zM16.2 16.2L21 21"
        case "more": return "M12 5.5v.5M12 11.75v.5M12 18v.5"
        case "folder": return "M3 6h6l2 2h10v11H3z"
        case "folderOpen": return "M3 19V6h6l2 2h8v3M3 19l3-8h16l-3 8z"
        case "newFolder": return "M3 6h6l2 2h10v11H3zM12 11v5M9.5 13.5h5"
        case "rename": return "M4 20h4L19 9l-4-4L4 16zM13 7l4 4M14 20h6"
        case "edit": return "M4 20h4L19 9l-4-4L4 16zM13 7l4 4"
        case "delete": return "M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6"
        case "file": return "M6 3h8l4 4v14H6zM14 3v4h4"
        case "pdf": return "M6 3h8l4 4v14H6zM14 3v4h4M9 12h6M9 15h6M9 18h4"
        case "image": return "M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6M15.5 7.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 1 0 0-3z"
        case "audio": return "M9 18V6l11-2v12M9 18a3 3 0 1 1-6 0 3 3 0 1 1 6 0zM20 16a3 3 0 1 1-6 0 3 3 0 1 1 6 0z"
        case "video": return "M3 6h13v12H3zM16 10l5-3v10l-5-3"
        case "document": return "M6 3h8l4 4v14H6zM14 3v4h4M9 11h6M9 14h6M9 17h6"
        case "upload": return "M12 16V4M7 9l5-5 5 5M4 17v3h16v-3"
        case "attach": return "M16.5 7.5l-7.5 7.5a2 2 0 0 0 2.8 2.8l7.7-7.7a4 4 0 0 0-5.7-5.7l-7.7 7.7a6 6 0 0 0 8.5 8.5l6.2-6.2"
        case "camera": return "M3 8h4l2-3h6l2 3h4v11H3zM12 10a3.5 3.5 0 1 0 0 7 3.5 3.5 0 1 0 0-7z"
        case "quiz": return "M5 3h14v18H5zM8.5 8h7M8.5 12h7M8.5 16h4"
        case "question": return "M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.6V14M12 17v.5"
        case "timer": return "M12 6a7.5 7.5 0 1 0 0 15 7.5 7.5 0 1 0 0-15zM12 10v4l2.5 1.5M9.5 2.5h5"
        case "checkSmall": return "M5 12.5l4.5 4.5L19 7.5"
        case "checkCircle": return "M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM8 12.5l3 3 5-6"
        case "crossCircle": return "M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM9 9l6 6M15 9l-6 6"
        case "toggle": return "M7 7h10a5 5 0 0 1 0 10H7A5 5 0 0 1 7 7zM16 9.5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 1 0 0-5z"
        case "publish": return "M12 20V8M7 13l5-5 5 5M5 4h14"
        case "open": return "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6"
        case "imagePlaceholder": return "M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6"
        }
        return ""
    }

    implicitWidth: 24
    implicitHeight: 24

    ShapePath {
        strokeColor: icon.color
        strokeWidth: icon.strokeWidth
        fillColor: icon.filled ? icon.color : "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        scale: Qt.size(icon.width / 24, icon.height / 24)
        PathSvg { path: icon.pathOf(icon.name) }
    }
}
