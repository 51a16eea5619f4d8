#pragma once

#include "data/json.h"
#include "model/catalogue/optional_value.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A folder of the content catalogue as the backend's folder lists give it. Every field
// may be absent; a present value of the wrong JSON type fails the whole record.
struct FolderModelv2
{
    Q_GADGET
    QML_VALUE_TYPE(folderModelv2)
    Q_PROPERTY(QVariant name READ nameValue)
    Q_PROPERTY(QVariant id READ idValue)
    Q_PROPERTY(QVariant icon_path READ iconPathValue)
    Q_PROPERTY(QVariant file_count READ fileCountValue)

public:
    std::optional<QString> name;
    std::optional<qint64> id;
    // Under the static resource root {base}/api/res/.
    std::optional<QString> icon_path;
    std::optional<qint64> file_count;

    // Throws FormatError on a value of the wrong type (also for "folderId", which is
    // checked but not kept).
    [[nodiscard]] static FolderModelv2 fromJson(const Json &json);
    // Exactly "name", "id", "icon_path", "file_count", in this order; absent values null.
    [[nodiscard]] Json toJson() const;
    // toJson as QML reads it.
    Q_INVOKABLE [[nodiscard]] QVariantMap toMap() const;

    [[nodiscard]] QVariant nameValue() const { return optionalValue(name); }
    [[nodiscard]] QVariant idValue() const { return optionalValue(id); }
    [[nodiscard]] QVariant iconPathValue() const { return optionalValue(icon_path); }
    [[nodiscard]] QVariant fileCountValue() const { return optionalValue(file_count); }
};
