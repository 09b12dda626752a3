/*
 * Keeps uninterpreted commands in list order, each addressed by its opcode index, and hands their
 * binary data on to callbacks and serialization states. Edits that need a point position or a pen
 * return false and change nothing; only adding and removing alter the list. Adding an element also
 * enters its index into the range inherited from CCollection, and serialize rebuilds that range
 * from the indices the elements hold afterwards.
 */
#include "Vectane/collections/UnsupportedElementCollection.h"

#include "Vectane/collections/IIteratorCallback.h"
#include "Vectane/serialization/SerializationState.h"

#include <algorithm>

namespace Vectane {

void CUnsupportedElementCollection::addElement(const CUnsupportedElement& element)
{
    m_elements.push_back(element);
    addIndex(element.getOpcodeIndex());
}

void CUnsupportedElementCollection::serialize(CSerializationState& state)
{
    // The range is emptied before the loop because elements may come out of serialize with other
    // indices; without this the old ones would still count as held.
    resetIndexRange();
    for (CUnsupportedElement& element : m_elements) {
        element.serialize(state);
        addIndex(element.getOpcodeIndex());
    }
}

void CUnsupportedElementCollection::iterate(IIteratorCallback& callback) const
{
    for (const CUnsupportedElement& element : m_elements)
        callback.onUnsupportedElement(element.getBinaryElementData());
}

bool CUnsupportedElementCollection::transformPoint(uint32_t, const TTransform&)
{
    return false;
}

bool CUnsupportedElementCollection::transformPoints(TIndexSet, const TTransform&)
{
    return false;
}

bool CUnsupportedElementCollection::transform(const TTransform&)
{
    return false;
}

bool CUnsupportedElementCollection::deletePoint(uint32_t index)
{
    const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                    [index](const CUnsupportedElement& e) { return e.getOpcodeIndex() == index; });
    if (found == m_elements.end())
        return false;
    m_elements.erase(found);
    return true;
}

// True only when every requested index was found. The set is a private copy from which each match
// is struck off: {4, 5, 9} on elements 4, 5, 6 removes two elements, leaves {9} and returns false.
bool CUnsupportedElementCollection::deletePoints(TIndexSet indices)
{
    if (m_elements.empty())
        return indices.empty();
    const auto removed = std::remove_if(m_elements.begin(), m_elements.end(), [&indices](const CUnsupportedElement& e) {
        return indices.erase(e.getOpcodeIndex()) > 0;
    });
    m_elements.erase(removed, m_elements.end());
    return indices.empty();
}

bool CUnsupportedElementCollection::changePen(const TIndexSet&, uint16_t)
{
    return false;
}

bool CUnsupportedElementCollection::setPenNumber(uint32_t, uint16_t)
{
    return false;
}

uint32_t CUnsupportedElementCollection::getStartIndex() const
{
    return m_elements.empty() ? UNASSIGNED_OPCODE_INDEX : m_elements.front().getOpcodeIndex();
}

uint32_t CUnsupportedElementCollection::getEndIndex() const
{
    return m_elements.empty() ? UNASSIGNED_OPCODE_INDEX : m_elements.back().getOpcodeIndex();
}

// Compares just the size and both ends, which suffices while the element indices rise and the set
// holds only indices of this collection. For elements 4, 5, 6 the set {4, 5, 6} passes and {4, 6}
// fails on its size. Testing for an empty set first keeps front and begin off empty containers.
bool CUnsupportedElementCollection::isCompleteCollection(const TIndexSet& indices) const
{
    return !indices.empty() && indices.size() == m_elements.size()
        && m_elements.front().getOpcodeIndex() == *indices.begin()
        && m_elements.back().getOpcodeIndex() == *indices.rbegin();
}

void CUnsupportedElementCollection::copyAll(CSerializationState& state) const
{
    for (const CUnsupportedElement& element : m_elements)
        state.addRawElement(element.getBinaryElementData(), UNASSIGNED_OPCODE_INDEX);
}

// Indices that no element holds are skipped without a failure; the result is true either way.
bool CUnsupportedElementCollection::copy(const TIndexSet& indices, CSerializationState& state) const
{
    for (const CUnsupportedElement& element : m_elements) {
        if (indices.count(element.getOpcodeIndex()) != 0)
            state.addRawElement(element.getBinaryElementData(), UNASSIGNED_OPCODE_INDEX);
    }
    return true;
}

bool CUnsupportedElementCollection::getPosition(uint32_t, TPoint&) const
{
    return false;
}

bool CUnsupportedElementCollection::getPenNumber(uint32_t, uint16_t&) const
{
    return false;
}

EOpcodeType CUnsupportedElementCollection::getOpcodeType(uint32_t index) const
{
    const bool held = std::any_of(m_elements.begin(), m_elements.end(),
                                  [index](const CUnsupportedElement& e) { return e.getOpcodeIndex() == index; });
    return held ? OPCODE_UNSUPPORTED : OPCODE_NONE;
}

bool CUnsupportedElementCollection::getOpcodeTypes(std::vector<EOpcodeType>& types) const
{
    bool complete = true;
    for (const CUnsupportedElement& element : m_elements)
        if (!storeOpcodeType(types, element.getOpcodeIndex(), OPCODE_UNSUPPORTED, complete))
            return false;
    return complete;
}

bool CUnsupportedElementCollection::setPosition(uint32_t, const TPoint&)
{
    return false;
}

// Unassigned elements pass, and so does an empty collection. With limit 10 an index of 9 passes
// and 10 fails.
bool CUnsupportedElementCollection::hasIndicesBelow(uint32_t limit) const
{
    return std::all_of(m_elements.begin(), m_elements.end(), [limit](const CUnsupportedElement& e) {
        return e.getOpcodeIndex() == UNASSIGNED_OPCODE_INDEX || e.getOpcodeIndex() < limit;
    });
}

} // namespace Vectane
