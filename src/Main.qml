pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

ApplicationWindow {
    id: appWindow

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "OVIK APP"

    Material.theme: Material.Light
    Material.primary: AppColors.primary
    Material.accent: AppColors.primary

    BannerHost {
        id: bannerHost
        window: appWindow
    }

    AppNavigator {
        id: navigator
        window: appWindow
    }

    StackView {
        id: stack
        anchors.fill: parent
    }

    BannerOverlay {
        anchors.fill: parent
        host: bannerHost
        z: 1000
    }
}
