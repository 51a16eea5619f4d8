#pragma once

#include "screens/browsing/folder_list_page_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// What the learner's free-content folder list shows of the application-wide folder list:
// the count line, spinner, list or empty panel and which folder page a row opens. The search it sets on the shared list is cleared when the page goes,
// so that the EPS section never shows a list silently filtered by it.
class LoginUserFreeFilesQuizSetsState : public FolderListPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool hasMoreRow READ hasMoreRow NOTIFY changed)
    Q_PROPERTY(QString storedFullName READ storedFullName NOTIFY storedChanged)
    Q_PROPERTY(QString storedEmail READ storedEmail NOTIFY storedChanged)

public:
    using FolderListPageState::FolderListPageState;
    ~LoginUserFreeFilesQuizSetsState() override;

    // The loaded folders, not the filtered ones nor the server's total.
    [[nodiscard]] QString countText() const;
    // "spinner", "list" or "empty".
    [[nodiscard]] QString body() const;
    [[nodiscard]] bool hasMoreRow() const;
    [[nodiscard]] QString storedFullName() const { return m_storedFullName; }
    [[nodiscard]] QString storedEmail() const { return m_storedEmail.isEmpty() ? m_email : m_storedEmail; }

    // Reads the signed-in user and loads page 1.
    Q_INVOKABLE void start(QObject *page);
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void openFolder(int row, QObject *page) const;

Q_SIGNALS:
    void storedChanged();

private:
    QString m_storedFullName;
    QString m_storedEmail;
    bool m_searched = false;
};
