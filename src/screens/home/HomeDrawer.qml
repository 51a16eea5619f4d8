pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The side drawer of a home screen: who is signed in, then one row per tile. A row
// closes the drawer before its action runs. Its content is made when it first begins to
// open (a tap on the menu or a drag from the edge), not with the home, which is built while
// the splash gives way to it.
Drawer {
    id: drawer

    property var tiles: []
    property string name
    property string email
    property string badge
    property color badgeColor: AppColors.primary
    // The home page the drawer belongs to (a drawer is not hidden with the page it is declared in).
    property Item shownWith: null
    // The picture or initials at the head: made with the home, shown once the content is.
    property Item avatar
    // Made by the first opening.
    property HomeDrawerContent content: null

    signal activated(string tileId)

    width: Math.min(320, (parent ? parent.width : 400) * 0.82)
    height: parent ? parent.height : 0
    edge: Qt.LeftEdge
    // A home that is not shown (covered by a page, or still being made) opens no drawer
    // from the window's edge.
    interactive: drawer.shownWith !== null && drawer.shownWith.visible

    background: Rectangle { color: HomeTheme.surface }

    onAboutToShow: {
        if (!content)
            content = contentComponent.createObject(drawer.contentItem)
    }

    Component {
        id: contentComponent
        HomeDrawerContent {
            anchors.fill: parent
            tiles: drawer.tiles
            name: drawer.name
            email: drawer.email
            badge: drawer.badge
            badgeColor: drawer.badgeColor
            avatar: drawer.avatar
            onRowClicked: tileId => {
                drawer.close()
                drawer.activated(tileId)
            }
        }
    }
}
