/*
 * Models a connected polyline as a run of lines in which an inner point is stored twice, as the
 * end of one line and the start of the next. Edits by index therefore have to reach both copies,
 * and serialize copies each written start back into the end before it. Lookups turn an opcode
 * index into a point number through findPoint, and pointAt and setPointPosition work on that
 * number; n lines have points 0 to n. New points carry the unassigned index until a write, and
 * methods that remove lines rebuild the index range afterwards.
 */
#include "Vectane/collections/SubPath.h"

#include "Vectane/collections/IIteratorCallback.h"
#include "Vectane/serialization/SerializationState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Vectane {

// The base is default-constructed and not copied, so the range has to be built anew from the
// copied lines.
CSubPath::CSubPath(const CSubPath& other)
    : CCollection()
    , IFirstPosition()
    , ILastPosition()
    , m_lines(other.m_lines)
{
    updateIndexRange();
}

void CSubPath::updateIndexRange()
{
    if (m_lines.empty())
        return;
    // Adding an index can widen the range but not take out one that is gone, so the rebuild starts
    // from nothing.
    resetIndexRange();
    for (const CLine& line : m_lines) {
        addIndex(line.getOpcodeIndex());
        addIndex(line.getEndOpcodeIndex());
    }
}

CSubPath::TLines::iterator CSubPath::erase(TLines::iterator first, TLines::iterator last)
{
    auto next = m_lines.erase(first, last);
    if (next != m_lines.begin() && next != m_lines.end()) {
        CLine& before = *(next - 1);
        before.setEndPoint(next->getPosition(), next->getOpcodeIndex());
    }
    const auto offset = next - m_lines.begin();
    updateIndexRange();
    return m_lines.begin() + offset;
}

CSubPath::TLines::iterator CSubPath::erase(TLines::iterator position)
{
    return erase(position, position + 1);
}

// The line has to start where the last one ends; nothing here checks that or joins them.
void CSubPath::addLine(const CLine& line)
{
    m_lines.push_back(line);
    addIndex(line.getOpcodeIndex());
    addIndex(line.getEndOpcodeIndex());
}

// Searches the line starts from 'from' up to but not including 'to', capped at the number of
// lines, and gives a line number or -1. The bounds let open and split leave out lines at the ends
// of the path.
long CSubPath::findLineStart(uint32_t index, std::size_t from, std::size_t to) const
{
    for (std::size_t k = from; k < to && k < m_lines.size(); ++k) {
        if (m_lines[k].getOpcodeIndex() == index)
            return static_cast<long>(k);
    }
    return -1;
}

// Gives a point number, not a line number. With 3 lines the starts are 0 to 2 and the end of the
// last line is 3, which is out of range for m_lines, so callers use pointAt or test first. The end
// copies of inner points are not searched.
long CSubPath::findPoint(uint32_t index) const
{
    if (m_lines.empty())
        return -1;
    const long k = findLineStart(index, 0, m_lines.size());
    if (k >= 0)
        return k;
    if (m_lines.back().getEndOpcodeIndex() == index)
        return static_cast<long>(m_lines.size());
    return -1;
}

const TPoint& CSubPath::pointAt(std::size_t k) const
{
    return k == 0 ? m_lines[0].getPosition() : m_lines[k - 1].getEndPosition();
}

void CSubPath::setPointPosition(std::size_t k, const TPoint& position)
{
    if (k < m_lines.size())
        m_lines[k].setPoint(position, false);
    if (k > 0)
        m_lines[k - 1].setEndPoint(position);
}

bool CSubPath::isClosed() const
{
    // A path that runs out and back over two lines does not count as closed. FLT_EPSILON is an
    // absolute distance here and does not scale with the coordinates.
    return m_lines.size() > 2 && pointDistance(m_lines.front().getPosition(), m_lines.back().getEndPosition()) < FLT_EPSILON;
}

