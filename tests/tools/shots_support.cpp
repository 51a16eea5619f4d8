#include "shots_support.h"

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "source_tree_interceptor.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <QCoro/QCoroTask>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace Shots {

namespace {

QString g_tool = QStringLiteral("ovik-shots");

// Pages get this long to appear, and a drawn page this long for its transition and images.
constexpr int kPageTimeoutMs = 20000;
constexpr int kPageSettleMs = 1500;
constexpr int kShotSettleMs = 900;

} // namespace

void fail(const QString &why)
{
    QTextStream(stderr) << g_tool << ": " << why << Qt::endl;
    std::exit(1);
}

QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(findItems(child, name));
    return found;
}

QQuickItem *findItem(QQuickItem *root, const QString &name, bool shownOnly)
{
    if (!root || (shownOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *item = findItem(child, name, shownOnly))
            return item;
    }
    return nullptr;
}

QObject *childOfClass(QObject *root, const char *className)
{
    for (QObject *child : root->findChildren<QObject *>()) {
        if (child->inherits(className))
            return child;
    }
    fail(QStringLiteral("no ") + QLatin1String(className));
}

Session::Session(const QString &tool, const QString &defaultOrigin, const Account &account)
    : m_origin(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."), QStringLiteral("url"), defaultOrigin)
    , m_out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir"), QStringLiteral("."))
    , m_email(QStringLiteral("email"), account.emailHelp, QStringLiteral("email"), account.email)
    , m_password(QStringLiteral("password"), QStringLiteral("Its password."), QStringLiteral("password"), account.password)
    , m_size(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"), QStringLiteral("1000x760"))
    , m_qmlFrom(QStringLiteral("qml-from"), QStringLiteral("Read the screens from this source tree."), QStringLiteral("dir"))
{
    g_tool = tool;
    MyApp::configure();
    m_parser.addHelpOption();
    m_parser.addOptions({m_origin, m_out, m_email, m_password, m_size, m_qmlFrom});
}

Session::~Session() = default;

void Session::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
}

QString Session::email() const
{
    return m_parser.value(m_email);
}

void Session::start(const QCoreApplication &app)
{
    m_parser.process(app);
    if (!AppUrl::setBaseForTesting(m_parser.value(m_origin)))
        fail(QStringLiteral("the origin must be http on a loopback host"));
    m_outDir = QDir(m_parser.value(m_out));
    const QStringList size = m_parser.value(m_size).split(QLatin1Char('x'));
    if (size.size() != 2)
        fail(QStringLiteral("the size reads WxH"));

    PreferenceStore::setFileNameForTesting(m_settings.filePath(QStringLiteral("ovik-app.ini")));
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    if (!email().isEmpty())
        signIn();
    Timings::setForTesting(Timings{.splash = std::chrono::milliseconds(0)});

    m_engine = std::make_unique<QQmlApplicationEngine>();
    MyApp::configureEngine(*m_engine);
    // Another revision's screens, read from its source tree, for pictures before and after.
    if (m_parser.isSet(m_qmlFrom)) {
        m_interceptor = std::make_unique<SourceTreeInterceptor>(m_parser.value(m_qmlFrom));
        m_engine->addUrlInterceptor(m_interceptor.get());
    }
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    m_stack = m_window ? m_window->findChild<QQuickItem *>(QStringLiteral("pageStack")) : nullptr;
    if (!m_stack)
        fail(QStringLiteral("the window did not load"));
    m_window->resize(size.at(0).toInt(), size.at(1).toInt());
}

void Session::signIn()
{
    BannerHost banners;
    QObject context(&banners);
    UserViewModel session;
    AuthViewModel auth(&session);
    QCoro::waitFor(auth.login(Json{{"email", JsonText::toStd(email())}, {"password", JsonText::toStd(m_parser.value(m_password))}},
                              &context));
    if (auth.userState().status != Status::COMPLETED)
        fail(QStringLiteral("the login failed"));
}

QQuickItem *Session::page() const
{
    return m_stack->property("currentItem").value<QQuickItem *>();
}

void Session::waitFor(const std::function<bool()> &ready, const QString &what)
{
    if (!QTest::qWaitFor(ready, kPageTimeoutMs))
        fail(QStringLiteral("no ") + what);
}

void Session::waitForPage(const QString &name)
{
    waitForPage(QStringList{name});
}

void Session::waitForPage(const QStringList &names)
{
    waitFor([&] { return page() && names.contains(page()->objectName()) && !m_stack->property("busy").toBool(); },
            names.join(QStringLiteral(" or ")));
    QTest::qWait(kPageSettleMs);
}

void Session::shoot(const QString &name)
{
    QTest::qWait(kShotSettleMs);
    const QString path = m_outDir.filePath(name + QStringLiteral(".png"));
    if (!m_window->grabWindow().save(path))
        fail(QStringLiteral("cannot save ") + path);
    QTextStream(stdout) << "shot: " << path << Qt::endl;
}

void Session::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace Shots
