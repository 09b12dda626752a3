#pragma once

#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"

// The gathered Global text and the two delimiters it declares; its other
// parameters (units, scale) are not applied.
class CIgesGlobalSectionData : public CIgesBaseSectionData
{
public:
    void parseLine(const QString& line) override;
    void clear() override;

    char parameterDelimiter() const { return m_parameterDelimiter; }
    char recordDelimiter() const { return m_recordDelimiter; }
    QString text() const { return m_text; }

private:
    void detectDelimiters();

    QString m_text;
    char m_parameterDelimiter = ',';
    char m_recordDelimiter = ';';
};
