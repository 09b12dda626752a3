#pragma once

#include <QRegularExpression>
#include <QString>

// The firmware's calculation log as rich text: lines of text with a few
// inline tags ("<b>Fitting squares</b>", "err<sup>2</sup>"). Those tags
// format; everything else, a comparison's "<" or any other tag included, is
// shown as it stands, line by line.
inline QString calculationLogHtml(const QString& log)
{
    static const QRegularExpression inlineTag(QStringLiteral("<(/?)(b|i|u|em|strong|sup|sub)>"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString html = QStringLiteral("<p style=\"white-space:pre-wrap; margin:0\">");
    int from = 0;
    for (QRegularExpressionMatchIterator tags = inlineTag.globalMatch(log); tags.hasNext();) {
        const QRegularExpressionMatch tag = tags.next();
        html += log.mid(from, tag.capturedStart() - from).toHtmlEscaped();
        html += QStringLiteral("<%1%2>").arg(tag.captured(1), tag.captured(2).toLower());
        from = tag.capturedEnd();
    }
    html += log.mid(from).toHtmlEscaped();
    return html + QStringLiteral("</p>");
}
