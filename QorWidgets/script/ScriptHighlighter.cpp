/*
 * Colours script text one block at a time, first with a list of patterns and then with a separate
 * pass for comments that span lines. The constructor builds the patterns in a fixed order, and
 * highlightBlock() applies them in that order, so a later match replaces the colour of an earlier
 * one. The block state carries an open comment from one line to the next.
 */
#include "QorWidgets/script/ScriptHighlighter.h"

#include "QorWidgets/constants/WidgetConstants.h"

#include <QFont>

namespace {

QTextCharFormat makeFormat(Qt::GlobalColor colour, int weight, bool italic)
{
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(weight);
    format.setFontItalic(italic);
    return format;
}

} // namespace

CScriptHighlighter::CScriptHighlighter(QTextDocument* document, const QStringList& keywords,
                                       const QStringList& functionNames)
    : QSyntaxHighlighter(document)
    , m_keywordFormat(makeFormat(Qt::darkBlue, QFont::Bold, false))
    , m_nodePathVariableFormat(makeFormat(Qt::darkBlue, QFont::Normal, true))
    , m_simpleVariableFormat(makeFormat(Qt::darkRed, QFont::Normal, true))
    , m_functionFormat(makeFormat(Qt::blue, QFont::Bold, false))
    , m_stringFormat(makeFormat(Qt::blue, QFont::Normal, false))
    , m_commentFormat(makeFormat(Qt::darkGreen, QFont::Normal, true))
{
    // An empty word would give a pattern that matches nothing but itself.
    for (const QString& keyword : keywords) {
        // The word goes into the pattern as it is, so characters with a meaning in regular
        // expressions keep that meaning.
        if (!keyword.isEmpty())
            addRule(0, QStringLiteral("\\b%1\\b").arg(keyword));
    }
    addRule(2, QStringLiteral("\\$.+?\\..+?\\$"));
    addRule(1, QStringLiteral("\\$\\w+?\\$"));
    for (const QString& name : functionNames) {
        // An equals sign directly before the name belongs to the match and is coloured with it.
        if (!name.isEmpty())
            addRule(3, QStringLiteral("(\\b|\\=)%1\\b").arg(name));
    }
    addRule(4, QStringLiteral("\".*\""));
    // Added last, so a keyword or variable inside a line comment takes the comment colour.
    addRule(5, QStringLiteral("//[^\n]*"));
}

CScriptHighlighter::~CScriptHighlighter() = default;

void CScriptHighlighter::addRule(int formatIndex, const QString& pattern)
{
    HighlightingRule rule{formatIndex, QRegularExpression(pattern)};
    // Compiles the pattern now, since it will run on every block.
    rule.pattern.optimize();
    m_rules.append(rule);
}

QTextCharFormat CScriptHighlighter::formatFor(int formatIndex) const
{
    // The numbers are those passed to addRule(). A new one needs a case here, or its matches get
    // the empty default format, which also wipes colours set before.
    switch (formatIndex) {
    case 0:
        return m_keywordFormat;
    case 1:
        return m_simpleVariableFormat;
    case 2:
        return m_nodePathVariableFormat;
    case 3:
        return m_functionFormat;
    case 4:
        return m_stringFormat;
    case 5:
        return m_commentFormat;
    default:
        return QTextCharFormat();
    }
}

void CScriptHighlighter::highlightBlock(const QString& text)
{
    for (const HighlightingRule& rule : m_rules) {
        const QTextCharFormat format = formatFor(rule.formatIndex);
        int offset = 0;
        while (offset <= text.length()) {
            const QRegularExpressionMatch match = rule.pattern.match(text, offset);
            if (!match.hasMatch())
                break;
            const int start = match.capturedStart();
            const int length = match.capturedLength();
            if (length == 0) {
                // A rule that matches nothing must still move on.
                offset = start + 1;
                continue;
            }
            setFormat(start, length, format);
            offset = start + length;
        }
    }

    const QRegExp& commentStart = QorWidgets::commentStartExpression();
    const QRegExp& commentEnd = QorWidgets::commentEndExpression();
    // State 1 means the block ends inside a comment, 0 that it does not. A changed state makes Qt
    // colour the following block again.
    setCurrentBlockState(0);
    int start = 0;
    // If the previous block left a comment open, this one starts inside it, so start stays 0. The
    // first block sees -1 and searches normally.
    if (previousBlockState() != 1)
        start = commentStart.indexIn(text);
    while (start >= 0) {
        // The end is searched from the start itself, so "/*/" closes at once.
        const int end = commentEnd.indexIn(text, start);
        int length;
        if (end == -1) {
            setCurrentBlockState(1);
            // The comment takes the rest of the line, so the next search begins at the end of the
            // text and the loop stops.
            length = text.length() - start;
        } else {
            length = end - start + commentEnd.matchedLength();
        }
        setFormat(start, length, m_commentFormat);
        start = commentStart.indexIn(text, start + length);
    }
}
