#pragma once

#include "model/signin/get_me_model.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The splash's steps: wait, ask the backend who the stored session belongs to, and
// open that user's home as the only page.
class FlashScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    struct Route
    {
        QString screen;
        QVariantMap properties;
    };

    using QObject::QObject;

    // Runs the splash from the page's first frame; the page is the banners' context.
    Q_INVOKABLE void start(QObject *page);

    // The home of a user, or the guest home when there is none.
    [[nodiscard]] static Route routeFor(const std::optional<GetMeModel> &user);

private:
    QCoro::Task<> run(QObject *page);
    void prepareHome(QQuickItem *page);
    void open(const Route &route, QObject *page);
    bool m_started = false;
    bool m_checking = false;
    QPointer<QQuickItem> m_prepared;
};
