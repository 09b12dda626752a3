#pragma once

#include <QByteArray>
#include <QString>

// The characters of an SVG attribute as the grammars read them: one Latin-1
// character per token, 0 at the end of the text.
class CSvgTextInput
{
public:
    // Characters outside Latin-1 become '?', which no grammar uses.
    void open(const QString& text);
    // Latin-1 text as it is, shared rather than copied.
    void open(const QByteArray& latin1);
    void close();
    // The next character's code; 0 at the end of the text. An embedded NUL
    // gives 1, which no grammar uses, so it cannot end the data early.
    int readToken();

    // The text without one blank at its start and one at its end.
    static QString withoutOuterBlanks(const QString& text);

private:
    QByteArray m_latin1;
    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
};
