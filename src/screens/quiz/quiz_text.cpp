/*
 * Turns a question's text and its list of per-word styles into runs, and those runs into one
 * string of Qt rich text. The runs hold the text unescaped; richText() escapes each piece just
 * before it puts its own markup round it, so only that markup takes effect.
 */
#include "screens/quiz/quiz_text.h"

namespace QuizText {

namespace {

bool isTrue(const Json &style, const char *key)
{
    // Anything but a JSON boolean, such as 1 or the string "true", counts as false instead of
    // being converted.
    const auto it = style.find(key);
    return it != style.end() && it->is_boolean() && it->get<bool>();
}

QString escaped(const QString &text)
{
    // Escaping comes first; the other way round, the line break markup would itself be escaped and
    // shown as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return html;
}

} // namespace

QList<Run> runs(const QString &text, const WordFormatting &formatting)
{
    if (text.isEmpty())
        return {};
    if (formatting.isEmpty())
        return {Run{text}};
    QList<Run> result;
    // Only spaces separate words, so a line break stays inside its word and does not move the
    // style index on.
    const QStringList words = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        Run run{words.at(i)};
        // Words past the end of the list, and entries that are not objects, stay plain.
        if (i < formatting.size() && formatting.at(i).is_object()) {
            const Json &style = formatting.at(i);
            run.bold = isTrue(style, "bold");
            run.italic = isTrue(style, "italic");
            run.underline = isTrue(style, "underline");
        }
        result.append(run);
        // The space carries no style, even between two underlined words.
        if (i + 1 < words.size())
            result.append(Run{QStringLiteral(" ")});
    }
    return result;
}

QString richText(const QString &text, const WordFormatting &formatting, const QString &prefix)
{
    if (text.isEmpty() && prefix.isEmpty())
        return QString();
    // pre-wrap keeps double spaces and still wraps long lines.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">") + escaped(prefix);
    for (const Run &run : runs(text, formatting)) {
        QString piece = escaped(run.text);
        // Wrapped from the inside out, so the tags nest properly: underline innermost, bold
        // outermost.
        if (run.underline)
            piece = QStringLiteral("<u>") + piece + QStringLiteral("</u>");
        if (run.italic)
            piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.bold)
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        html += piece;
    }
    html += QStringLiteral("</span>");
    return html;
}

} // namespace QuizText