// Needs at least one line. The new line starts with the old end's index and pen, so the shared
// point keeps both, while the new end has no index yet.
void CSubPath::appendLine(const TPoint& position)
{
    const CLine& last = m_lines.back();
    m_lines.emplace_back(last.getEndPosition(), position, last.getEndPenNumber(), last.getEndPenNumber(),
                         last.getEndOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
}

void CSubPath::prependLine(const TPoint& position)
{
    const CLine& first = m_lines.front();
    // The line is built in full before the insert, which shifts the lines that first refers into.
    CLine line(position, first.getPosition(), first.getPenNumber(), first.getPenNumber(), UNASSIGNED_OPCODE_INDEX,
               first.getOpcodeIndex());
    m_lines.insert(m_lines.begin(), line);
}

bool CSubPath::insertLinePoint(uint32_t index, const TPoint& position)
{
    if (m_lines.empty())
        return false;
    // No line starts at the last point, so inserting after it lengthens the path. For any other
    // point, the line that starts there is cut in two.
    if (m_lines.back().getEndOpcodeIndex() == index) {
        appendLine(position);
        return true;
    }
    const long k = findLineStart(index, 0, m_lines.size());
    if (k < 0)
        return false;
    // Taken by value, since the assignment below overwrites this line while its old end is still
    // needed for the second half. A line from 4 to 5 becomes 4 to unassigned and unassigned to 5.
    const CLine old = m_lines[static_cast<std::size_t>(k)];
    const uint16_t pen = old.getEndPenNumber();
    m_lines[static_cast<std::size_t>(k)] =
        CLine(old.getPosition(), position, pen, pen, old.getOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
    m_lines.insert(m_lines.begin() + k + 1,
                   CLine(position, old.getEndPosition(), pen, pen, UNASSIGNED_OPCODE_INDEX, old.getEndOpcodeIndex()));
    return true;
}

bool CSubPath::close()
{
    if (m_lines.size() < 2)
        return false;
    // A closed path is left as it is, so a second call adds no line.
    if (isClosed())
        return true;
    appendLine(m_lines.front().getPosition());
    return true;
}

std::unique_ptr<CSubPath> CSubPath::open(uint32_t index)
{
    const std::size_t n = m_lines.size();
    if (n < 3)
        return nullptr;
    const long k = findLineStart(index, 1, n - 1);
    if (k < 0)
        return nullptr;
    auto before = std::make_unique<CSubPath>();
    for (long j = 0; j < k; ++j)
        before->addLine(m_lines[static_cast<std::size_t>(j)]);
    m_lines.erase(m_lines.begin(), m_lines.begin() + k + 1);
    updateIndexRange();
    return before;
}

std::unique_ptr<CSubPath> CSubPath::split(uint32_t index)
{
    const std::size_t n = m_lines.size();
    if (n < 2)
        return nullptr;
    const long k = findLineStart(index, 1, n);
    if (k < 0)
        return nullptr;
    auto before = std::make_unique<CSubPath>();
    for (long j = 0; j < k; ++j)
        before->addLine(m_lines[static_cast<std::size_t>(j)]);
    m_lines.erase(m_lines.begin(), m_lines.begin() + k);
    // Both parts hold the point now, but an index names one point: it stays
    // with the part before (the one a lookup finds first), and this copy gets
    // its own index at the next write.
    m_lines.front().setOpcodeIndex(UNASSIGNED_OPCODE_INDEX);
    updateIndexRange();
    return before;
}

// Makes the point at index the start. The last line's end is put on the old start, which fits a
// closed path, where it already lies there. With points 10, 11, 12 and closing point 13, a change
// to 11 gives 11 to 12, 12 to 10 and 10 to unassigned.
bool CSubPath::changeStart(uint32_t index)
{
    const long k = findLineStart(index, 0, m_lines.size());
    if (k < 0)
        return false;
    if (k == 0)
        return true;
    // The old closing point becomes an inner point that coincides with the old
    // point 0: it takes that point's position and index. The new closing point
    // is a point of its own and has no index until the next write.
    CLine& oldLast = m_lines.back();
    oldLast.setEndPoint(m_lines.front().getPosition(), m_lines.front().getOpcodeIndex());
    m_lines[static_cast<std::size_t>(k) - 1].setEndOpcodeIndex(UNASSIGNED_OPCODE_INDEX);
    std::rotate(m_lines.begin(), m_lines.begin() + k, m_lines.end());
    return true;
}

// Appends the lines of other, which stays unchanged. Both paths need at least one line.
void CSubPath::connectSubpath(const CSubPath& other)
{
    const CLine& last = m_lines.back();
    const CLine& otherFirst = other.m_lines.front();
    // The comparison is exact, so even a tiny gap gets a linking line of its own and no point is
    // moved.
    if (last.getEndPosition() != otherFirst.getPosition()) {
        CLine link(last.getEndPosition(), otherFirst.getPosition(), last.getEndPenNumber(), otherFirst.getPenNumber(),
                   last.getEndOpcodeIndex(), otherFirst.getOpcodeIndex());
        addLine(link);
    } else {
        // One point where the two meet: it keeps the index of the start point,
        // the one that a write puts on the wire.
        m_lines.back().setEndOpcodeIndex(otherFirst.getOpcodeIndex());
    }
    for (const CLine& line : other.m_lines)
        addLine(line);
}

// Welds the end of this path to the start of other at their midpoint: (0, 0) and (4, 2) meet at
// (2, 1). The start of other is moved as well, which a caller that keeps it will see. Both paths
// need at least one line.
void CSubPath::joinSubpath(CSubPath& other)
{
    const TPoint middle = (m_lines.back().getEndPosition() + other.m_lines.front().getPosition()) * 0.5f;
    m_lines.back().setEndPoint(middle, UNASSIGNED_OPCODE_INDEX);
    other.m_lines.front().setPoint(middle, true);
    for (const CLine& line : other.m_lines)
        addLine(line);
}

void CSubPath::reverse()
{
    // Reversing the order alone would leave each line pointing the old way, and ends would no
    // longer meet the next starts.
    std::reverse(m_lines.begin(), m_lines.end());
    for (CLine& line : m_lines)
        line.reverse();
}

void CSubPath::simplify(float tolerance)
{
    // Removes lines first..last (inclusive); the line after them then starts
    // where the line before them ends, so the drawn polyline stays connected.
    auto removeRun = [this](std::size_t first, std::size_t last) {
        const CLine& kept = m_lines[first];
        // These are copies because kept refers to a line that the erase below removes.
        const TPoint position = kept.getPosition();
        const uint16_t pen = kept.getPenNumber();
        const uint32_t index = kept.getOpcodeIndex();
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        // The line after the run has moved up to position first. There must be one, so last has to
        // stay below the final line's number.
        CLine& next = m_lines[first];
        next.setPoint(position, false);
        next.setOpcodeIndex(index);
        next.setPenNumber(pen);
    };

    if (m_lines.size() + 1 < 3)
        return;
    std::size_t a = 0;
    std::size_t b = 2;
    while (b < m_lines.size() + 1) {
        const TPoint A = pointAt(a);
        const TPoint B = pointAt(b);
        const float d = (B - A).norm();
        // Coinciding points give no direction and would divide by zero, so b moves on. This
        // happens when a path returns to its anchor.
        if (d == 0.0f) {
            ++b;
            continue;
        }
        const TPoint u = (B - A) / d;
        bool exceeded = false;
        for (std::size_t j = a + 1; j < b; ++j) {
            const TPoint& C = pointAt(j);
            // The cross product with a unit vector is the distance from C to the endless line
            // through A and B. For A (0, 0), B (10, 0) and C (5, 2), u is (1, 0) and e is 2.
            const float e = std::fabs(u.y() * (C.x() - A.x()) - u.x() * (C.y() - A.y()));
            if (e > tolerance) {
                if (a + 1 + 2 < b)
                    removeRun(a + 1, b - 3);
                a = a + 1;
                // Uses the a just moved, so the next window again has one point between its ends.
                b = a + 2;
                exceeded = true;
                break;
            }
        }
        if (!exceeded)
            ++b;
    }
    const std::size_t count = m_lines.size();
    // The loop shortens a window when a point lies too far off; the one still open at the end of
    // the path is shortened here.
    if (a + 1 + 1 < count)
        removeRun(a + 1, count - 2);
    updateIndexRange();
}

bool CSubPath::hasEqualStartAndEndPoints(const CSubPath& other, float tolerance) const
{
    // The comparison is strict, so a tolerance of 0 matches nothing, not even equal points.
    return pointDistance(getFirstPosition(), other.getFirstPosition()) < tolerance
        && pointDistance(getLastPosition(), other.getLastPosition()) < tolerance;
}

// Compares crosswise, as if other were run backwards.
bool CSubPath::hasEqualReversedStartAndEndPoints(const CSubPath& other, float tolerance) const
{
    return pointDistance(getFirstPosition(), other.getLastPosition()) < tolerance
        && pointDistance(getLastPosition(), other.getFirstPosition()) < tolerance;
}

// The result tells which ends meet: 1 is this end with the other start, 2 end with end, 3 this
// start with the other end, 4 start with start, and 0 none. The first match in that order wins, so
// the result is 1 when both 1 and 3 would fit.
int CSubPath::mayAutoJoin(const CSubPath& other, float tolerance) const
{
    if (pointDistance(getLastPosition(), other.getFirstPosition()) < tolerance)
        return 1;
    if (pointDistance(getLastPosition(), other.getLastPosition()) < tolerance)
        return 2;
    if (pointDistance(getFirstPosition(), other.getLastPosition()) < tolerance)
        return 3;
    if (pointDistance(getFirstPosition(), other.getFirstPosition()) < tolerance)
        return 4;
    return 0;
}

bool CSubPath::isEqual(const CSubPath& other) const
{
    if (m_lines.size() != other.m_lines.size())
        return false;
    if (m_lines.empty())
        return true;
    // Point 0 is the one point that is no line's end, so it is compared here and the loop covers
    // the rest by their ends. Opcode indices are left out, so paths that differ in numbering alone
    // are equal.
    if (m_lines[0].getPosition() != other.m_lines[0].getPosition()
        || m_lines[0].getPenNumber() != other.m_lines[0].getPenNumber())
        return false;
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        if (m_lines[k].getEndPosition() != other.m_lines[k].getEndPosition()
            || m_lines[k].getEndPenNumber() != other.m_lines[k].getEndPenNumber())
            return false;
    }
    return true;
}

void CSubPath::serialize(CSerializationState& state)
{
    // Also when empty: a range left from before would otherwise catch lookups
    // of the renumbered indices of other collections.
    resetIndexRange();
    if (m_lines.empty())
        return;
    // Each point is written once, so n lines give n + 1 writes: a move to the start, a line to
    // each later start, then the last end. An index is read after its point is written, because
    // the write can change it.
    m_lines[0].serializeStartPointAsMoveTo(state);
    addIndex(m_lines[0].getOpcodeIndex());
    for (std::size_t k = 1; k < m_lines.size(); ++k) {
        CLine& line = m_lines[k];
        line.serializeStartPointAsLineTo(state);
        addIndex(line.getOpcodeIndex());
        // The written point is this line's start: the end copy of the line
        // before takes it over, so the model stays what was written.
        CLine& before = m_lines[k - 1];
        before.setEndPoint(line.getPosition(), line.getOpcodeIndex());
        before.setEndPenNumber(line.getPenNumber());
    }
    m_lines.back().serializeEndPointAsLineTo(state);
    addIndex(m_lines.back().getEndOpcodeIndex());
}

void CSubPath::iterate(IIteratorCallback& callback) const
{
    const std::size_t n = m_lines.size();
    for (std::size_t k = 0; k < n; ++k)
        callback.onLine(m_lines[k].getPosition(), m_lines[k].getEndPosition(), k == 0, k + 1 == n);
}

bool CSubPath::transformPoint(uint32_t index, const TTransform& transform)
{
    const long k = findPoint(index);
    if (k < 0)
        return false;
    const std::size_t point = static_cast<std::size_t>(k);
    setPointPosition(point, transformed(transform, pointAt(point)));
    return true;
}

bool CSubPath::transformPoints(TIndexSet indices, const TTransform& transform)
{
    if (indices.empty())
        return true;
    // Points are found by their start copy, and setPointPosition carries the change to the end
    // before it. The last end has no start copy and gets its own step after the loop.
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        const auto member = indices.find(m_lines[k].getOpcodeIndex());
        if (member == indices.end())
            continue;
        setPointPosition(k, transformed(transform, m_lines[k].getPosition()));
        indices.erase(member);
        if (indices.empty())
            return true;
    }
    if (!m_lines.empty() && indices.erase(m_lines.back().getEndOpcodeIndex()) > 0)
        m_lines.back().setEndPoint(transformed(transform, m_lines.back().getEndPosition()));
    return indices.empty();
}

