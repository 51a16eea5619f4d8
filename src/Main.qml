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
                replace(null, url, properties)
                break
            }
        }
    }

    // The desktop's back key (Alt+Left) pops the page, as the pages' back buttons do.
    Shortcut {
        // 6.4's qmllint does not find QtQuick's StandardKey.
        sequences: [StandardKey.Back] // qmllint disable unqualified
        onActivated: stack.navigate(AppNavigator.Pop, "", {}, null)
    }

    BannerOverlay {
        host: bannerHost
    }

    KeyboardNavigation {
        window: appWindow
    }

    FocusRing {
        objectName: "focusRing"
        target: appWindow.activeFocusItem
        home: appWindow.contentItem
    }
}
