#include "screens/authoring/question_formatting.h"

#include "model/authoring/editor_text.h"

namespace QuestionText {

QList<Token> tokenise(const QString &text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (EditorText::isSpace(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && !EditorText::isSpace(text.at(i)))
            ++i;
        tokens.append({text.mid(start, i - start), int(start), int(i)});
    }
    return tokens;
}

ChipLook chipLook(bool bold, bool underline, bool italic)
{
    if (bold)
        return italic ? ChipLook::BoldItalic : ChipLook::Bold;
    if (underline)
        return ChipLook::Underline;
    return italic ? ChipLook::Italic : ChipLook::Plain;
}

QList<Span> spans(const QString &text, const WordFormattingRanges &ranges)
{
    QList<Span> merged;
    qsizetype i = 0;
    while (i < text.size()) {
        const int at = int(i);
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const Span piece{text.mid(i, width), ranges.isBoldAt(at), ranges.isItalicAt(at), ranges.isUnderlineAt(at)};
        if (!merged.isEmpty() && merged.last().bold == piece.bold && merged.last().italic == piece.italic
            && merged.last().underline == piece.underline)
            merged.last().text += piece.text;
        else
            merged.append(piece);
        i += width;
    }
    return merged;
}

QString richText(const QString &text, const WordFormattingRanges &ranges)
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (const Span &span : spans(text, ranges)) {
        QStringList style;
        if (span.bold)
            style.append(QStringLiteral("font-weight:800"));
        if (span.italic)
            style.append(QStringLiteral("font-style:italic"));
        if (span.underline)
            style.append(QStringLiteral("text-decoration:underline"));
        QString escaped = span.text.toHtmlEscaped();
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        if (style.isEmpty())
            html += escaped;
        else
            html += QStringLiteral("<span style=\"") + style.join(QLatin1Char(';')) + QStringLiteral("\">") + escaped
                + QStringLiteral("</span>");
    }
    return html + QStringLiteral("</span>");
}

} // namespace QuestionText

namespace {

QString lookName(QuestionText::ChipLook look)
{
    switch (look) {
    case QuestionText::ChipLook::BoldItalic: return QStringLiteral("boldItalic");
    case QuestionText::ChipLook::Bold: return QStringLiteral("bold");
    case QuestionText::ChipLook::Underline: return QStringLiteral("underline");
    case QuestionText::ChipLook::Italic: return QStringLiteral("italic");
    case QuestionText::ChipLook::Plain: break;
    }
    return QStringLiteral("plain");
}
} // namespace

QVariantList QuestionFormatting::tokens(const QString &text, const WordFormattingRanges &ranges) const
{
    QVariantList list;
    for (const QuestionText::Token &token : QuestionText::tokenise(text)) {
        const TextRange range{token.start, token.end};
        const bool bold = ranges.bold().contains(range);
        const bool underline = ranges.underline().contains(range);
        const bool italic = ranges.italic().contains(range);
        list.append(QVariantMap{{QStringLiteral("text"), token.text},
                                {QStringLiteral("start"), token.start},
                                {QStringLiteral("end"), token.end},
                                {QStringLiteral("bold"), bold},
                                {QStringLiteral("underline"), underline},
                                {QStringLiteral("italic"), italic},
                                {QStringLiteral("look"), lookName(QuestionText::chipLook(bold, underline, italic))}});
    }
    return list;
}

QString QuestionFormatting::richText(const QString &text, const WordFormattingRanges &ranges) const
{
    if (ranges.isEmpty())
        return {};
    return QuestionText::richText(text, ranges);
}
