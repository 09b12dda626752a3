/*
 * Hands out text one character at a time from a byte array the object keeps, so that the two
 * cursors stay valid until close.
 */
#include "QorWidgets/vectorfiles/svg/SvgTextInput.h"

void CSvgTextInput::open(const QString& text)
{
    m_latin1 = text.toLatin1();
    m_cursor = m_latin1.constData();
    m_end = m_cursor + m_latin1.size();
}

void CSvgTextInput::open(const QByteArray& latin1)
{
    m_latin1 = latin1;
    m_cursor = m_latin1.constData();
    m_end = m_cursor + m_latin1.size();
}

void CSvgTextInput::close()
{
    m_latin1.clear();
    m_cursor = m_end = nullptr;
}

int CSvgTextInput::readToken()
{
    if (m_cursor == m_end)
        return 0;
    // The cast keeps codes above 127 positive where char is signed: 0xE9 gives 233, not -23, and
    // cannot pass for a negative token.
    const unsigned char character = static_cast<unsigned char>(*m_cursor++);
    return character == 0 ? 1 : character;
}

QString CSvgTextInput::withoutOuterBlanks(const QString& text)
{
    QString result = text;
    if (result.startsWith(QLatin1Char(' ')))
        result.remove(0, 1);
    if (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}
