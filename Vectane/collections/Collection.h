#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"
#include "Vectane/collections/OpcodeType.h"

#include <vector>

namespace Vectane {

class CSerializationState;
class IIteratorCallback;

// One run of consecutive elements of one kind with its opcode-index range.
// The range is a search aid for the document's lookups: (0xFFFFFFFF, 0) when
// empty; unassigned indices never enter it.
class VECTANE_EXPORT CCollection
{
protected:
    virtual void addIndex(uint32_t index);
    virtual void resetIndexRange();
    // One entry of getOpcodeTypes: false for an unassigned index, which ends
    // the query; an index beyond the vector is skipped and clears complete.
    static bool storeOpcodeType(std::vector<EOpcodeType>& types, uint32_t index, EOpcodeType type, bool& complete);

public:
    CCollection() = default;
    CCollection(const CCollection&) = default;
    CCollection& operator=(const CCollection&) = default;
    virtual ~CCollection() = default;

    virtual void serialize(CSerializationState& state) = 0;
    virtual void iterate(IIteratorCallback& callback) const = 0;
    virtual bool transformPoint(uint32_t index, const TTransform& transform) = 0;
    virtual bool transformPoints(TIndexSet indices, const TTransform& transform) = 0;
    virtual bool transform(const TTransform& transform) = 0;
    virtual bool deletePoint(uint32_t index) = 0;
    virtual bool deletePoints(TIndexSet indices) = 0;
    virtual bool changePen(const TIndexSet& indices, uint16_t pen) = 0;
    virtual bool setPenNumber(uint32_t index, uint16_t pen) = 0;
    virtual uint32_t getStartIndex() const = 0;
    virtual uint32_t getEndIndex() const = 0;
    virtual uint16_t getLastPenNumber() const;
    virtual bool isCompleteCollection(const TIndexSet& indices) const = 0;
    virtual void copyAll(CSerializationState& state) const = 0;
    virtual bool copy(const TIndexSet& indices, CSerializationState& state) const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool getPosition(uint32_t index, TPoint& position) const = 0;
    virtual bool getPenNumber(uint32_t index, uint16_t& pen) const = 0;
    virtual EOpcodeType getOpcodeType(uint32_t index) const = 0;
    virtual uint32_t getUnsupportedOpcodeCount() const;
    virtual uint32_t getPointsCount() const = 0;
    // Stores the kind of every element at its index in types (sized by the
    // caller to the opcode count). An unassigned element ends the query with
    // false, keeping what was stored; an index beyond the vector is skipped
    // and also makes the result false.
    virtual bool getOpcodeTypes(std::vector<EOpcodeType>& types) const = 0;
    virtual bool setPosition(uint32_t index, const TPoint& position) = 0;
    // True when every index that serialize would map lies below limit; the
    // document checks this before a write so that a failing write changes
    // nothing.
    virtual bool hasIndicesBelow(uint32_t limit) const = 0;

    uint32_t getMinOpcodeIndex() const { return m_minOpcodeIndex; }
    uint32_t getMaxOpcodeIndex() const { return m_maxOpcodeIndex; }
    bool holdsIndexInRange(uint32_t index) const { return index >= m_minOpcodeIndex && index <= m_maxOpcodeIndex; }

private:
    uint32_t m_minOpcodeIndex = UNASSIGNED_OPCODE_INDEX;
    uint32_t m_maxOpcodeIndex = 0;
};

} // namespace Vectane
