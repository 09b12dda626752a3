/*
 * Cuts the line counts of the four other sections out of a T line.
 */
#include "QorWidgets/vectorfiles/iges/IgesTerminateSectionData.h"

void CIgesTerminateSectionData::parseLine(const QString& line)
{
    // A nonzero number means a line was taken; later ones are ignored until clear().
    if (!isUsable(line) || m_number != 0)
        return;
    // "S0000001G0000003D0000012P0000008": a letter and seven digits each.
    m_start = intField(line, 2, 8);
    m_global = intField(line, 10, 16);
    m_directory = intField(line, 18, 24);
    m_parameter = intField(line, 26, 32);
    m_number = sequenceNumber(line);
}

void CIgesTerminateSectionData::clear()
{
    m_start = m_global = m_directory = m_parameter = m_number = 0;
}
