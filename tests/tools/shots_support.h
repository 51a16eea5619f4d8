#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QList>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QCoreApplication;
class QQuickItem;
class QQuickWindow;

// What the screenshot tools share: their command line, the application's window signed in
// on a loopback backend, the wait for a page and the saving of each picture.
namespace Shots {

// Ends the tool with a message naming it.
[[noreturn]] void fail(const QString &why);

// The first item of that object name under root, in the visual tree (only among shown items
// when asked: the stack keeps the pages below the current one); or all of them.
[[nodiscard]] QQuickItem *findItem(QQuickItem *root, const QString &name, bool shownOnly = false);
[[nodiscard]] QList<QQuickItem *> findItems(QQuickItem *root, const QString &name);
// The first descendant of root of that class; the tool ends when there is none.
[[nodiscard]] QObject *childOfClass(QObject *root, const char *className);

class Session
{
public:
    // The account signed in unless --email says otherwise; an empty e-mail stays a guest.
    struct Account
    {
        QString email;
        QString password;
        QString emailHelp;
    };

    Session(const QString &tool, const QString &defaultOrigin, const Account &account);
    ~Session();

    // A tool's own options, added before start().
    void addOption(const QCommandLineOption &option);
    // Reads the command line, signs in, and loads the main window at its --size.
    void start(const QCoreApplication &app);

    [[nodiscard]] QString value(const QCommandLineOption &option) const { return m_parser.value(option); }
    [[nodiscard]] QString email() const;
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] QQuickItem *page() const;

    // Waits for the stack to show one of these pages, then lets it draw.
    void waitForPage(const QString &name);
    void waitForPage(const QStringList &names);
    void waitFor(const std::function<bool()> &ready, const QString &what);
    // Saves the window as <out>/<name>.png, once its last change has been drawn.
    void shoot(const QString &name);
    // A click at the item's centre, as a user's.
    void click(QQuickItem *item);

private:
    void signIn();

    QCommandLineParser m_parser;
    QCommandLineOption m_origin;
    QCommandLineOption m_out;
    QCommandLineOption m_email;
    QCommandLineOption m_password;
    QCommandLineOption m_size;
    QCommandLineOption m_qmlFrom;
    QTemporaryDir m_settings;
    QDir m_outDir;
    std::unique_ptr<QQmlAbstractUrlInterceptor> m_interceptor;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_stack = nullptr;
};

} // namespace Shots