bool CSubPath::transform(const TTransform& transform)
{
    if (m_lines.empty())
        return true;
    const TPoint lastEnd = transformed(transform, m_lines.back().getEndPosition());
    // Step k changes the start of line k and the end of line k - 1, so the start read in the next
    // step is still the old one and no point is transformed twice. The last end is not reached by
    // the loop.
    for (std::size_t k = 0; k < m_lines.size(); ++k)
        setPointPosition(k, transformed(transform, m_lines[k].getPosition()));
    m_lines.back().setEndPoint(lastEnd);
    return true;
}

// Removing an inner point drops the line that starts there and stretches the line before it:
// points 1, 2, 3 without 2 become one line from 1 to 3. For the first or last point the outer line
// goes and nothing is stretched.
bool CSubPath::deletePoint(uint32_t index)
{
    if (m_lines.empty())
        return false;
    const long k = findLineStart(index, 0, m_lines.size());
    if (k == 0) {
        m_lines.erase(m_lines.begin());
    } else if (k > 0) {
        CLine& before = m_lines[static_cast<std::size_t>(k) - 1];
        const CLine& removed = m_lines[static_cast<std::size_t>(k)];
        // The end is taken over before the erase, which destroys the line that removed refers to.
        before.setEndPoint(removed.getEndPosition(), removed.getEndOpcodeIndex());
        m_lines.erase(m_lines.begin() + k);
    } else if (m_lines.back().getEndOpcodeIndex() == index) {
        m_lines.pop_back();
    } else {
        return false;
    }
    updateIndexRange();
    return true;
}

