/*
 * Builds the contact links from build-time macros and opens them through UrlLauncher, reporting
 * back with snackBarRequested. Mail and Facebook go through launchRegardless(), which tries the
 * launch whatever canLaunch() answers; phone and map go through launchIfPossible(), which stops at
 * a negative answer. contactAdmin() has its own path and writes failures to the log alone.
 */
#include "screens/contact/contact_links.h"

#include "contact_config.h"
#include "utils/url_launcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

// Info is the lowest level enabled by default, so debug output of this category stays off until a
// logging rule enables it.
Q_LOGGING_CATEGORY(lcContact, "ovik.contact", QtInfoMsg)

QString ContactLinks::email() { return QStringLiteral(OVIK_CONTACT_EMAIL); }
QString ContactLinks::phone() { return QStringLiteral(OVIK_CONTACT_PHONE); }
QString ContactLinks::mapLink() { return QStringLiteral(OVIK_CONTACT_MAP_LINK); }
QString ContactLinks::facebookUrl() { return QStringLiteral(OVIK_CONTACT_FACEBOOK_URL); }
QString ContactLinks::facebookHandle() { return QStringLiteral(OVIK_CONTACT_FACEBOOK_HANDLE); }

QUrl ContactLinks::composeUrl()
{
    // The address is appended as the value of the last query parameter, "to", so it must stay at
    // the end.
    return QUrl(QStringLiteral(OVIK_MAIL_COMPOSE_HOST) + QStringLiteral("/mail/?view=cm&fs=1&to=") + email());
}

QUrl ContactLinks::phoneUrl()
{
    // Built from parts so that the number lands in the path after "tel:", with no host or slashes.
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(phone());
    return url;
}

QCoro::Task<> ContactLinks::launchGmail()
{
    return launchRegardless(composeUrl(), QStringLiteral("Failed to open Gmail"));
}

QCoro::Task<> ContactLinks::makePhoneCall()
{
    return launchIfPossible(phoneUrl(), QStringLiteral("No phone app available"));
}

QCoro::Task<> ContactLinks::openMap()
{
    return launchIfPossible(QUrl(mapLink()), QStringLiteral("No maps app available"));
}

QCoro::Task<> ContactLinks::openFacebook()
{
    return launchRegardless(QUrl(facebookUrl()), QStringLiteral("Failed to open Facebook"));
}

// Uses no member after a suspension, so unlike the two launch helpers it needs no QPointer to
// itself.
QCoro::Task<> ContactLinks::contactAdmin()
{
    const QUrl url(facebookUrl());
    try {
        if (co_await UrlLauncher::instance().canLaunch(url)) {
            (void)co_await UrlLauncher::instance().launch(url);
            co_return;
        }
        qCCritical(lcContact).noquote() << QStringLiteral("Could not launch ") + url.toString();
    } catch (const std::exception &error) {
        qCCritical(lcContact).noquote() << QStringLiteral("Could not launch ") + url.toString() << error.what();
    }
}

// Takes its arguments by value because the callers pass temporaries, which would be gone once the
// coroutine resumes after a wait. A negative canLaunch() or an exception counts as a failure; the
// result of launch() is not looked at.
QCoro::Task<> ContactLinks::launchIfPossible(QUrl url, QString failure)
{
    QPointer<ContactLinks> self(this);
    bool failed = false;
    try {
        if (co_await UrlLauncher::instance().canLaunch(url))
            (void)co_await UrlLauncher::instance().launch(url);
        else
            failed = true;
    } catch (const std::exception &error) {
        qCWarning(lcContact) << "opening" << url << "failed:" << error.what();
        failed = true;
    }
    // The object may have been destroyed during the waits, so self is tested before the signal is
    // sent.
    if (failed && self)
        Q_EMIT snackBarRequested(failure, false);
}

// The message appears only after an exception: the results of both calls are discarded. An
// exception from canLaunch() also skips the launch.
QCoro::Task<> ContactLinks::launchRegardless(QUrl url, QString failure)
{
    QPointer<ContactLinks> self(this);
    try {
        // The answer is not trusted: browsers often open these links although no
        // handler is registered for them.
        (void)co_await UrlLauncher::instance().canLaunch(url);
        (void)co_await UrlLauncher::instance().launch(url);
    } catch (const std::exception &error) {
        qCWarning(lcContact) << "opening" << url << "failed:" << error.what();
        if (self)
            Q_EMIT snackBarRequested(failure, false);
    }
}

void ContactLinks::copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard)
        clipboard->setText(text);
    // setText() returns nothing, so success is judged by reading the text back. A missing
    // clipboard and a differing text both end in the failure message.
    if (clipboard && clipboard->text() == text)
        Q_EMIT snackBarRequested(QStringLiteral("Copied to clipboard"), true);
    else
        Q_EMIT snackBarRequested(QStringLiteral("Failed to copy to clipboard"), false);
}
