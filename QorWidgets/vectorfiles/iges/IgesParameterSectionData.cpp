/*
 * Gathers the P lines of an entity into one record, splitting the type number off the first line
 * and appending the data of the lines that follow.
 */
#include "QorWidgets/vectorfiles/iges/IgesParameterSectionData.h"

#include "QorWidgets/vectorfiles/iges/IgesDirectorySectionData.h"

CIgesParameterSectionData::CIgesParameterSectionData(const CIgesDirectorySectionData* directory)
    : m_directory(directory)
{
}

void CIgesParameterSectionData::parseLine(const QString& line)
{
    if (!isUsable(line))
        return;
    const int number = sequenceNumber(line);
    const int pointer = intField(line, 65, 72);
    QString data = line.left(64).trimmed();
    if (!m_records.isEmpty() && m_records.last().directoryPointer == pointer) {
        ++m_lineCounter;
    } else {
        m_lineCounter = 1;
        // Without a matching directory entry this is 0, which the counter, starting at 1, does not
        // reach: the record delimiter then stays in the text.
        m_expectedLineCount = m_directory ? m_directory->entry(pointer).parameterLineCount : 0;
        CIgesParameterData record;
        // "110,0,0,0" gives type 110 and leaves "0,0,0" as parameters.
        const int delimiter = data.indexOf(QLatin1Char(m_parameterDelimiter));
        if (delimiter >= 0) {
            record.entityTypeNumber = data.leftRef(delimiter).trimmed().toInt();
            data = data.mid(delimiter + 1);
        }
        record.sequenceNumber = number;
        record.directoryPointer = pointer;
        m_records.append(record);
    }
    if (m_lineCounter == m_expectedLineCount && data.endsWith(QLatin1Char(m_recordDelimiter)))
        data.chop(1);
    m_records.last().parameters += data;
}

void CIgesParameterSectionData::clear()
{
    m_records.clear();
}
