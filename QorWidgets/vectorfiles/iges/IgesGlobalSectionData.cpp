/*
 * Joins the data columns of the G lines into one text and finds the two delimiters at its start.
 * CPylFromIgs splits the entity parameters by them.
 */
#include "QorWidgets/vectorfiles/iges/IgesGlobalSectionData.h"

void CIgesGlobalSectionData::parseLine(const QString& line)
{
    if (!isUsable(line))
        return;
    m_text += line.left(72).trimmed();
    if (sequenceNumber(line) == 1)
        detectDelimiters();
}

void CIgesGlobalSectionData::detectDelimiters()
{
    const QByteArray text = m_text.toLatin1();
    const int size = text.size();
    const auto at = [&](int i) { return i < size ? text.at(i) : '\0'; };
    if (at(0) == ',') {
        // The parameter delimiter is left at its default.
        m_parameterDelimiter = ',';
        if (size > 1 && at(1) == ',')
            m_recordDelimiter = ';';
        else if (size > 3 && at(1) == '1' && at(2) == 'H')
            m_recordDelimiter = at(3);
    } else if (size > 2 && at(0) == '1' && at(1) == 'H') {
        // In "1H,,1H;," index 2 is the declared character and index 3 the same character already
        // at work as separator; index 6 is the record delimiter.
        m_parameterDelimiter = at(3);
        m_recordDelimiter = ';';
        if (size > 6 && at(4) == '1' && at(5) == 'H')
            m_recordDelimiter = at(6);
    }
}

void CIgesGlobalSectionData::clear()
{
    m_text.clear();
    m_parameterDelimiter = ',';
    m_recordDelimiter = ';';
}