bool CSubPath::deletePoints(TIndexSet indices)
{
    bool all = true;
    for (const uint32_t index : indices)
        all = deletePoint(index) && all;
    return all;
}

bool CSubPath::changePen(const TIndexSet& indices, uint16_t pen)
{
    if (indices.empty())
        return true;
    std::size_t found = 0;
    // Both searches run for each index, since an inner point has a start copy and an end copy and
    // each needs the pen. The point still counts once in found.
    for (const uint32_t index : indices) {
        bool matched = false;
        for (CLine& line : m_lines) {
            if (line.getOpcodeIndex() == index) {
                line.setPenNumber(pen);
                matched = true;
                break;
            }
        }
        for (CLine& line : m_lines) {
            if (line.getEndOpcodeIndex() == index) {
                line.setEndPenNumber(pen);
                matched = true;
                break;
            }
        }
        if (matched)
            ++found;
    }
    return found == indices.size();
}

bool CSubPath::setPenNumber(uint32_t index, uint16_t pen)
{
    const std::size_t n = m_lines.size();
    if (n == 0)
        return false;
    // The two outer points have a single copy and are settled first. An inner point is shared by
    // lines k - 1 and k, so the loop below sets the pen in both before it returns.
    if (m_lines[0].getOpcodeIndex() == index) {
        m_lines[0].setPenNumber(pen);
        return true;
    }
    if (m_lines[n - 1].getEndOpcodeIndex() == index) {
        m_lines[n - 1].setEndPenNumber(pen);
        return true;
    }
    for (std::size_t k = 1; k < n; ++k) {
        bool matched = false;
        if (m_lines[k - 1].getEndOpcodeIndex() == index) {
            m_lines[k - 1].setEndPenNumber(pen);
            matched = true;
        }
        if (m_lines[k].getOpcodeIndex() == index) {
            m_lines[k].setPenNumber(pen);
            matched = true;
        }
        if (matched)
            return true;
    }
    return false;
}

