/*
 * Keeps a run of dots in a vector and lets callers look up, move, re-pen, remove and write them by
 * opcode index. Lookups go through find, a linear scan that stops at the first dot with the index.
 * An inserted dot carries the unassigned index, and serialize rebuilds the index range from the
 * indices the dots hold after being written. addDot widens that range, while insertion and removal
 * leave it alone, so between writes it can be wider than the dots present.
 */
#include "Vectane/collections/DotCollection.h"

#include "Vectane/collections/IIteratorCallback.h"
#include "Vectane/serialization/SerializationState.h"

#include <algorithm>

namespace Vectane {

void CDotCollection::addDot(const CDot& dot)
{
    m_dots.push_back(dot);
    addIndex(dot.getOpcodeIndex());
}

CDotCollection::TDots::iterator CDotCollection::find(uint32_t index)
{
    // A binary search would not do: a dot with the unassigned index can stand between two numbered
    // ones, so the indices need not ascend.
    return std::find_if(m_dots.begin(), m_dots.end(), [index](const CDot& d) { return d.getOpcodeIndex() == index; });
}

CDotCollection::TDots::const_iterator CDotCollection::find(uint32_t index) const
{
    return std::find_if(m_dots.begin(), m_dots.end(), [index](const CDot& d) { return d.getOpcodeIndex() == index; });
}

bool CDotCollection::insertDot(uint32_t index, const TPoint& position)
{
    // The last dot is tried before the scan. If several dots hold the same index, such as the
    // unassigned one, the last wins here over the first.
    if (!m_dots.empty() && m_dots.back().getOpcodeIndex() == index) {
        m_dots.emplace_back(position, m_dots.back().getPenNumber(), UNASSIGNED_OPCODE_INDEX);
        return true;
    }
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    // The pen is read before the insert, which can move the dots and invalidate found. With dots
    // 5, 6, 7 and index 6, the new dot lands between 6 and 7.
    const uint16_t pen = found->getPenNumber();
    m_dots.insert(found + 1, CDot(position, pen, UNASSIGNED_OPCODE_INDEX));
    return true;
}

bool CDotCollection::removeAndGetParams(uint32_t index, TPoint& position, uint16_t& pen)
{
    // Several inserted dots can share the unassigned value, so it names none of them and is
    // refused.
    if (index == UNASSIGNED_OPCODE_INDEX || m_dots.empty())
        return false;
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    // Both values are copied out before the erase, after which found no longer refers to this dot.
    position = found->getPosition();
    pen = found->getPenNumber();
    m_dots.erase(found);
    return true;
}

bool CDotCollection::removeAndGetParamsLast(TPoint& position, uint16_t& pen)
{
    if (m_dots.empty())
        return false;
    position = m_dots.back().getPosition();
    pen = m_dots.back().getPenNumber();
    m_dots.pop_back();
    return true;
}

void CDotCollection::serialize(CSerializationState& state)
{
    // The reset drops indices from before this write. Each index is added after its dot has been
    // written, because the write can change it.
    resetIndexRange();
    for (CDot& dot : m_dots) {
        dot.serialize(state);
        addIndex(dot.getOpcodeIndex());
    }
}

void CDotCollection::iterate(IIteratorCallback& callback) const
{
    for (const CDot& dot : m_dots)
        callback.onDot(dot.getPosition());
}

bool CDotCollection::transformPoint(uint32_t index, const TTransform& transform)
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    found->setPoint(transformed(transform, found->getPosition()), false);
    return true;
}

bool CDotCollection::transformPoints(TIndexSet indices, const TTransform& transform)
{
    if (indices.empty())
        return true;
    // The set is a working copy from which each index found is struck off, so the walk can stop
    // early. With {4, 9} and dots 4 and 5, dot 4 is moved and the result is still false.
    for (CDot& dot : m_dots) {
        const auto member = indices.find(dot.getOpcodeIndex());
        if (member == indices.end())
            continue;
        dot.setPoint(transformed(transform, dot.getPosition()), false);
        indices.erase(member);
        if (indices.empty())
            return true;
    }
    return false;
}

bool CDotCollection::transform(const TTransform& transform)
{
    for (CDot& dot : m_dots)
        dot.setPoint(transformed(transform, dot.getPosition()), false);
    return true;
}

bool CDotCollection::deletePoint(uint32_t index)
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    m_dots.erase(found);
    return true;
}

