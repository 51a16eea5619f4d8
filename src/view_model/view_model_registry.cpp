#include "view_model/view_model_registry.h"

#include "view_model/access/access_control_view_model.h"
#include "view_model/access/give_access_view_model.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/notices/admin_notice_view_model.h"
#include "view_model/catalogue/files_view_model.h"
#include "view_model/catalogue/folder_files_view_model.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"
#include "view_model/catalogue/folder_view_model.h"
#include "view_model/browsing/free_access_view_model.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"
#include "view_model/notices/notice_view_model.h"
#include "view_model/browsing/public_folder_view_model.h"
#include "view_model/catalogue/quiz_sets_view_model.h"
#include "view_model/catalogue/updated_folder_view_model.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "view_model/access/grant_access_files_view_model.h"
#include "view_model/users/admin_management_view_model.h"
#include "view_model/users/manage_user_view_model.h"
#include "view_model/users/user_management_view_model.h"
#include "view_model/browsing/user_folder_view_model.h"
#include "view_model/signin/user_view_model.h"

#include <QQmlEngine>

namespace {

template<typename T>
ViewModelRegistry::Registration registration()
{
    return {QString::fromLatin1(T::staticMetaObject.className()),
            [](ViewModelRegistry &) { return static_cast<QObject *>(new T); }};
}

// The login and logout save into and clear the application's session store.
template<>
ViewModelRegistry::Registration registration<AuthViewModel>()
{
    return {QStringLiteral("AuthViewModel"),
            [](ViewModelRegistry &registry) { return static_cast<QObject *>(new AuthViewModel(registry.session())); }};
}

// Both rows of the session store name the one instance.
template<>
ViewModelRegistry::Registration registration<UserViewModel>()
{
    return {QStringLiteral("UserViewModel"),
            [](ViewModelRegistry &registry) { return static_cast<QObject *>(registry.session()); }};
}

} // namespace

QList<ViewModelRegistry::Registration> ViewModelRegistry::applicationRegistrations()
{
    return {
        registration<AuthViewModel>(),
        registration<UserManagementViewModel>(),
        registration<UpdatedFolderViewModel>(),
        registration<NewQuizSetQuestionsViewModel>(),
        registration<FolderFilesViewModel>(),
        registration<AccessControlViewModel>(),
        registration<ManageUserViewModel>(),
        registration<AdminNoticeViewModel>(),
        registration<PublicFolderViewModel>(),
        registration<NoticeViewModel>(),
        registration<FreeAccessViewModel>(),
        registration<FolderQuizSetsViewModel>(),
        registration<FolderViewModel>(),
        registration<GiveAccessViewModel>(),
        registration<FolderViewModel>(),
        registration<UserFolderViewModel>(),
        registration<UserViewModel>(),
        registration<FilesViewModel>(),
        registration<QuizSetsViewModel>(),
        registration<AdminManagementViewModel>(),
        registration<GrantAccessFilesViewModel>(),
        registration<UserViewModel>(),
        registration<UserQuizViewModel>(),
    };
}

ViewModelRegistry::ViewModelRegistry(QObject *parent)
    : ViewModelRegistry(applicationRegistrations(), parent)
{
}

ViewModelRegistry::ViewModelRegistry(QList<Registration> registrations, QObject *parent)
    : QObject(parent)
    , m_registrations(std::move(registrations))
    , m_instances(m_registrations.size())
{
}

ViewModelRegistry::~ViewModelRegistry() = default;

ViewModelRegistry *ViewModelRegistry::create(QQmlEngine *, QJSEngine *)
{
    // The engine takes ownership and releases the registry, and with it every instance.
    return new ViewModelRegistry;
}

QObject *ViewModelRegistry::get(const QString &className)
{
    for (qsizetype row = m_registrations.size() - 1; row >= 0; --row) {
        if (m_registrations.at(row).className != className)
            continue;
        if (m_instances.at(row).isNull()) {
            QObject *instance = m_registrations.at(row).create(*this);
            if (!instance)
                return nullptr;
            instance->setParent(this);
            // Lookups from QML must not hand the instance to the JavaScript garbage collector.
            QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
            m_instances[row] = instance;
        }
        return m_instances.at(row);
    }
    return nullptr;
}

AuthViewModel *ViewModelRegistry::auth()
{
    return get<AuthViewModel>();
}

UpdatedFolderViewModel *ViewModelRegistry::updatedFolder()
{
    return get<UpdatedFolderViewModel>();
}

NewQuizSetQuestionsViewModel *ViewModelRegistry::newQuizSetQuestions()
{
    return get<NewQuizSetQuestionsViewModel>();
}

AccessControlViewModel *ViewModelRegistry::accessControl()
{
    return get<AccessControlViewModel>();
}

ManageUserViewModel *ViewModelRegistry::manageUser()
{
    return get<ManageUserViewModel>();
}

NoticeViewModel *ViewModelRegistry::notice()
{
    return get<NoticeViewModel>();
}

AdminNoticeViewModel *ViewModelRegistry::adminNotice()
{
    return get<AdminNoticeViewModel>();
}

UserViewModel *ViewModelRegistry::session()
{
    if (!m_session) {
        m_session = new UserViewModel(this);
        QQmlEngine::setObjectOwnership(m_session, QQmlEngine::CppOwnership);
    }
    return m_session;
}

int ViewModelRegistry::createdCount() const
{
    return int(std::count_if(m_instances.cbegin(), m_instances.cend(), [](const QPointer<QObject> &p) { return !p.isNull(); }));
}
