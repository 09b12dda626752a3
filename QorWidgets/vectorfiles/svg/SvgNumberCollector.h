#pragma once

#include <QByteArray>

#include <vector>

// Assembles the numbers of SVG path and point data one character at a time,
// beside the grammar that checks the syntax, and queues them until a rule
// takes them.
class CSvgNumberCollector
{
public:
    CSvgNumberCollector();

    // Forgets the character before the next one (start of a parse).
    void restart();
    // Feeds one character. 'separator' says the character ends a number;
    // characters that no grammar rule uses must not be fed.
    void take(char character, bool separator);
    // Converts the collected text into the queue; the text is emptied either way.
    void saveTextBufferValue();
    bool hasText() const { return !m_textBuffer.isEmpty(); }

    std::size_t count() const { return m_storedPositions.size() - m_first; }
    float takeFirst() { return m_storedPositions[m_first++]; }
    void clear()
    {
        m_storedPositions.clear();
        m_first = 0;
    }

private:
    // Latin-1 text: converting it skips the UTF-16 round trip of QString.
    QByteArray m_textBuffer;
    // A queue: numbers are taken from m_first on and all dropped together.
    std::vector<float> m_storedPositions;
    std::size_t m_first = 0;
    char m_previous = 0;
};
