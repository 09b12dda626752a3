#pragma once

#include <QList>
#include <QString>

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

    int count() const { return m_storedPositions.size(); }
    float takeFirst() { return m_storedPositions.takeFirst(); }
    void clear() { m_storedPositions.clear(); }

private:
    QString m_textBuffer;
    QList<float> m_storedPositions;
    char m_previous = 0;
};
