#pragma once

#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"

// The latest Start line and its sequence number; the conversion uses neither.
class CIgesStartSectionData : public CIgesBaseSectionData
{
public:
    void parseLine(const QString& line) override;
    void clear() override;

    QString text() const { return m_text; }
    int number() const { return m_number; }

private:
    QString m_text;
    int m_number = 0;
};
