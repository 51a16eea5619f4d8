/*
 * Runs one file dialog at a time and reports its result through signals. open() builds the dialog
 * from the title, kind and multiple properties, connects it and returns at once; accepted or
 * rejected comes later. The dialog deletes itself on closing, which clears m_dialog and so allows
 * the next open(). The folder of each accepted local pick is kept by kind and shared by all
 * pickers in the process.
 */
#include "utils/file_picker_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

// Where the last pick of each kind was made, for this run.
QHash<QString, QString> &lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

// "*.m4a" as "*.[mM]4[aA]": a glob that matches the extension in any case.
QString anyCasePattern(const QString &extension)
{
    QString pattern = QStringLiteral("*.");
    for (const QChar c : extension) {
        if (c.isLetter())
            pattern += u'[' + c.toLower() + c.toUpper() + u']';
        else
            pattern += c;
    }
    return pattern;
}

} // namespace

FilePickerDialog::~FilePickerDialog()
{
    // The dialog has no parent to delete it. If it has already deleted itself, the pointer is null
    // and this does nothing.
    delete m_dialog;
}

bool FilePickerDialog::isAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool FilePickerDialog::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

QStringList FilePickerDialog::extensionsFor(const QString &kind)
{
    if (kind == u"image")
        return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                QStringLiteral("webp"), QStringLiteral("bmp")};
    if (kind == u"audio")
        return {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"), QStringLiteral("m4a"),
                QStringLiteral("aac")};
    if (kind == u"video")
        return {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"), QStringLiteral("mkv"),
                QStringLiteral("webm")};
    return {};
}

QStringList FilePickerDialog::nameFiltersFor(const QString &kind)
{
    const QStringList extensions = extensionsFor(kind);
    // An unknown kind ends here too, just like "any".
    if (extensions.isEmpty())
        return {QStringLiteral("All files (*)")};
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(anyCasePattern(extension));
    // Only image, audio and video get this far, so the last branch can assume video. A kind added
    // to extensionsFor() needs its own name here.
    const QString name = kind == u"image" ? QStringLiteral("Images") : kind == u"audio" ? QStringLiteral("Audio")
                                                                                        : QStringLiteral("Video");
    return {name + QStringLiteral(" (") + patterns.join(u' ') + u')'};
}

QString FilePickerDialog::startFolderFor(const QString &kind)
{
    const QString last = lastFolders().value(kind);
    // The remembered folder may have been deleted or unmounted since the pick.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void FilePickerDialog::open(QWindow *over)
{
    // m_dialog stays set until the dialog is destroyed, so a call made from an accepted handler is
    // still ignored.
    if (!isAvailable() || m_dialog)
        return;
    auto *dialog = new QFileDialog(nullptr, m_title, startFolderFor(m_kind));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The any-case patterns are for matching; the filter list shows each filter's name.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(nameFiltersFor(m_kind));
    dialog->setWindowModality(Qt::ApplicationModal);
    m_over = over;
    if (over) {
        // Kept above the application's window and centred on it, by the desktop's dialog too.
        (void)dialog->winId();
        // windowHandle() is null until the native window exists, which the winId() call forces.
        dialog->windowHandle()->setTransientParent(over);
    }
    m_dialog = dialog;
    connect(dialog, &QFileDialog::accepted, this, [this, dialog] {
        const QList<QUrl> files = dialog->selectedUrls();
        // Picking /music/a.mp3 stores /music. An empty or remote selection leaves the remembered
        // folder as it was.
        if (!files.isEmpty() && files.first().isLocalFile())
            lastFolders().insert(m_kind, QFileInfo(files.first().toLocalFile()).absolutePath());
        Q_EMIT accepted(files);
    });
    connect(dialog, &QFileDialog::rejected, this, &FilePickerDialog::rejected);
    // finished follows both accepting and rejecting, so the window is reactivated in one place.
    connect(dialog, &QFileDialog::finished, this, [this] {
        if (m_over)
            m_over->requestActivate();
        Q_EMIT visibleChanged();
    });
    connect(dialog, &QObject::destroyed, this, &FilePickerDialog::visibleChanged);
    dialog->open();
    Q_EMIT visibleChanged();
}

void FilePickerDialog::close()
{
    // Rejecting sends the same rejected and finished signals as a cancel by the user; without a
    // dialog nothing happens.
    if (QFileDialog *dialog = this->dialog())
        dialog->reject();
}
