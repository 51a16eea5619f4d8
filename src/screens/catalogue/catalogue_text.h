#pragma once

#include "model/catalogue/file_model.h"
#include "model/catalogue/quiz_set_model.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The texts, symbols and colours that the catalogue screens show for their records, and
// where their images come from. Optional record fields arrive as they read in QML:
// undefined (or null) when absent.
class CatalogueText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A record's name as a card or title shows it (clipped, see DisplayText), or "—" without
    // one. Edit forms take the record's own, whole name.
    Q_INVOKABLE [[nodiscard]] static QString displayName(const QVariant &name);
    // "Remove "<name>" permanently? This cannot be undone.", fallback in place of an absent name.
    Q_INVOKABLE [[nodiscard]] static QString deleteQuestion(const QVariant &name, const QString &fallback);

    // A folder card's count: "No files" without a count, "1 file", else "<n> files".
    Q_INVOKABLE [[nodiscard]] static QString folderCardCount(const QVariant &fileCount);
    // The folder detail header's count: "" without a count, "1 file", else "<n> files".
    Q_INVOKABLE [[nodiscard]] static QString folderHeaderCount(const QVariant &fileCount);
    // "<total> folders total", whatever the number.
    Q_INVOKABLE [[nodiscard]] static QString foldersTotal(qint64 total);
    // The same of a total given as its decimal digits, as the list gives it to QML.
    Q_INVOKABLE [[nodiscard]] static QString foldersTotalText(const QString &total);
    // "<total> quiz set total" for 1, else "<total> quiz sets total".
    Q_INVOKABLE [[nodiscard]] static QString quizSetsTotal(qint64 total);

    // "1 Q", else "<n> Qs" (an absent count is 0).
    Q_INVOKABLE [[nodiscard]] static QString questionCount(const QVariant &count);
    // "<n>m", or "" without a duration.
    Q_INVOKABLE [[nodiscard]] static QString durationChip(const QVariant &minutes);
    // "Pass: <n>%", or "" without a score.
    Q_INVOKABLE [[nodiscard]] static QString passingChip(const QVariant &score);
    // The quiz set's status, "Draft" without one.
    Q_INVOKABLE [[nodiscard]] static QString statusLabel(const QVariant &status);
    // Green for exactly "published", orange for anything else.
    Q_INVOKABLE [[nodiscard]] static QColor statusColor(const QVariant &status);

    // A quiz-set card opens the question list only for a quiz set with an id and a name.
    Q_INVOKABLE [[nodiscard]] static bool opensQuestions(const QuizSetModel &quizSet)
    {
        return quizSet.id.has_value() && quizSet.name.has_value();
    }

    // The file status options, in order: each {label, value, icon, color}.
    Q_INVOKABLE [[nodiscard]] static QVariantList fileStatusOptions();
    // The option a card's badge shows: the one whose value equals the status ("active" when
    // absent), else the first.
    Q_INVOKABLE [[nodiscard]] static QVariantMap fileStatusBadge(const QVariant &status);
    // The value the status sheet starts with: the status, "active" when absent.
    Q_INVOKABLE [[nodiscard]] static QString initialFileStatus(const QVariant &status);

    // A file's kind symbol and its colour: {icon, color}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap fileKind(const FileModel &file);
    // created_at up to its first blank; "" without one.
    Q_INVOKABLE [[nodiscard]] static QString createdDate(const QVariant &createdAt);
    // "1023 B", "1.0 KB", "1.5 MB".
    Q_INVOKABLE [[nodiscard]] static QString formatSize(qint64 bytes);
    // The edit sheet's "current file": the part of file_path after its last "/", else the
    // name, else "Current file".
    Q_INVOKABLE [[nodiscard]] static QString currentFileName(const FileModel &file);
    // A text read as a whole number (blanks around it allowed): the number, or undefined for
    // anything else ("", "30.5", "30 min").
    Q_INVOKABLE [[nodiscard]] static QVariant wholeNumber(const QString &text);
    // A number field's first text: its decimal digits, "" when absent.
    Q_INVOKABLE [[nodiscard]] static QString numberText(const QVariant &value);

    // Where a folder or file icon stored under the resources comes from: through the
    // "session" image provider (the session headers go only to the backend), or nothing for
    // an absent or empty path.
    Q_INVOKABLE [[nodiscard]] static QUrl sessionIcon(const QVariant &iconPath);
    // A file's icon URL through the same provider; nothing without one.
    Q_INVOKABLE [[nodiscard]] static QUrl sessionFileIcon(const FileModel &file);
    // A quiz-set icon, fetched without session headers: a "data:" value as it stands (shown
    // from memory), an "http" URL unchanged, else the path under the resources.
    Q_INVOKABLE [[nodiscard]] static QUrl plainIcon(const QVariant &iconPath);
    // The folder sheet's picture behind its symbol: a stored path that is Base64 text shown
    // from its bytes, else an "http" URL fetched without headers, else nothing.
    Q_INVOKABLE [[nodiscard]] static QUrl folderSheetBackground(const QVariant &iconPath);
};
