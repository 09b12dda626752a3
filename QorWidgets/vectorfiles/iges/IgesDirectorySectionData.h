#pragma once

#include "QorWidgets/vectorfiles/iges/IgesBaseSectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesDirectoryEntry.h"

#include <QHash>
#include <QVector>

// The directory entries, each made of an odd-numbered line and the
// even-numbered line after it.
class CIgesDirectorySectionData : public CIgesBaseSectionData
{
public:
    void parseLine(const QString& line) override;
    void clear() override;

    // The first entry of that sequence number; an entry of zeros when there is
    // none.
    CIgesDirectoryEntry entry(int sequenceNumber) const;
    int count() const { return m_entries.size(); }

private:
    QVector<CIgesDirectoryEntry> m_entries;
    QHash<int, int> m_index; // sequence number -> first entry of that number
    QString m_pendingLine;
};
