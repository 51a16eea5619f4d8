#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Who may open a file or a quiz set, as the access screens show and send it: the three
// types with their labels, colours, icons and legend lines, and how an item's icon is shown.
class AccessTypes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The selector's options, in order: {value, label, color, icon, description}.
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    Q_PROPERTY(QColor fileColor READ fileColor CONSTANT)
    Q_PROPERTY(QColor quizSetColor READ quizSetColor CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QVariantList options();
    [[nodiscard]] static QColor fileColor() { return QColor::fromRgb(0x4F8EF7); }
    [[nodiscard]] static QColor quizSetColor() { return QColor::fromRgb(0x22C55E); }

    // An item's type: its "access_type" text, or "all" when it has none.
    Q_INVOKABLE [[nodiscard]] static QString current(const QVariant &accessType);
    // The badge of a type; a value outside the three reads "All" in blue.
    Q_INVOKABLE [[nodiscard]] static QString label(const QString &value);
    Q_INVOKABLE [[nodiscard]] static QColor color(const QString &value);
    // Whether tapping an option sends a change: only another option than the current type,
    // and only for an item with an id.
    Q_INVOKABLE [[nodiscard]] static bool sendsChange(bool hasId, const QString &current, const QString &option);

    // An icon path that is Base64 picture data rather than a path: 20 characters or more,
    // all of them letters, digits, "+" or "/", with optional "=" at the end.
    Q_INVOKABLE [[nodiscard]] static bool isBase64(const QString &text);
    // The image source of an icon that needs the session: a data URL for Base64 data that
    // decodes to a picture, the session image provider for a backend path, or an empty text
    // for no icon (and for data that is no picture: nothing is asked of the backend then).
    Q_INVOKABLE [[nodiscard]] static QString sessionIconSource(const QString &iconPath);
    // The same icon fetched without the session.
    Q_INVOKABLE [[nodiscard]] static QString plainIconSource(const QString &iconPath);
};
