#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QTextDocument;

// Colours the controller's script language: keywords, $node$ variables,
// built-in functions, string literals and line and block comments. Rules are
// applied in order; a later rule wins where matches overlap.
class QORWIDGETS_EXPORT CScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    CScriptHighlighter(QTextDocument* document, const QStringList& keywords, const QStringList& functionNames);
    ~CScriptHighlighter() override;

protected:
    void highlightBlock(const QString& text) override;

private:
    struct HighlightingRule
    {
        int formatIndex;
        QRegularExpression pattern;
    };

    void addRule(int formatIndex, const QString& pattern);
    QTextCharFormat formatFor(int formatIndex) const;

    QVector<HighlightingRule> m_rules;
    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_nodePathVariableFormat;
    QTextCharFormat m_simpleVariableFormat;
    QTextCharFormat m_functionFormat;
    QTextCharFormat m_stringFormat;
    QTextCharFormat m_commentFormat;
};
