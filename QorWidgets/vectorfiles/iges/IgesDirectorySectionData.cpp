/*
 * Builds directory entries from pairs of 80-column lines. An odd-numbered line is held back until
 * the even-numbered one arrives; then both are cut into fields and stored as one entry. The
 * parameter section looks up line counts here while the file is still being read, so D lines have
 * to come before the P lines that refer to them.
 */
#include "QorWidgets/vectorfiles/iges/IgesDirectorySectionData.h"

namespace {
// A two-column status field, read without trimming.
char statusField(const QString& line, int first)
{
    return char(line.midRef(first - 1, 2).toInt());
}
} // namespace

void CIgesDirectorySectionData::parseLine(const QString& line)
{
    if (!isUsable(line))
        return;
    const int number = sequenceNumber(line);
    if (number % 2 == 1) {
        m_pendingLine = line;
        return;
    }
    const QString& first = m_pendingLine;
    CIgesDirectoryEntry entry;
    entry.sequenceNumber = number - 1;
    entry.entityTypeNumber = intField(first, 1, 8);
    entry.parameterDataPointer = intField(first, 9, 16);
    entry.structure = intField(first, 17, 24);
    entry.lineFontPattern = intField(first, 25, 32);
    entry.level = intField(first, 33, 40);
    entry.view = intField(first, 41, 48);
    entry.transformationMatrix = intField(first, 49, 56);
    entry.labelDisplayAssociativity = intField(first, 57, 64);
    entry.blankStatus = statusField(first, 65);
    entry.subordinateEntitySwitch = statusField(first, 67);
    entry.entityUseFlag = statusField(first, 69);
    entry.hierarchy = statusField(first, 71);
    entry.lineWeightNumber = intField(line, 9, 16);
    entry.colorNumber = intField(line, 17, 24);
    entry.parameterLineCount = intField(line, 25, 32);
    entry.formNumber = intField(line, 33, 40);
    entry.entityLabel = line.mid(56, 8);
    entry.entitySubscriptNumber = line.mid(64, 8);
    // The size before the append is the index this entry gets. A repeated number still adds an
    // entry, but look-ups stay with the first.
    if (!m_index.contains(entry.sequenceNumber))
        m_index.insert(entry.sequenceNumber, m_entries.size());
    m_entries.append(entry);
}

void CIgesDirectorySectionData::clear()
{
    m_entries.clear();
    m_index.clear();
    m_pendingLine.clear();
}

CIgesDirectoryEntry CIgesDirectorySectionData::entry(int sequenceNumber) const
{
    const auto found = m_index.constFind(sequenceNumber);
    return found == m_index.constEnd() ? CIgesDirectoryEntry() : m_entries.at(found.value());
}
