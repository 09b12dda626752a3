/*
 * Holds what the T line says about the length of the other sections. The values are 0 until
 * parseLine() has taken a line, and again after clear().
 */
#pragma once

#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"

// The line counts of the first T line; kept, never compared.
class CIgesTerminateSectionData : public CIgesBaseSectionData
{
public:
    void parseLine(const QString& line) override;
    void clear() override;

    int startLines() const { return m_start; }
    int globalLines() const { return m_global; }
    int directoryLines() const { return m_directory; }
    int parameterLines() const { return m_parameter; }
    int number() const { return m_number; }

private:
    int m_start = 0;
    int m_global = 0;
    int m_directory = 0;
    int m_parameter = 0;
    // Doubles as the mark that a line was taken.
    int m_number = 0;
};