bool CDotCollection::deletePoints(TIndexSet indices)
{
    if (indices.empty())
        return true;
    // From the back, so that erasing does not move the dots still to visit.
    for (std::size_t k = m_dots.size(); k-- > 0;) {
        const auto member = indices.find(m_dots[k].getOpcodeIndex());
        if (member == indices.end())
            continue;
        m_dots.erase(m_dots.begin() + static_cast<std::ptrdiff_t>(k));
        indices.erase(member);
        if (indices.empty())
            return true;
    }
    // Some index had no dot; the dots that did match are gone all the same.
    return false;
}

bool CDotCollection::changePen(const TIndexSet& indices, uint16_t pen)
{
    if (m_dots.empty() || indices.empty())
        return false;
    // The set is const here, so matches are counted instead of struck off. This relies on an index
    // naming a single dot.
    std::size_t changed = 0;
    for (CDot& dot : m_dots) {
        if (indices.count(dot.getOpcodeIndex()) == 0)
            continue;
        dot.setPenNumber(pen);
        if (++changed == indices.size())
            return true;
    }
    return false;
}

bool CDotCollection::setPenNumber(uint32_t index, uint16_t pen)
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    found->setPenNumber(pen);
    return true;
}

uint32_t CDotCollection::getStartIndex() const
{
    return m_dots.empty() ? UNASSIGNED_OPCODE_INDEX : m_dots.front().getOpcodeIndex();
}

uint32_t CDotCollection::getEndIndex() const
{
    return m_dots.empty() ? UNASSIGNED_OPCODE_INDEX : m_dots.back().getOpcodeIndex();
}

uint16_t CDotCollection::getLastPenNumber() const
{
    return m_dots.empty() ? NO_PEN : m_dots.back().getPenNumber();
}

bool CDotCollection::isCompleteCollection(const TIndexSet& indices) const
{
    // Compares the count and the two ends, not the indices between. The set is ordered, so begin
    // and rbegin give its lowest and highest index, which suits dots whose indices ascend: 5, 6, 7
    // match {5, 6, 7}. The size test behind a non-empty set also ensures that front and back
    // exist.
    return !indices.empty() && indices.size() == m_dots.size() && m_dots.front().getOpcodeIndex() == *indices.begin()
        && m_dots.back().getOpcodeIndex() == *indices.rbegin();
}

void CDotCollection::copyAll(CSerializationState& state) const
{
    for (const CDot& dot : m_dots)
        dot.copy(state);
}

bool CDotCollection::copy(const TIndexSet& indices, CSerializationState& state) const
{
    if (m_dots.empty())
        return indices.empty();
    // The walk follows the dots and not the set, so the output keeps stream order. Dots already
    // written stay written when the result is false.
    std::size_t written = 0;
    for (const CDot& dot : m_dots) {
        if (indices.count(dot.getOpcodeIndex()) == 0)
            continue;
        dot.copy(state);
        ++written;
    }
    return written == indices.size();
}

bool CDotCollection::getPosition(uint32_t index, TPoint& position) const
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    position = found->getPosition();
    return true;
}

bool CDotCollection::getPenNumber(uint32_t index, uint16_t& pen) const
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    pen = found->getPenNumber();
    return true;
}

EOpcodeType CDotCollection::getOpcodeType(uint32_t index) const
{
    return find(index) == m_dots.end() ? OPCODE_NONE : OPCODE_DOT;
}

bool CDotCollection::getOpcodeTypes(std::vector<EOpcodeType>& types) const
{
    // A false from storeOpcodeType ends the walk at once, while complete is handed through the
    // calls and gives the result at the end. No dots gives true.
    bool complete = true;
    for (const CDot& dot : m_dots)
        if (!storeOpcodeType(types, dot.getOpcodeIndex(), OPCODE_DOT, complete))
            return false;
    return complete;
}

bool CDotCollection::setPosition(uint32_t index, const TPoint& position)
{
    const auto found = find(index);
    if (found == m_dots.end())
        return false;
    found->setPoint(position, false);
    return true;
}

bool CDotCollection::hasIndicesBelow(uint32_t limit) const
{
    // The limit is exclusive: with 5, index 4 passes and 5 fails. An unassigned index passes under
    // any limit, and so does an empty collection.
    return std::all_of(m_dots.begin(), m_dots.end(), [limit](const CDot& d) {
        return d.getOpcodeIndex() == UNASSIGNED_OPCODE_INDEX || d.getOpcodeIndex() < limit;
    });
}

} // namespace Vectane
