/*
 * Keeps the data columns and the number of the latest S line, replacing the one before.
 */
#include "QorWidgets/vectorfiles/iges/IgesStartSectionData.h"

void CIgesStartSectionData::parseLine(const QString& line)
{
    if (!isUsable(line))
        return;
    m_text = line.left(72);
    m_number = sequenceNumber(line);
}

void CIgesStartSectionData::clear()
{
    m_text.clear();
    m_number = 0;
}
