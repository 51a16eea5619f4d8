/*
 * Holds one quiz set as a value that C++ fills from JSON and QML reads through properties. The
 * fields are optionals, which QML cannot read directly, so each property goes through a getter
 * that wraps its field in a QVariant. Copies are independent, and changing one record leaves the
 * others as they were.
 */
#pragma once

#include "data/json.h"
#include "model/catalogue/optional_value.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A quiz set of a catalogue folder. Every field may be absent; a present value of the
// wrong JSON type fails the whole record.
struct QuizSetModel
{
    // The properties have no WRITE accessor, so QML can read the fields but not assign them. Their
    // type is QVariant rather than the field's own type because an absent field must be able to
    // reach QML as undefined.
    Q_GADGET
    QML_VALUE_TYPE(quizSetModel)
    Q_PROPERTY(QVariant id READ idValue)
    Q_PROPERTY(QVariant folder_id READ folderIdValue)
    Q_PROPERTY(QVariant name READ nameValue)
    Q_PROPERTY(QVariant description READ descriptionValue)
    Q_PROPERTY(QVariant icon_path READ iconPathValue)
    Q_PROPERTY(QVariant access_type READ accessTypeValue)
    Q_PROPERTY(QVariant status READ statusValue)
    Q_PROPERTY(QVariant question_count READ questionCountValue)
    Q_PROPERTY(QVariant duration_minutes READ durationMinutesValue)
    Q_PROPERTY(QVariant passing_score READ passingScoreValue)
    Q_PROPERTY(QVariant is_published READ isPublishedValue)
    Q_PROPERTY(QVariant created_at READ createdAtValue)

public:
    // An id of 0 is a present value; only an empty optional means there is none.
    std::optional<qint64> id;
    std::optional<qint64> folder_id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> icon_path;
    // "all", "logged_in" or "private".
    std::optional<QString> access_type;
    // "published" once published.
    std::optional<QString> status;
    // Taken from the record itself, not counted from a list of questions.
    std::optional<qint64> question_count;
    std::optional<qint64> duration_minutes;
    std::optional<qint64> passing_score;
    // Has three states: absent, false and true. Code that needs a plain bool must decide what
    // absent means.
    std::optional<bool> is_published;
    std::optional<QString> created_at;

    // Throws FormatError on a value of the wrong type.
    [[nodiscard]] static QuizSetModel fromJson(const Json &json);
    // Every field in table order, absent values null.
    [[nodiscard]] Json toJson() const;
    // Callable from QML; each call builds a new map, so editing the result does not change the
    // record.
    Q_INVOKABLE [[nodiscard]] QVariantMap toMap() const;

    // For example, an id of 7 gives a QVariant holding 7, and an absent id gives an invalid
    // QVariant.
    [[nodiscard]] QVariant idValue() const { return optionalValue(id); }
    [[nodiscard]] QVariant folderIdValue() const { return optionalValue(folder_id); }
    [[nodiscard]] QVariant nameValue() const { return optionalValue(name); }
    [[nodiscard]] QVariant descriptionValue() const { return optionalValue(description); }
    [[nodiscard]] QVariant iconPathValue() const { return optionalValue(icon_path); }
    [[nodiscard]] QVariant accessTypeValue() const { return optionalValue(access_type); }
    [[nodiscard]] QVariant statusValue() const { return optionalValue(status); }
    [[nodiscard]] QVariant questionCountValue() const { return optionalValue(question_count); }
    [[nodiscard]] QVariant durationMinutesValue() const { return optionalValue(duration_minutes); }
    [[nodiscard]] QVariant passingScoreValue() const { return optionalValue(passing_score); }
    [[nodiscard]] QVariant isPublishedValue() const { return optionalValue(is_published); }
    [[nodiscard]] QVariant createdAtValue() const { return optionalValue(created_at); }
};
