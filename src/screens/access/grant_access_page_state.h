#pragma once

#include "view_model/access/access_control_view_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the grant access page decides for one person: the mode, which lists it shows, the
// selection summary, and the grant or revoke run over every ticked item, one request at a
// time. A run reports success only when every request succeeded, else how many failed;
// it stops when the page (and with it this state and its view model) goes.
class GrantAccessPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccessControlViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The page: the run's banners show on it.
    Q_PROPERTY(QObject *context READ context WRITE setContext NOTIFY contextChanged)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    // The lists of the mode: not granted ones to grant from, granted ones to revoke from.
    Q_PROPERTY(PagedListModel *files READ files NOTIFY modeChanged)
    Q_PROPERTY(PagedListModel *quizSets READ quizSets NOTIFY modeChanged)
    // Page 1 of a shown list is loading while that list is empty: the body waits.
    Q_PROPERTY(bool bodyLoading READ bodyLoading NOTIFY stateChanged)
    Q_PROPERTY(int selectedFiles READ selectedFiles NOTIFY stateChanged)
    Q_PROPERTY(int selectedQuizSets READ selectedQuizSets NOTIFY stateChanged)
    Q_PROPERTY(int selectedTotal READ selectedTotal NOTIFY stateChanged)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY stateChanged)
    Q_PROPERTY(QString summaryDetail READ summaryDetail NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool canAct READ canAct NOTIFY stateChanged)

public:
    enum class Mode { Grant, Revoke };
    Q_ENUM(Mode)

    explicit GrantAccessPageState(QObject *parent = nullptr);

    [[nodiscard]] AccessControlViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(AccessControlViewModel *viewModel);
    [[nodiscard]] QObject *context() const { return m_context; }
    void setContext(QObject *context);
    [[nodiscard]] qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId);
    [[nodiscard]] Mode mode() const { return m_mode; }
    // Ticks belong to the mode they were made in: a mode change clears them.
    void setMode(Mode mode);

    [[nodiscard]] PagedListModel *files() const;
    [[nodiscard]] PagedListModel *quizSets() const;
    [[nodiscard]] bool bodyLoading() const;
    [[nodiscard]] int selectedFiles() const;
    [[nodiscard]] int selectedQuizSets() const;
    [[nodiscard]] int selectedTotal() const { return selectedFiles() + selectedQuizSets(); }
    // "3 item(s) selected" over "2 file(s), 1 quiz set(s)".
    [[nodiscard]] QString summaryTitle() const;
    [[nodiscard]] QString summaryDetail() const;
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool canAct() const;

    // The action button: a grant starts at once; a revoke asks first (revokeConfirmationRequested).
    Q_INVOKABLE void act();
    Q_INVOKABLE void confirmRevoke();

    QCoro::Task<> run(Mode mode);

Q_SIGNALS:
    void viewModelChanged();
    void contextChanged();
    void userIdChanged();
    void modeChanged();
    void stateChanged();
    void revokeConfirmationRequested(int count);
    void snackRequested(const QString &text, bool isError);

private:
    QPointer<AccessControlViewModel> m_viewModel;
    QPointer<QObject> m_context;
    qint64 m_userId = 0;
    Mode m_mode = Mode::Grant;
    bool m_running = false;
};
