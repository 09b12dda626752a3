/*
 * Declares a vector of dots behind the common collection interface, so that points can be handled
 * by opcode index as in other collections. The index-based methods report a miss through their
 * result, while the two position getters need at least one dot. The vector's order is the stream
 * order, and callers can also walk it directly through the iterators.
 */
#pragma once

#include "Vectane/collections/Collection.h"
#include "Vectane/collections/IFirstPosition.h"
#include "Vectane/collections/ILastPosition.h"
#include "Vectane/elements/Dot.h"

namespace Vectane {

// A run of dots in stream order.
class VECTANE_EXPORT CDotCollection : public CCollection, public IFirstPosition, public ILastPosition
{
public:
    using TDots = std::vector<CDot>;

    CDotCollection() = default;
    CDotCollection(const CDotCollection&) = default;
    CDotCollection(CDotCollection&&) = default;
    CDotCollection& operator=(const CDotCollection&) = default;
    CDotCollection& operator=(CDotCollection&&) = default;
    ~CDotCollection() override = default;

    // Appends a copy and widens the range by its index.
    void addDot(const CDot& dot);
    const TDots& getDots() const { return m_dots; }
    // Sets aside capacity without adding dots. Up to count dots then fit without the storage
    // moving.
    void reserve(std::size_t count) { m_dots.reserve(count); }

    // Changes made through the mutable iterators bypass the index range: a dot given a new opcode
    // index this way enters the range when serialize rebuilds it.
    TDots::iterator begin() { return m_dots.begin(); }
    TDots::iterator end() { return m_dots.end(); }
    TDots::const_iterator begin() const { return m_dots.begin(); }
    TDots::const_iterator end() const { return m_dots.end(); }
    TDots::const_iterator cbegin() const { return m_dots.cbegin(); }
    TDots::const_iterator cend() const { return m_dots.cend(); }
    TDots::reverse_iterator rbegin() { return m_dots.rbegin(); }
    TDots::reverse_iterator rend() { return m_dots.rend(); }
    TDots::const_reverse_iterator crbegin() const { return m_dots.crbegin(); }
    TDots::const_reverse_iterator crend() const { return m_dots.crend(); }

    // front() needs a non-empty vector. The reference points into the collection, so copy the
    // value before adding or removing dots.
    const TPoint& getFirstPosition() const override { return m_dots.front().getPosition(); }
    const TPoint& getLastPosition() const override { return m_dots.back().getPosition(); }

    // Adds a dot at position after the dot named by index, with that dot's pen
    // and an unassigned index.
    bool insertDot(uint32_t index, const TPoint& position);
    // Takes a dot out, handing back its position and pen (range unchanged).
    bool removeAndGetParams(uint32_t index, TPoint& position, uint16_t& pen);
    // Takes the last dot whatever its index, so it also reaches one that is still unassigned.
    bool removeAndGetParamsLast(TPoint& position, uint16_t& pen);

    void serialize(CSerializationState& state) override;
    void iterate(IIteratorCallback& callback) const override;
    bool transformPoint(uint32_t index, const TTransform& transform) override;
    // The set comes by value because indices are struck off as they are found; the caller's set
    // stays whole.
    bool transformPoints(TIndexSet indices, const TTransform& transform) override;
    bool transform(const TTransform& transform) override;
    // Removal does not narrow the index range.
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
    bool isEmpty() const override { return m_dots.empty(); }
    bool getPosition(uint32_t index, TPoint& position) const override;
    bool getPenNumber(uint32_t index, uint16_t& pen) const override;
    EOpcodeType getOpcodeType(uint32_t index) const override;
    uint32_t getPointsCount() const override { return static_cast<uint32_t>(m_dots.size()); }
    bool getOpcodeTypes(std::vector<EOpcodeType>& types) const override;
    bool setPosition(uint32_t index, const TPoint& position) override;
    bool hasIndicesBelow(uint32_t limit) const override;

private:
    // Both overloads give the end iterator on a miss, so test the result before using it.
    TDots::iterator find(uint32_t index);
    TDots::const_iterator find(uint32_t index) const;

    // insertDot puts a dot straight after its neighbour to keep this in stream order.
    TDots m_dots;
};

} // namespace Vectane
