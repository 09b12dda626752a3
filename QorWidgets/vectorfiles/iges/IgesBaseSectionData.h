#pragma once

#include <QString>

// One section of an IGES file in its 80-column text form. Columns 1-72 hold
// data, column 73 the section letter, columns 74-80 the sequence number.
// Lines shorter than 80 characters are ignored by every section.
class CIgesBaseSectionData
{
public:
    virtual ~CIgesBaseSectionData();
    virtual void parseLine(const QString& line) = 0;
    virtual void clear() = 0;

    // Columns 74-80 as a decimal number; 0 when they are none.
    static int sequenceNumber(const QString& line);
    // An integer field (columns first..last, 1-based), trimmed; 0 when empty
    // or not a number.
    static int intField(const QString& line, int first, int last);
    static bool isUsable(const QString& line) { return line.size() >= 80; }
};
