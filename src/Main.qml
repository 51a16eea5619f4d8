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
    // Labels are shown as written, not in the capitals the Material style gives buttons and
    // tabs; every control and popup of the window inherits this.
    font.capitalization: Font.MixedCase

    BannerHost {
        id: bannerHost
        window: appWindow
    }

    AppNavigator {
        id: navigator
        window: appWindow
        currentPage: stack.currentItem

        onNavigationRequested: (operation, screen, properties, page) => stack.navigate(operation, screen, properties, page)
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: ScreenRoutes.urlFor("FlashScreen")

        pushEnter: PageSlide { fromX: stack.slideWidth; fromOpacity: 0; toOpacity: 1 }
        pushExit: PageSlide { toX: -stack.slideWidth; fromOpacity: 1; toOpacity: 0 }
        popEnter: PageSlide { fromX: -stack.slideWidth; fromOpacity: 0; toOpacity: 1 }
        popExit: PageSlide { toX: stack.slideWidth; fromOpacity: 1; toOpacity: 0 }
        replaceEnter: PageSlide { fromX: stack.slideWidth; fromOpacity: 0; toOpacity: 1 }
        replaceExit: PageSlide { toX: -stack.slideWidth; fromOpacity: 1; toOpacity: 0 }

        readonly property real slideWidth: (mirrored ? -0.5 : 0.5) * width

        // The style's slide and fade, run by the render thread, so that the interface thread
        // does not wait for each frame of them. An animator writes its value to the page only
        // once it stops.
        // The fade comes first: the stack hands a transition the page's x alone, and an
        // animator of a transition takes its own from and to only while no animation before
        // it has claimed a property; behind the slide the fade would run from 0 to 0 and
        // leave the page undrawn.
        component PageSlide: Transition {
            id: slide
            property real fromX: 0
            property real toX: 0
            property real fromOpacity
            property real toOpacity
            OpacityAnimator { from: slide.fromOpacity; to: slide.toOpacity; duration: 200; easing.type: Easing.OutCubic }
            XAnimator { from: slide.fromX; to: slide.toX; duration: 200; easing.type: Easing.OutCubic }
        }

        function navigate(operation: int, screen: string, properties: var, page: var): void {
            if (operation === AppNavigator.Pop) {
                // The quiz question page may refuse the window's back action (a learner's
                // sound playing).
                const quizPage = currentItem as QuizQuestionPage
                if (!page && quizPage && !quizPage.requestBack())
                    return
                if (depth > 1 && (!page || currentItem === page))
                    pop()
                return
            }
            if (operation === AppNavigator.PopToFirst) {
                if (depth > 1)
                    pop(get(0))
                return
            }
            const url = ScreenRoutes.urlFor(screen)
            if (url === "") {
                console.warn("no screen named", screen)
                return
            }
            switch (operation) {
            case AppNavigator.Push:
                push(url, properties)
                break
            case AppNavigator.Replace:
                // A page that has already left the stack has nothing left to replace.
                if (page && find(item => item === page))
                    replace(page, url, properties)
                break
            case AppNavigator.PushAndClear:
                if (page)
                    replace(null, page)
                else
                    replace(null, url, properties)
                break
            }
        }
    }

    // The desktop's back key (Alt+Left) pops the page, as the pages' back buttons do.
    Shortcut {
        // 6.4's qmllint does not find QtQuick's StandardKey.
        sequences: [StandardKey.Back] // qmllint disable unqualified
        // Not while a sheet or dialog is open over the page.
        onActivated: {
            if (!keyboardNavigation.isModalOpen())
                stack.navigate(AppNavigator.Pop, "", {}, null)
        }
    }

    BannerOverlay {
        host: bannerHost
    }

    KeyboardNavigation {
        id: keyboardNavigation
        window: appWindow
    }

    FocusRing {
        objectName: "focusRing"
        target: appWindow.activeFocusItem
        home: appWindow.contentItem
    }
}
