#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The dialog behind every file picker: one file, or several with `multiple`, of one kind
// ("image", "audio", "video" or "any"). It is the desktop's own dialog where the platform
// offers one and Qt's widget dialog otherwise; both are used by keyboard alone (the widget
// dialog opens with its name field focused, Return opens the file). It opens in the folder of
// the last pick of its kind. It needs a QApplication; without one `available` is false.
class FilePickerDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QString kind MEMBER m_kind)
    Q_PROPERTY(bool multiple MEMBER m_multiple)

public:
    using QObject::QObject;
    ~FilePickerDialog() override;

    [[nodiscard]] static bool isAvailable();
    [[nodiscard]] bool isVisible() const;
    // The dialog while it is shown (tests choose in it).
    [[nodiscard]] QFileDialog *dialog() const { return qobject_cast<QFileDialog *>(m_dialog.data()); }

    // The extensions a kind offers, in lower case; none for "any".
    [[nodiscard]] static QStringList extensionsFor(const QString &kind);
    // The dialog's filters for a kind. Each pattern matches its extension in any case
    // (IMG_0001.JPG, talk.M4A), since the desktops' dialogs match patterns case by case;
    // "any" gives "All files".
    Q_INVOKABLE [[nodiscard]] static QStringList nameFiltersFor(const QString &kind);
    // The folder of this run's last pick of the kind, while it exists; else the home folder.
    [[nodiscard]] static QString startFolderFor(const QString &kind);

    // Shows the dialog without blocking, over the given window; `accepted` follows with
    // what was chosen, and the window gets the keyboard back when the dialog closes.
    Q_INVOKABLE void open(QWindow *over = nullptr);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void accepted(const QList<QUrl> &files);
    void rejected();
    void visibleChanged();

private:
    QString m_title;
    QString m_kind = QStringLiteral("any");
    bool m_multiple = false;
    // Held as a widget: it is read while the dialog is being destroyed, when it is one no more.
    QPointer<QWidget> m_dialog;
    QPointer<QWindow> m_over;
};
