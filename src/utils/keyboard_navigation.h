#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Desktop keyboard use of one window, for every screen at once: Return and Enter press the
// focused button as Space does; in a dialog they accept it when no button has the focus;
// while a modal sheet or dialog is open, nothing beneath it is pressed by a key; and Tab
// leaves a multi-line field as it leaves any other.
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

Q_SIGNALS:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleReturn(QKeyEvent *event);
    bool moveOutOfTextArea(bool forward);

    QPointer<QQuickWindow> m_window;
    // The button a Return press went to, which its release must reach as well.
    QPointer<QQuickItem> m_pressedButton;
};
