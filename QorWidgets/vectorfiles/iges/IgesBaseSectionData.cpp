/*
 * Cuts integers out of the fixed columns of a record.
 */
#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"

CIgesBaseSectionData::~CIgesBaseSectionData() = default;

int CIgesBaseSectionData::sequenceNumber(const QString& line)
{
    return intField(line, 74, 80);
}

int CIgesBaseSectionData::intField(const QString& line, int first, int last)
{
    // Columns 74 to 80 become index 73, length 7.
    return line.midRef(first - 1, last - first + 1).trimmed().toInt();
}
