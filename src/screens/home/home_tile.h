#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

// One tile of a home screen, as the grid and the drawer show it.
struct HomeTile
{
    QString id;
    QString label;
    QString icon;
    QColor accent;
    QString asset;

    [[nodiscard]] QVariantMap toVariant() const
    {
        return {{QStringLiteral("id"), id},       {QStringLiteral("label"), label},
                {QStringLiteral("icon"), icon},   {QStringLiteral("accent"), accent},
                {QStringLiteral("asset"), asset}};
    }
};