uint32_t CSubPath::getStartIndex() const
{
    return m_lines.empty() ? UNASSIGNED_OPCODE_INDEX : m_lines.front().getOpcodeIndex();
}

uint32_t CSubPath::getEndIndex() const
{
    return m_lines.empty() ? UNASSIGNED_OPCODE_INDEX : m_lines.back().getEndOpcodeIndex();
}

uint16_t CSubPath::getLastPenNumber() const
{
    return m_lines.empty() ? NO_PEN : m_lines.back().getEndPenNumber();
}

uint32_t CSubPath::getPointsCount() const
{
    return static_cast<uint32_t>(m_lines.size() + 1);
}

bool CSubPath::isCompleteCollection(const TIndexSet& indices) const
{
    // Lines number one fewer than points: 3 lines with points 10 to 13 need a set of four whose
    // lowest index is 10 and highest 13. The indices between are not compared.
    return !m_lines.empty() && !indices.empty() && indices.size() == m_lines.size() + 1
        && *indices.begin() == m_lines.front().getOpcodeIndex()
        && *indices.rbegin() == m_lines.back().getEndOpcodeIndex();
}

void CSubPath::copyAll(CSerializationState& state) const
{
    if (m_lines.empty())
        return;
    // After the move to the first start, the line ends cover the remaining points, so inner points
    // are written once.
    m_lines.front().copyMoveTo(state);
    for (const CLine& line : m_lines)
        line.copyLineTo(state);
}

