/*
 * Declares a collection that stores opaque commands by value and answers the whole CCollection
 * interface for them, so that a list of collections can treat them like drawable ones. Elements
 * enter through addElement and keep their order; lookups, deletion and copying go by each
 * element's opcode index.
 */
#pragma once

#include "Vectane/collections/Collection.h"
#include "Vectane/elements/UnsupportedElement.h"

namespace Vectane {

// A run of commands that the library keeps without interpreting them. Point
// operations make no sense for them and fail.
class VECTANE_EXPORT CUnsupportedElementCollection : public CCollection
{
public:
    using TElements = std::vector<CUnsupportedElement>;

    CUnsupportedElementCollection() = default;
    CUnsupportedElementCollection(const CUnsupportedElementCollection&) = default;
    CUnsupportedElementCollection(CUnsupportedElementCollection&&) = default;
    CUnsupportedElementCollection& operator=(const CUnsupportedElementCollection&) = default;
    CUnsupportedElementCollection& operator=(CUnsupportedElementCollection&&) = default;
    ~CUnsupportedElementCollection() override = default;

    // Appends a copy and enters its index into the collection's range, by which the owner finds
    // the collection.
    void addElement(const CUnsupportedElement& element);
    // Read-only, since adding or removing elements directly would bypass the index range.
    const TElements& getElements() const { return m_elements; }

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
    // These elements offer no pen, in line with getPenNumber, which fails for any index.
    uint16_t getLastPenNumber() const override { return NO_PEN; }
    bool isCompleteCollection(const TIndexSet& indices) const override;
    void copyAll(CSerializationState& state) const override;
    bool copy(const TIndexSet& indices, CSerializationState& state) const override;
    bool isEmpty() const override { return m_elements.empty(); }
    bool getPosition(uint32_t index, TPoint& position) const override;
    bool getPenNumber(uint32_t index, uint16_t& pen) const override;
    EOpcodeType getOpcodeType(uint32_t index) const override;
    uint32_t getUnsupportedOpcodeCount() const override { return static_cast<uint32_t>(m_elements.size()); }
    // Each element counts as one point, so the total over a list of collections includes these
    // commands too.
    uint32_t getPointsCount() const override { return static_cast<uint32_t>(m_elements.size()); }
    bool getOpcodeTypes(std::vector<EOpcodeType>& types) const override;
    bool setPosition(uint32_t index, const TPoint& position) override;
    bool hasIndicesBelow(uint32_t limit) const override;

private:
    // In drawing order; getStartIndex and getEndIndex read the first and last entry and rely on
    // this.
    TElements m_elements;
};

} // namespace Vectane
