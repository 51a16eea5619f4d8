#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

// Desktop keyboard use of one window, for every screen at once: Return and Enter press the
// focused button as Space does; in a dialog they accept it when no button has the focus;
// while a modal sheet or dialog is open, nothing beneath it takes a key (Tab and the keys
// move into it, Escape closes it) and focus goes back to what opened it when it closes;
// Tab leaves a multi-line field as it leaves any other; an item that the keyboard moved the
// focus to is scrolled into view; Tab passes over what is out of sight (a swipe view's pages
// and what the pages not shown hold); and Up and Down move between the cards of one list.
class KeyboardNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // The popup (a Popup, Dialog or Drawer) whose content holds the item, else null.
    [[nodiscard]] static QObject *popupOf(const QQuickItem *item);
    // The open modal popup drawn over all others in the window, else null.
    [[nodiscard]] static QObject *topModalPopup(QQuickWindow *window);
    // Scrolls the flickables that hold the item, innermost first, by as little as brings it
    // (and a small margin) into their view.
    Q_INVOKABLE static void ensureVisible(QQuickItem *item);
    // Whether a modal sheet or dialog is open over the window's pages.
    Q_INVOKABLE [[nodiscard]] bool isModalOpen() const;

Q_SIGNALS:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onPopupClosed();

private:
    bool handleReturn(QKeyEvent *event);
    bool moveOutOfTextArea(bool forward);
    bool moveBetweenCards(bool forward);
    bool enterTopModal(QKeyEvent *event);
    void onFocusChanged();
    void restoreFocusAfter(QObject *popup);

    QPointer<QQuickWindow> m_window;
    // The button a Return press went to, which its release must reach as well.
    QPointer<QQuickItem> m_pressedButton;
    // The item that had the focus before the current one, and whether the keyboard had put
    // it there (its ring showed).
    // Held as objects, and the popup the focus was in taken when it came: the focus changes
    // while the item that had it is being destroyed, when it is an item no more.
    QPointer<QObject> m_focus;
    QPointer<QObject> m_focusPopup;
    bool m_focusByKey = false;
    // Whether the last input was a key rather than the pointer: a focus the keyboard moved
    // is scrolled into view.
    bool m_lastInputWasKey = false;
    // The direction of a Tab press being delivered: the focus it moves out of sight passes on
    // to the next stop in sight. Cleared once the press is delivered.
    std::optional<bool> m_tabForward;
    // For each open popup that took the focus, the item that had it before.
    struct Opener {
        QPointer<QObject> popup;
        QPointer<QObject> item;
        QPointer<QObject> itemPopup;
        bool byKey = false;
    };
    QList<Opener> m_openers;
};
