#include "test_support.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/notices/admin_notice_view_model.h"
#include "view_model/catalogue/folder_view_model.h"
#include "view_model/notices/notice_view_model.h"
#include "view_model/view_model_registry.h"

#include <QtQml/QQmlExtensionPlugin>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSet>
#include <QTest>

#include "my_app.h"

Q_IMPORT_QML_PLUGIN(OvikPlugin)

using namespace Qt::StringLiterals;

// The application-wide view models: what the table holds, and that it is lazy.
class TestViewModelRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tableHoldsTheApplicationsRegistrationsInOrder();
    void everyRegistrationMakesItsClass();
    void createsNothingUntilLookedUp();
    void lookupCreatesOnlyThatRowOnce();
    void laterDuplicateWins();
    void inheritedClassIsASeparateInstance();
    void unknownClassGivesNothing();
    void oneSessionStoreForEveryone();
    void instancesGoWithTheRegistry();
    void qmlSingletonIsLazyAndReleasedWithTheEngine();
};

void TestViewModelRegistry::initTestCase()
{
    MyApp::configure();
}

void TestViewModelRegistry::tableHoldsTheApplicationsRegistrationsInOrder()
{
    ViewModelRegistry registry;
    const QStringList expected{
        u"AuthViewModel"_s,         u"UserManagementViewModel"_s,  u"UpdatedFolderViewModel"_s,   u"NewQuizSetQuestionsViewModel"_s,
        u"FolderFilesViewModel"_s,  u"AccessControlViewModel"_s,   u"ManageUserViewModel"_s,      u"AdminNoticeViewModel"_s,
        u"PublicFolderViewModel"_s, u"NoticeViewModel"_s,          u"FreeAccessViewModel"_s,      u"FolderQuizSetsViewModel"_s,
        u"FolderViewModel"_s,       u"GiveAccessViewModel"_s,      u"FolderViewModel"_s,          u"UserFolderViewModel"_s,
        u"UserViewModel"_s,         u"FilesViewModel"_s,           u"QuizSetsViewModel"_s,        u"AdminManagementViewModel"_s,
        u"GrantAccessFilesViewModel"_s, u"UserViewModel"_s,        u"UserQuizViewModel"_s,
    };
    QStringList actual;
    for (int row = 0; row < registry.registrationCount(); ++row)
        actual << registry.classNameAt(row);
    QCOMPARE(actual, expected);
    QCOMPARE(QSet<QString>(actual.cbegin(), actual.cend()).size(), 21);
}

void TestViewModelRegistry::everyRegistrationMakesItsClass()
{
    ViewModelRegistry registry;
    for (int row = 0; row < registry.registrationCount(); ++row) {
        QObject *instance = registry.get(registry.classNameAt(row));
        QVERIFY2(instance, qPrintable(registry.classNameAt(row)));
        QCOMPARE(QString::fromLatin1(instance->metaObject()->className()), registry.classNameAt(row));
    }
    // Two classes are registered twice; only their later rows were made.
    QCOMPARE(registry.createdCount(), 21);
}

void TestViewModelRegistry::createsNothingUntilLookedUp()
{
    ViewModelRegistry registry;
    QCOMPARE(registry.createdCount(), 0);
    QVERIFY(registry.findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

void TestViewModelRegistry::lookupCreatesOnlyThatRowOnce()
{
    ViewModelRegistry registry;
    AuthViewModel *auth = registry.get<AuthViewModel>();
    QVERIFY(auth);
    QCOMPARE(registry.createdCount(), 1);
    QVERIFY(registry.isCreated(0));
    QCOMPARE(registry.get<AuthViewModel>(), auth);
    QCOMPARE(registry.auth(), auth);
    QCOMPARE(registry.createdCount(), 1);
}

void TestViewModelRegistry::laterDuplicateWins()
{
    ViewModelRegistry registry;
    QObject *folder = registry.get(QStringLiteral("FolderViewModel"));
    QVERIFY(qobject_cast<FolderViewModel *>(folder));
    QVERIFY(!registry.isCreated(12));
    QVERIFY(registry.isCreated(14));
    QObject *user = registry.get(QStringLiteral("UserViewModel"));
    QVERIFY(user);
    QVERIFY(!registry.isCreated(16));
    QVERIFY(registry.isCreated(21));
    QCOMPARE(registry.createdCount(), 2);
}

void TestViewModelRegistry::inheritedClassIsASeparateInstance()
{
    ViewModelRegistry registry;
    auto *admin = registry.get<AdminNoticeViewModel>();
    auto *reader = registry.get<NoticeViewModel>();
    QVERIFY(admin && reader);
    QVERIFY(static_cast<NoticeViewModel *>(admin) != reader);
    QVERIFY(registry.isCreated(7));
    QVERIFY(registry.isCreated(9));
}

void TestViewModelRegistry::unknownClassGivesNothing()
{
    ViewModelRegistry registry;
    QCOMPARE(registry.get(QStringLiteral("NoSuchViewModel")), nullptr);
    QCOMPARE(registry.createdCount(), 0);
}

void TestViewModelRegistry::oneSessionStoreForEveryone()
{
    QPointer<UserViewModel> session;
    {
        ViewModelRegistry registry;
        session = registry.session();
        QVERIFY(session);
        QCOMPARE(registry.session(), session.data());
        // Both of its rows name the same store.
        QCOMPARE(registry.get(QStringLiteral("UserViewModel")), session.data());
    }
    QVERIFY(session.isNull());
}

void TestViewModelRegistry::instancesGoWithTheRegistry()
{
    QPointer<QObject> auth;
    QPointer<QObject> notices;
    {
        ViewModelRegistry registry;
        auth = registry.get(QStringLiteral("AuthViewModel"));
        notices = registry.get(QStringLiteral("NoticeViewModel"));
        QVERIFY(auth && notices);
    }
    QVERIFY(auth.isNull());
    QVERIFY(notices.isNull());
}

void TestViewModelRegistry::qmlSingletonIsLazyAndReleasedWithTheEngine()
{
    QPointer<ViewModelRegistry> registry;
    QPointer<QObject> auth;
    {
        QQmlApplicationEngine engine;
        MyApp::configureEngine(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Ovik
            QtObject {
                property QtObject registry: ViewModels
                property bool busy: ViewModels.auth.isLoading
                property QtObject notices: ViewModels.get("NoticeViewModel")
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        registry = qobject_cast<ViewModelRegistry *>(object->property("registry").value<QObject *>());
        QVERIFY(registry);
        // Two lookups, two instances: nothing else in the table was made.
        QCOMPARE(registry->createdCount(), 2);
        QVERIFY(registry->isCreated(0));
        QVERIFY(registry->isCreated(9));
        QVERIFY(!registry->isCreated(8));
        QVERIFY(!registry->isCreated(16) && !registry->isCreated(21));
        auth = registry->get(QStringLiteral("AuthViewModel"));
        QCOMPARE(object->property("notices").value<QObject *>(), registry->get(QStringLiteral("NoticeViewModel")));
    }
    QVERIFY(registry.isNull());
    QVERIFY(auth.isNull());
}

QTEST_MAIN(TestViewModelRegistry)
#include "tst_view_model_registry.moc"
