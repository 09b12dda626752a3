#pragma once

#include "Vectane/collections/Collection.h"
#include "Vectane/collections/IFirstPosition.h"
#include "Vectane/collections/ILastPosition.h"
#include "Vectane/elements/Line.h"

#include <cmath>
#include <memory>

namespace Vectane {

// One connected polyline: a move-to followed by line-tos, held as one line per
// line-to. A sub-path of n lines has n + 1 points; point 0 is the start of
// line 0, point k >= 1 the end of line k - 1 and, for k < n, also the start of
// line k. Every inner point is thus stored twice; every operation keeps both
// copies equal in position and opcode index, so that what iterate shows is
// what serialize writes.
class VECTANE_EXPORT CSubPath : public CCollection, public IFirstPosition, public ILastPosition
{
public:
    using TLines = std::vector<CLine>;

    CSubPath() = default;
    // Copies the lines and rebuilds the range from their indices.
    CSubPath(const CSubPath& other);
    CSubPath& operator=(const CSubPath& other) = default;
    ~CSubPath() override = default;

    TLines& getLines() { return m_lines; }
    const TLines& getLines() const { return m_lines; }
    TLines::iterator begin() { return m_lines.begin(); }
    TLines::iterator end() { return m_lines.end(); }
    TLines::const_iterator begin() const { return m_lines.begin(); }
    TLines::const_iterator end() const { return m_lines.end(); }
    TLines::const_iterator cbegin() const { return m_lines.cbegin(); }
    TLines::const_iterator cend() const { return m_lines.cend(); }
    TLines::reverse_iterator rbegin() { return m_lines.rbegin(); }
    TLines::reverse_iterator rend() { return m_lines.rend(); }
    TLines::const_reverse_iterator crbegin() const { return m_lines.crbegin(); }
    TLines::const_reverse_iterator crend() const { return m_lines.crend(); }

    // Remove lines; where lines remain on both sides, the line before the gap
    // is made to end where the line after it starts (which is what a write
    // produces). Returns the position after the removed lines.
    TLines::iterator erase(TLines::iterator first, TLines::iterator last);
    TLines::iterator erase(TLines::iterator position);

    // Appends a copy and widens the range by both of its indices.
    void addLine(const CLine& line);

    const TPoint& getFirstPosition() const override { return m_lines.front().getPosition(); }
    const TPoint& getLastPosition() const override { return m_lines.back().getEndPosition(); }
    void setEndPosition(const TPoint& position) { m_lines.back().setEndPoint(position); }

    bool isClosed() const;
    // Callers ensure at least one line.
    void appendLine(const TPoint& position);
    void prependLine(const TPoint& position);
    bool insertLinePoint(uint32_t index, const TPoint& position);

    bool close();
    // Cuts at an inner point and drops the following segment; the part before
    // the point is returned (null when the index names no suitable point).
    std::unique_ptr<CSubPath> open(uint32_t index);
    // Cuts at an inner point that both parts keep; the part before is returned
    // and keeps the point's index, this part's copy of it becomes unassigned.
    std::unique_ptr<CSubPath> split(uint32_t index);
    // Rotates a closed sub-path so that it starts at the named point.
    bool changeStart(uint32_t index);
    void connectSubpath(const CSubPath& other);
    void joinSubpath(CSubPath& other);
    void reverse();
    void simplify(float tolerance);

    // Tests of the optimiser: 3D distances in single precision, strict.
    bool hasEqualStartAndEndPoints(const CSubPath& other, float tolerance) const;
    bool hasEqualReversedStartAndEndPoints(const CSubPath& other, float tolerance) const;
    int mayAutoJoin(const CSubPath& other, float tolerance) const;
    bool isEqual(const CSubPath& other) const;

    void serialize(CSerializationState& state) override;
    void iterate(IIteratorCallback& callback) const override;
    bool transformPoint(uint32_t index, const TTransform& transform) override;
    bool transformPoints(TIndexSet indices, const TTransform& transform) override;
    bool transform(const TTransform& transform) override;
    bool deletePoint(uint32_t index) override;
    bool deletePoints(TIndexSet indices) override;
    bool changePen(const TIndexSet& indices, uint16_t pen) override;
    bool setPenNumber(uint32_t index, uint16_t pen) override;
    uint32_t getStartIndex() const override;
    uint32_t getEndIndex() const override;
    uint16_t getLastPenNumber() const override;
    bool isCompleteCollection(const TIndexSet& indices) const override;
    void copyAll(CSerializationState& state) const override;
    bool copy(const TIndexSet& indices, CSerializationState& state) const override;
    bool isEmpty() const override { return m_lines.empty(); }
    bool getPosition(uint32_t index, TPoint& position) const override;
    bool getPenNumber(uint32_t index, uint16_t& pen) const override;
    EOpcodeType getOpcodeType(uint32_t index) const override;
    uint32_t getPointsCount() const override;
    bool getOpcodeTypes(std::vector<EOpcodeType>& types) const override;
    bool setPosition(uint32_t index, const TPoint& position) override;
    bool hasIndicesBelow(uint32_t limit) const override;

private:
    // Point number (0 .. n) carrying the index, or -1.
    long findPoint(uint32_t index) const;
    // Line whose start index is the index, searched from `from` to `to` - 1.
    long findLineStart(uint32_t index, std::size_t from, std::size_t to) const;
    const TPoint& pointAt(std::size_t k) const;
    void setPointPosition(std::size_t k, const TPoint& position);
    // Rebuilds the range from the assigned indices of all lines.
    void updateIndexRange();

    TLines m_lines;
};

// Euclidean distance in single precision; the optimiser and the tests above
// share it so that all of them decide alike.
inline float pointDistance(const TPoint& a, const TPoint& b)
{
    const float dx = a.x() - b.x();
    const float dy = a.y() - b.y();
    const float dz = a.z() - b.z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace Vectane
