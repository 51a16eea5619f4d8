#pragma once

#include "view_model/signin/auth_view_model.h"
#include "view_model/signin/user_view_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AccessControlViewModel;
class AdminNoticeViewModel;
class ManageUserViewModel;
class NewQuizSetQuestionsViewModel;
class NoticeViewModel;
class QJSEngine;
class QQmlEngine;
class UpdatedFolderViewModel;

// The application-wide view models, above every screen. Each registration names a class
// and makes its instance the first time that class is looked up; a class registered
// twice is found under its later registration. The instances are children of the
// registry, so they go when the QML engine (the application's root) releases it. The
// registry also owns the one session store, made with the first view model that needs it.
class ViewModelRegistry : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewModels)
    QML_SINGLETON
    Q_PROPERTY(AuthViewModel *auth READ auth CONSTANT)
    Q_PROPERTY(UserViewModel *session READ session CONSTANT)
    // The application-wide view models that screens read.
    Q_PROPERTY(UpdatedFolderViewModel *updatedFolder READ updatedFolder CONSTANT)
    Q_PROPERTY(NewQuizSetQuestionsViewModel *newQuizSetQuestions READ newQuizSetQuestions CONSTANT)
    Q_PROPERTY(AccessControlViewModel *accessControl READ accessControl CONSTANT)
    Q_PROPERTY(ManageUserViewModel *manageUser READ manageUser CONSTANT)
    Q_PROPERTY(NoticeViewModel *notice READ notice CONSTANT)
    Q_PROPERTY(AdminNoticeViewModel *adminNotice READ adminNotice CONSTANT)
    Q_MOC_INCLUDE("view_model/access/access_control_view_model.h")
    Q_MOC_INCLUDE("view_model/authoring/new_quiz_set_questions_view_model.h")
    Q_MOC_INCLUDE("view_model/catalogue/updated_folder_view_model.h")
    Q_MOC_INCLUDE("view_model/notices/admin_notice_view_model.h")
    Q_MOC_INCLUDE("view_model/notices/notice_view_model.h")
    Q_MOC_INCLUDE("view_model/users/manage_user_view_model.h")

public:
    struct Registration
    {
        QString className;
        std::function<QObject *(ViewModelRegistry &)> create;
    };

    // The application's registrations.
    explicit ViewModelRegistry(QObject *parent = nullptr);
    ViewModelRegistry(QList<Registration> registrations, QObject *parent = nullptr);
    ~ViewModelRegistry() override;

    static ViewModelRegistry *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The application's table, in its fixed order.
    [[nodiscard]] static QList<Registration> applicationRegistrations();

    // The instance of the last registration of that class; null for an unknown class.
    Q_INVOKABLE QObject *get(const QString &className);
    template<typename T>
    [[nodiscard]] T *get()
    {
        return qobject_cast<T *>(get(QString::fromLatin1(T::staticMetaObject.className())));
    }

    [[nodiscard]] AuthViewModel *auth();
    // The application's session store: who is signed in, read once from the stores.
    [[nodiscard]] UserViewModel *session();
    // The instances get() gives for these classes.
    [[nodiscard]] UpdatedFolderViewModel *updatedFolder();
    [[nodiscard]] NewQuizSetQuestionsViewModel *newQuizSetQuestions();
    [[nodiscard]] AccessControlViewModel *accessControl();
    [[nodiscard]] ManageUserViewModel *manageUser();
    [[nodiscard]] NoticeViewModel *notice();
    [[nodiscard]] AdminNoticeViewModel *adminNotice();

    [[nodiscard]] int registrationCount() const { return int(m_registrations.size()); }
    [[nodiscard]] QString classNameAt(int row) const { return m_registrations.at(row).className; }
    // Whether the instance of a row has been made (and is still alive).
    [[nodiscard]] bool isCreated(int row) const { return !m_instances.at(row).isNull(); }
    [[nodiscard]] int createdCount() const;

private:
    QList<Registration> m_registrations;
    QList<QPointer<QObject>> m_instances;
    QPointer<UserViewModel> m_session;
};
