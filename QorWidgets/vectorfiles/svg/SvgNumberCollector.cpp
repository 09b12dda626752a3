/*
 * Cuts path or point text into floats as the characters arrive: take() grows a text buffer until a
 * character shows that the number has ended, and saveTextBufferValue() then moves its value to the
 * queue.
 */
#include "QorWidgets/vectorfiles/svg/SvgNumberCollector.h"

#include <QDebug>

namespace {
const int reservedTextLength = 64;
}

CSvgNumberCollector::CSvgNumberCollector()
{
    m_textBuffer.reserve(reservedTextLength);
}

void CSvgNumberCollector::restart()
{
    m_previous = 0;
}

void CSvgNumberCollector::take(char character, bool separator)
{
    // Read before it is overwritten, because the sign test below must tell an exponent's sign from
    // one that starts a new number.
    const char previous = m_previous;
    m_previous = character;
    if (character >= '0' && character <= '9') {
        m_textBuffer.append(character);
    } else if (character == '.') {
        // '1.5.5' is 1.5 followed by .5
        if (m_textBuffer.contains('.'))
            saveTextBufferValue();
        m_textBuffer.append(character);
    } else if (character == 'E' || character == 'e') {
        m_textBuffer.append(character);
    } else if (character == '-' || character == '+') {
        // '10-5' is two numbers, '1e-5' one
        if (!m_textBuffer.isEmpty() && previous != 'E' && previous != 'e')
            saveTextBufferValue();
        m_textBuffer.append(character);
    } else if (separator && !m_textBuffer.isEmpty()) {
        saveTextBufferValue();
    }
}

void CSvgNumberCollector::saveTextBufferValue()
{
    bool ok = false;
    const float value = m_textBuffer.toFloat(&ok);
    // Text such as '1e' queues nothing, so the queue is then one number short.
    if (ok)
        m_storedPositions.push_back(value);
    else
        qDebug("##### ERROR in CSvgPathDataParser::saveTextBufferValue(): m_textBuffer.toFloat failed. #####");
    m_textBuffer.resize(0); // keeps the reserved room
}
