#pragma once

#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesParameterData.h"

#include <QVector>

class CIgesDirectorySectionData;

// The P lines, gathered per entity. Lines belong to the entity named by their
// directory pointer; a change of pointer starts a new entity.
class CIgesParameterSectionData : public CIgesBaseSectionData
{
public:
    explicit CIgesParameterSectionData(const CIgesDirectorySectionData* directory);

    void parseLine(const QString& line) override;
    void clear() override;

    void setParameterDelimiter(char delimiter) { m_parameterDelimiter = delimiter; }
    void setRecordDelimiter(char delimiter) { m_recordDelimiter = delimiter; }
    QVector<CIgesParameterData> records() const { return m_records; }
    bool isEmpty() const { return m_records.isEmpty(); }

private:
    QVector<CIgesParameterData> m_records;
    const CIgesDirectorySectionData* m_directory;
    int m_expectedLineCount = 0;
    int m_lineCounter = 0;
    char m_parameterDelimiter = ',';
    char m_recordDelimiter = ';';
};