// Moves to the first selected line start and then draws to each selected end, bridging points left
// out between. Of points 1, 2, 3, 4, selecting 1, 2 and 4 gives a move to 1 and lines to 2 and 4.
bool CSubPath::copy(const TIndexSet& indices, CSerializationState& state) const
{
    if (indices.size() < 2)
        return true;
    std::size_t k = 0;
    while (k < m_lines.size() && indices.count(m_lines[k].getOpcodeIndex()) == 0)
        ++k;
    if (k == m_lines.size())
        return true;
    m_lines[k].copyMoveTo(state);
    for (; k < m_lines.size(); ++k) {
        if (indices.count(m_lines[k].getEndOpcodeIndex()) != 0)
            m_lines[k].copyLineTo(state);
    }
    return true;
}

bool CSubPath::getPosition(uint32_t index, TPoint& position) const
{
    const long k = findPoint(index);
    if (k < 0)
        return false;
    position = pointAt(static_cast<std::size_t>(k));
    return true;
}

bool CSubPath::getPenNumber(uint32_t index, uint16_t& pen) const
{
    const long k = findPoint(index);
    if (k < 0)
        return false;
    const std::size_t point = static_cast<std::size_t>(k);
    // No line starts at the last point, so its pen comes from the end of the last line.
    pen = point < m_lines.size() ? m_lines[point].getPenNumber() : m_lines.back().getEndPenNumber();
    return true;
}

EOpcodeType CSubPath::getOpcodeType(uint32_t index) const
{
    const long k = findPoint(index);
    if (k < 0)
        return OPCODE_NONE;
    if (k == 0)
        return OPCODE_SUBPATH_START;
    // With 3 lines, points 1 and 2 are inner points and 3 is the end.
    return static_cast<std::size_t>(k) < m_lines.size() ? OPCODE_SUBPATH_POINT : OPCODE_SUBPATH_END;
}

bool CSubPath::getOpcodeTypes(std::vector<EOpcodeType>& types) const
{
    if (m_lines.empty())
        return true;
    bool complete = true;
    if (!storeOpcodeType(types, getStartIndex(), OPCODE_SUBPATH_START, complete))
        return false;
    // The last line is left out because its end is stored below with a type of its own.
    for (std::size_t k = 0; k + 1 < m_lines.size(); ++k)
        if (!storeOpcodeType(types, m_lines[k].getEndOpcodeIndex(), OPCODE_SUBPATH_POINT, complete))
            return false;
    return storeOpcodeType(types, getEndIndex(), OPCODE_SUBPATH_END, complete) && complete;
}

bool CSubPath::setPosition(uint32_t index, const TPoint& position)
{
    const long k = findPoint(index);
    if (k < 0)
        return false;
    setPointPosition(static_cast<std::size_t>(k), position);
    return true;
}

// The starts and the last end cover the path, as an inner end repeats the next start. Unassigned
// indices pass, and the limit itself does not.
bool CSubPath::hasIndicesBelow(uint32_t limit) const
{
    auto below = [limit](uint32_t index) { return index == UNASSIGNED_OPCODE_INDEX || index < limit; };
    for (const CLine& line : m_lines) {
        if (!below(line.getOpcodeIndex()))
            return false;
    }
    return m_lines.empty() || below(m_lines.back().getEndOpcodeIndex());
}

} // namespace Vectane
