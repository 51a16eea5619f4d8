/*
 * Exercises a registry that maps class names to factories, makes an instance at its first lookup
 * and hands the same one back afterwards. Each test but the last builds its own registry on the
 * stack, so creation counts start at zero and no instance passes from one test to another. Lookups
 * go by class name, by template type or through typed accessors, and comparing the pointers shows
 * that these routes meet in one object. One test supplies its own table to see which factory runs;
 * the last reaches the registry from QML and follows it to the engine's end.
 */
#include "test_support.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/notices/admin_notice_view_model.h"
#include "view_model/catalogue/folder_view_model.h"
#include "view_model/notices/notice_view_model.h"
#include "view_model/view_model_registry.h"
#include "test_main.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QDirIterator>
#include <QFile>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTest>

#include "my_app.h"

using namespace Qt::StringLiterals;

// The application-wide view models: what the table holds, and that it is lazy.
class TestViewModelRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyClassTheScreensAskForIsFound();
    void everyRegistrationMakesItsClass();
    void createsNothingUntilLookedUp();
    void lookupCreatesOnlyThatRowOnce();
    void laterDuplicateWins();
    void applicationDuplicatesShareOneInstance();
    void inheritedClassIsASeparateInstance();
    void unknownClassGivesNothing();
    void oneSessionStoreForEveryone();
    void instancesGoWithTheRegistry();
    void qmlSingletonIsLazyAndReleasedWithTheEngine();
};

void TestViewModelRegistry::initTestCase()
{
    // Qt Test runs this once before the first test function, so the set-up is in place for the
    // registries made later.
    MyApp::configure();
}

// What the screens read from ViewModels (a typed property such as ViewModels.updatedFolder, or
// ViewModels.get("...")) is found and is an instance of its class; the names are read from the
// shipped QML, so a new lookup is covered too.
void TestViewModelRegistry::everyClassTheScreensAskForIsFound()
{
    // Put in by hand, so this class is checked even if no QML file asks for it through get().
    QStringList asked{u"AuthViewModel"_s};
    QStringList properties;
    // Captures NoticeViewModel from ViewModels.get("NoticeViewModel"), blanks inside the
    // parentheses allowed. A name in single quotes or built by an expression is not picked up.
    const QRegularExpression lookup(uR"re(ViewModels\.get\(\s*"(\w+)"\s*\))re"_s);
    // Captures auth from ViewModels.auth.isLoading. The lookahead rejects method calls such as
    // ViewModels.get(, and the word boundary before it keeps the match from shrinking to "ge" to
    // get past the lookahead.
    const QRegularExpression property(uR"re(\bViewModels\.(\w+)\b(?!\s*\())re"_s);
    // Walks the QML compiled into the program's resources, so the test does not depend on a source
    // folder at run time.
    QDirIterator files(u":/qt/qml/Ovik"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = lookup.globalMatch(text); match.hasNext();)
            asked << match.next().captured(1);
        for (auto match = property.globalMatch(text); match.hasNext();)
            properties << match.next().captured(1);
    }
    // Several screens may read the same view model; one check for each name is enough.
    asked.removeDuplicates();
    properties.removeDuplicates();
    // Keeps the test from passing on nothing: with no QML found, or a pattern that no longer
    // matches, the second loop below would run zero times. At least three different names are
    // required.
    QVERIFY2(properties.size() > 2, "no typed view models read in the shipped QML");

    ViewModelRegistry registry;
    for (const QString &className : std::as_const(asked)) {
        QObject *instance = registry.get(className);
        QVERIFY2(instance, qPrintable(className));
        // Compares the exact class name, so a factory that returns a subclass fails here, which a
        // qobject_cast would let through.
        QCOMPARE(QString::fromLatin1(instance->metaObject()->className()), className);
        QCOMPARE(registry.get(className), instance);
    }
    for (const QString &name : std::as_const(properties)) {
        // The index is -1 for an unknown property, which would otherwise show only as undefined in
        // QML.
        const int index = registry.metaObject()->indexOfProperty(name.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(u"ViewModels has no property "_s + name));
        const QMetaProperty typed = registry.metaObject()->property(index);
        // Null for a property type without a meta-object, such as int, so a plain value on the
        // registry fails the next check.
        const QMetaObject *type = typed.metaType().metaObject();
        QVERIFY2(type, qPrintable(name));
        QObject *instance = typed.read(&registry).value<QObject *>();
        QVERIFY2(instance, qPrintable(name));
        // The declared type must be the instance's own class, not a base of it; the lookup by
        // class name below relies on that name.
        QCOMPARE(instance->metaObject(), type);
        QCOMPARE(registry.get(QString::fromLatin1(type->className())), instance);
    }
}

// Walks the registry's own table instead of the QML, so a row that no screen asks for is made and
// checked too.
void TestViewModelRegistry::everyRegistrationMakesItsClass()
{
    ViewModelRegistry registry;
    for (int row = 0; row < registry.registrationCount(); ++row) {
        QObject *instance = registry.get(registry.classNameAt(row));
        QVERIFY2(instance, qPrintable(registry.classNameAt(row)));
        QCOMPARE(QString::fromLatin1(instance->metaObject()->className()), registry.classNameAt(row));
    }
    // A class registered twice is made once.
    QStringList names;
    for (int row = 0; row < registry.registrationCount(); ++row)
        names << registry.classNameAt(row);
    // The counter counts instances, not rows: a table A, B, A has three rows but two names, and
    // two instances are expected.
    names.removeDuplicates();
    QCOMPARE(registry.createdCount(), names.size());
}

