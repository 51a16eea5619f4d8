import QtQuick
import Ovik

// A line icon drawn from a path on a 24 by 24 grid, in one colour.
Canvas {
    id: icon

    property string name
    // A path of the caller's own on the same grid, drawn instead of a named one.
    property string path
    property color color: AppColors.icon
    property real strokeWidth: 2
    // Closed shapes (the play triangle) may be filled as well as outlined.
    property bool filled: false

    readonly property var paths: ({
        "menu": "M4 6.5h16M4 12h16M4 17.5h16",
        "back": "M19 12H5M11 6l-6 6 6 6",
        "close": "M6 6l12 12M18 6L6 18",
        "chevronRight": "M9 6l6 6-6 6",
        "lock": "M5.5 11h13v9.5h-13zM8 11V8a4 4 0 0 1 8 0v3M12 14.5v2.5",
        "lockReset": "M5.5 11h13v9.5h-13zM8 11V8a4 4 0 0 1 8 0v3M9.5 15.5l2 2 3-3",
        "email": "M3 6h18v12H3zM3.5 6.5l8.5 6.5 8.5-6.5",
        "eye": "M2.5 12s3.5-6.5 9.5-6.5 9.5 6.5 9.5 6.5-3.5 6.5-9.5 6.5S2.5 12 2.5 12zM12 9a3 3 0 1 0 0 6 3 3 0 1 0 0-6z",
        "eyeOff": "M2.5 12s3.5-6.5 9.5-6.5 9.5 6.5 9.5 6.5-3.5 6.5-9.5 6.5S2.5 12 2.5 12zM12 9a3 3 0 1 0 0 6 3 3 0 1 0 0-6zM4 4l16 16",
        "person": "M12 4a4 4 0 1 0 0 8 4 4 0 1 0 0-8zM4.5 20.5c0-4 3.5-6 7.5-6s7.5 2 7.5 6",
        "phone": "M6 3.5h3l1.5 4.5-2 1.5a11 11 0 0 0 6 6l1.5-2 4.5 1.5v3a2 2 0 0 1-2 2A16.5 16.5 0 0 1 4 5.5a2 2 0 0 1 2-2z",
        "camera": "M3 8h4l2-3h6l2 3h4v11H3zM12 10a3.5 3.5 0 1 0 0 7 3.5 3.5 0 1 0 0-7z",
        "addPhoto": "M3 8h4l2-3h4M3 8v11h18v-7M12 10a3.5 3.5 0 1 0 0 7 3.5 3.5 0 1 0 0-7zM19 2.5v6M16 5.5h6",
        "gallery": "M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6M15.5 7.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 1 0 0-3z",
        "delete": "M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6",
        "edit": "M4 20h4L19 9l-4-4L4 16zM13 7l4 4",
        "check": "M5 12.5l4.5 4.5L19 7.5",
        "circle": "M12 4a8 8 0 1 0 0 16 8 8 0 1 0 0-16z",
        "info": "M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM12 11v6M12 7.5v0.5",
        "bell": "M6 17v-6a6 6 0 0 1 12 0v6l2 2H4zM10 21.5h4",
        "megaphone": "M3 10v4h3l6 4V6l-6 4zM15.5 9a4 4 0 0 1 0 6M18 6.5a7.5 7.5 0 0 1 0 11",
        "calendar": "M4 6h16v14H4zM4 10h16M8 3.5v4M16 3.5v4",
        "file": "M6 3h8l4 4v14H6zM14 3v4h4",
        "pdf": "M6 3h8l4 4v14H6zM14 3v4h4M8.5 12h7v5h-7z",
        "document": "M6 3h8l4 4v14H6zM14 3v4h4M9 12h6M9 15h6M9 18h4",
        "table": "M4 5h16v14H4zM4 10h16M4 14.5h16M10 5v14",
        "article": "M5 4h14v16H5zM8 8h8M8 12h8M8 16h5",
        "video": "M3 7h12v10H3zM15 10.5l6-3.5v10l-6-3.5z",
        "audio": "M9 17V5l10-2v12M9 17a2.5 2.5 0 1 1-5 0 2.5 2.5 0 1 1 5 0zM19 15a2.5 2.5 0 1 1-5 0 2.5 2.5 0 1 1 5 0z",
        "openInNew": "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6",
        "moreVert": "M12 5v0.5M12 12v0.5M12 19v0.5",
        "search": "M10.5 4a6.5 6.5 0 1 0 0 13 6.5 6.5 0 1 0 0-13zM15.5 15.5L20 20",
        "refresh": "M19.5 12a7.5 7.5 0 1 1-2.2-5.3M19.5 4v4h-4",
        "add": "M12 5v14M5 12h14",
        "download": "M12 4v11M7 10l5 5 5-5M5 19.5h14",
        "folder": "M3 6h6l2 2h10v11H3z",
        "folderOff": "M3 6h6l2 2h10v11H3zM3 3l18 18",
        "globe": "M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM3 12h18M12 3c3.2 3 3.2 15 0 18M12 3c-3.2 3-3.2 15 0 18",
        "lockOpen": "M5.5 11h13v9.5h-13zM8 11V8a4 4 0 0 1 7.6-1.8M12 14.5v2.5",
        "shield": "M12 3l7 3v5c0 5-3.5 8.5-7 10-3.5-1.5-7-5-7-10V6z",
        "freeContent": "M3 6h6l2 2h10v11H3zM9 13.5l2 2 4-4",
        "book": "M3 5h6a3 3 0 0 1 3 3v12a2.5 2.5 0 0 0-2.5-2.5H3zM21 5h-6a3 3 0 0 0-3 3v12a2.5 2.5 0 0 1 2.5-2.5H21z",
        "chat": "M4 5h16v11H9.5L5 20v-4H4z M8 9.5h8M8 12.5h5",
        "logout": "M10 4H5v16h5M15 8l4 4-4 4M19 12H9.5",
        "login": "M14 4h5v16h-5M9 8l4 4-4 4M13 12H3.5",
        "dashboard": "M4 4h7v7H4zM13 4h7v4h-7zM13 10h7v10h-7zM4 13h7v7H4z",
        "home": "M3 11l9-8 9 8M5.5 9v11h4.5v-6h4v6h4.5V9",
        "users": "M9 5a3.5 3.5 0 1 0 0 7 3.5 3.5 0 1 0 0-7zM2.5 20c0-3.5 3-5.5 6.5-5.5s6.5 2 6.5 5.5M16 5.5a3 3 0 0 1 0 6M18 14.5c2 .6 3.5 2.2 3.5 5.5",
        "personAdd": "M10 4a4 4 0 1 0 0 8 4 4 0 1 0 0-8zM2.5 20.5c0-4 3.5-6 7.5-6s7.5 2 7.5 6M19 6.5v6M16 9.5h6",
        "moreVert": "M12 5v0.2M12 12v0.2M12 19v0.2",
        "adminShield": "M12 3l7.5 3v5.5c0 4.5-3.2 8-7.5 9.5-4.3-1.5-7.5-5-7.5-9.5V6zM8.8 12l2.2 2.2 4.2-4.2",
        "checklist": "M4 6l1.5 1.5L8 5M4 12l1.5 1.5L8 11M4 18l1.5 1.5L8 17M11 6.5h9M11 12.5h9M11 18.5h9",
        "key": "M8 10a4.5 4.5 0 1 0 0 9 4.5 4.5 0 1 0 0-9zM11.2 11.3L20 2.5M16.5 6l3 3M14 8.5l2 2",
        "mapPin": "M12 21.5s-7-6.5-7-12a7 7 0 0 1 14 0c0 5.5-7 12-7 12zM12 7a2.5 2.5 0 1 0 0 5 2.5 2.5 0 1 0 0-5z",
        "copy": "M9 9h11v11H9zM6 15H4V4h11v2",
        "facebook": "M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zM15.5 21v-7.5h3M11 13.5h7.5M15.5 13.5V10a2.5 2.5 0 0 1 2.5-2.5h1",
        "imageOff": "M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6M3 3l18 18",
        "construction": "M12 3.5l9.5 16.5h-19zM12 10v5M12 17.5v0.5",
        "quiz": "M5 3h14v18H5zM8.5 8h7M8.5 12h7M8.5 16h4",
        "play": "M8 5.5v13l10.5-6.5z",
        "pause": "M8.5 5.5v13M15.5 5.5v13",
        "fullscreen": "M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5",
        "rewind": "M11.5 6l-6 6 6 6M18.5 6l-6 6 6 6",
        "forward": "M5.5 6l6 6-6 6M12.5 6l6 6-6 6",
        "attach": "M16.5 7.5l-7.5 7.5a2 2 0 0 0 2.8 2.8l7.7-7.7a4 4 0 0 0-5.7-5.7l-7.7 7.7a6 6 0 0 0 8.5 8.5l6.2-6.2",
        "editOff": "M4 20h4L19 9l-4-4L4 16zM13 7l4 4M3 3l18 18"
    })

    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true

    onNameChanged: requestPaint()
    onPathChanged: requestPaint()
    onColorChanged: requestPaint()
    onFilledChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const drawn = icon.path !== "" ? icon.path : paths[name]
        if (!drawn || width <= 0 || height <= 0)
            return
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = color
        ctx.lineWidth = strokeWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.path = drawn
        ctx.stroke()
        if (filled) {
            ctx.fillStyle = color
            ctx.fill()
        }
    }
}
