/*
 * Holds lists of administrators and learners, each beside a filtered counterpart, and gives out
 * the two unfiltered ones for reading.
 */
#pragma once

#include "model/signin/user_model.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The earlier administrator view model: registered application-wide, used by no screen.
class AdminManagementViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")

public:
    using QObject::QObject;

    // The reference points into this object, so a caller that may outlive it needs a copy.
    [[nodiscard]] const QList<UserModel> &admins() const { return m_admins; }
    [[nodiscard]] const QList<UserModel> &learners() const { return m_learners; }

private:
    QLoggingCategory m_log{"ovik.admins.legacy"};
    QLoggingCategory m_requestLog{"ovik.admins.legacy.requests"};
    QList<UserModel> m_admins;
    QList<UserModel> m_filteredAdmins;
    QList<UserModel> m_learners;
    QList<UserModel> m_filteredLearners;
};