void TestViewModelRegistry::createsNothingUntilLookedUp()
{
    ViewModelRegistry registry;
    QCOMPARE(registry.createdCount(), 0);
    // A second witness beside the counter: an object made early as a direct child of the registry
    // would show here.
    QVERIFY(registry.findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

void TestViewModelRegistry::lookupCreatesOnlyThatRowOnce()
{
    ViewModelRegistry registry;
    AuthViewModel *auth = registry.get<AuthViewModel>();
    QVERIFY(auth);
    QCOMPARE(registry.createdCount(), 1);
    // The template lookup, repeated, and the typed accessor must all give the first pointer and
    // leave the count at one.
    QCOMPARE(registry.get<AuthViewModel>(), auth);
    QCOMPARE(registry.auth(), auth);
    QCOMPARE(registry.createdCount(), 1);
}

// A table of 23 rows whose last row registers the class of row 13 again: the 13th lookup
// and the 23rd (the same class again) return the instance of the later registration, and
// the earlier registration is never made.
void TestViewModelRegistry::laterDuplicateWins()
{
    QList<ViewModelRegistry::Registration> table;
    QStringList made;
    // The factory runs long after this lambda has returned, so it holds its own copy of the tag.
    // The list of made tags is held by reference and is declared before the registry, so it
    // outlives it.
    const auto row = [&made](const QString &className, const QString &tag) {
        return ViewModelRegistry::Registration{className, [&made, tag](ViewModelRegistry &) {
                                                   auto *object = new QObject;
                                                   // Both Class13 rows share a class name, so the
                                                   // object name is what tells which of them made the
                                                   // instance.
                                                   object->setObjectName(tag);
                                                   made << tag;
                                                   return object;
                                               }};
    };
    for (int number = 1; number <= 22; ++number)
        table << row(u"Class%1"_s.arg(number), u"row %1"_s.arg(number));
    table << row(u"Class13"_s, u"row 23"_s);
    ViewModelRegistry registry(table);

    // Index is number minus one: 12 holds the first lookup of Class13 and 22 the repeated one.
    QList<QObject *> found;
    for (int number = 1; number <= 22; ++number)
        found << registry.get(u"Class%1"_s.arg(number));
    found << registry.get(u"Class13"_s);
    QCOMPARE(found.at(0)->objectName(), u"row 1"_s);
    QCOMPARE(found.at(12)->objectName(), u"row 23"_s);
    QCOMPARE(found.at(22), found.at(12));
    QVERIFY(!made.contains(u"row 13"_s));
    // 23 rows less the one that is overridden.
    QCOMPARE(made.size(), 22);
    QCOMPARE(registry.createdCount(), 22);
}

// The application registers two classes twice: each is still one instance for every caller.
void TestViewModelRegistry::applicationDuplicatesShareOneInstance()
{
    ViewModelRegistry registry;
    QObject *folder = registry.get(QStringLiteral("FolderViewModel"));
    QVERIFY(qobject_cast<FolderViewModel *>(folder));
    QCOMPARE(registry.get<FolderViewModel>(), folder);
    QObject *user = registry.get(QStringLiteral("UserViewModel"));
    QVERIFY(user);
    QCOMPARE(registry.get(QStringLiteral("UserViewModel")), user);
    // Four lookups, two classes.
    QCOMPARE(registry.createdCount(), 2);
}

void TestViewModelRegistry::inheritedClassIsASeparateInstance()
{
    ViewModelRegistry registry;
    auto *admin = registry.get<AdminNoticeViewModel>();
    auto *reader = registry.get<NoticeViewModel>();
    QVERIFY(admin && reader);
    // The administrator's class derives from the reader's, and it is looked up first. A registry
    // that searched its instances by inheritance would hand that one back here.
    QVERIFY(static_cast<NoticeViewModel *>(admin) != reader);
    QCOMPARE(QString::fromLatin1(reader->metaObject()->className()), u"NoticeViewModel"_s);
    QCOMPARE(registry.createdCount(), 2);
}

void TestViewModelRegistry::unknownClassGivesNothing()
{
    ViewModelRegistry registry;
    QCOMPARE(registry.get(QStringLiteral("NoSuchViewModel")), nullptr);
    // A failed lookup leaves no trace in the count.
    QCOMPARE(registry.createdCount(), 0);
}

void TestViewModelRegistry::oneSessionStoreForEveryone()
{
    // A QPointer turns null when its object is destroyed, so the check after the inner block shows
    // whether the store went with the registry.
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
        // Both must exist here, or the null checks below would pass without proving anything.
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
        // The inner block ends the engine's life before the last checks. The QML object is
        // declared after the engine and is therefore destroyed before it.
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
        // Looked up after the count was taken, so this call cannot have added to it.
        auth = registry->get(QStringLiteral("AuthViewModel"));
        QCOMPARE(object->property("busy").toBool(), registry->auth()->isLoading());
        QCOMPARE(object->property("notices").value<QObject *>(), registry->get(QStringLiteral("NoticeViewModel")));
    }
    QVERIFY(registry.isNull());
    QVERIFY(auth.isNull());
}

OVIK_TEST_MAIN(TestViewModelRegistry)
#include "tst_view_model_registry.moc"
