#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"
#include "Vectane/collections/OpcodeType.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Vectane {

class CCollection;
class COptimizationParameters;
class COptimizationResults;
class IIteratorCallback;

// The editable model of one raw-lines word stream: an ordered list of owned
// collections (sub-paths, dot collections, unsupported-element collections),
// the number of opcode indices issued and the current pen of the reader.
// Points are addressed by opcode index; a write renumbers every index.
//
// Failures are reported through results (false, null, 0xFFFFFFFF,
// OPCODE_NONE) and leave the document unchanged. The one exception: serialize
// with an index map throws the string "memory corruption" (const char*) when an
// element carries an index that the map cannot hold; the document is checked
// before anything is written, so it is then unchanged. Editing through this
// class never produces such an index.
//
// One thread at a time; only setOptimizationAborted may be called from another.
class VECTANE_EXPORT CRawLines
{
public:
    using TCollections = std::list<CCollection*>;
    using TProgressFunction = std::function<void(int phase, float percent)>;

    CRawLines();
    explicit CRawLines(const TWords& words);
    // Copying writes the source into words and reads them back: the source is
    // renumbered (its opcode indices and count change) although it is passed as
    // constant.
    CRawLines(const CRawLines& other);
    CRawLines& operator=(const CRawLines& other);
    ~CRawLines();

    // --- Word stream ---------------------------------------------------------
    // Reads the words and appends their elements after the existing
    // collections, numbered from the opcode count. False when the stream ends
    // inside a command (or has a 32-bit length below 3): what was read before
    // stays, the rest is ignored.
    bool paste(const TWords& words);
    // Empties the model (count 0, no pen) and pastes the words.
    bool setBinaryRawLinesData(const TWords& words);
    // Appends the model's stream to words, renumbers every opcode, fills the
    // optional map old index -> new index (extended to the opcode count with
    // 0xFFFFFFFF) and returns the new opcode count. See the class comment for
    // the one exception.
    uint32_t serialize(TWords& words, TIndexMap* indexMap = nullptr);
    // Pyl files: the words big-endian, no header. errorText is written only on
    // failure; words are left as they were then.
    static bool readPylFile(const std::string& fileName, TWords& words, std::string& errorText);
    static bool writePylFile(const std::string& fileName, TWords& words, std::string& errorText);

    // --- Collections ---------------------------------------------------------
    TCollections& getCollections() { return m_collections; }
    const TCollections& getCollections() const { return m_collections; }
    TCollections::iterator begin() { return m_collections.begin(); }
    TCollections::iterator end() { return m_collections.end(); }
    TCollections::const_iterator begin() const { return m_collections.begin(); }
    TCollections::const_iterator end() const { return m_collections.end(); }
    TCollections::const_iterator cbegin() const { return m_collections.cbegin(); }
    TCollections::const_iterator cend() const { return m_collections.cend(); }
    TCollections::const_reverse_iterator rbegin() const { return m_collections.crbegin(); }
    TCollections::const_reverse_iterator rend() const { return m_collections.crend(); }
    TCollections::const_reverse_iterator crbegin() const { return m_collections.crbegin(); }
    TCollections::const_reverse_iterator crend() const { return m_collections.crend(); }
    // The first collection in list order whose index range holds the index.
    CCollection* getCollectionIncludingPoint(uint32_t index) const;
    uint32_t getCollectionIndexOfPoint(uint32_t index) const;

    // --- Queries -------------------------------------------------------------
    uint32_t getOpcodeCount() const { return m_opcodeCount; }
    EOpcodeType getOpcodeType(uint32_t index) const;
    bool getOpcodeTypes(std::vector<EOpcodeType>& types) const;
    bool getPosition(uint32_t index, TPoint& position) const;
    bool getPenNumber(uint32_t index, uint16_t& pen) const;
    uint32_t getPointsCount() const;
    uint32_t getUnsupportedOpcodeCount() const;
    void iterate(IIteratorCallback& callback) const;

    // --- Point edits ---------------------------------------------------------
    bool setPosition(uint32_t index, const TPoint& position);
    bool setPenNumber(uint32_t index, const uint16_t& pen);
    bool transformPoint(uint32_t index, const TTransform& transform);
    bool deletePoint(uint32_t index);
    bool insertLinePoint(uint32_t index, const TPoint& position);
    bool insertDot(uint32_t index, const TPoint& position);
    bool insertLine(uint32_t index, const TPoint& start, const TPoint& end);

    bool changePen(const std::vector<uint32_t>& indices, uint16_t pen);
    bool deletePoints(const std::vector<uint32_t>& indices);
    bool transformPoints(const std::vector<uint32_t>& indices, const TTransform& transform);
    // Appends the selected elements to words as a stream (for the clipboard);
    // nothing is renumbered.
    bool copy(const std::vector<uint32_t>& indices, TWords& words) const;

    bool transform(const TTransform& transform);
    void simplify(float tolerance);

    // --- Building ------------------------------------------------------------
    bool newLine(const TPoint& start, const TPoint& end);
    bool newDot(const TPoint& position);
    bool appendLine(const TPoint& position);
    bool appendLine(uint32_t index, const TPoint& position);
    bool prependLine(uint32_t index, const TPoint& position);

    // --- Sub-path structure --------------------------------------------------
    bool closeSubpath(uint32_t index);
    bool reverseSubpathDirection(uint32_t index);
    bool openSubpath(uint32_t index);
    bool splitSubpath(uint32_t index);
    bool setClosedSubpathStart(uint32_t startIndex, uint32_t newStartIndex);
    bool connectSubpath(uint32_t endIndex, uint32_t startIndex);
    bool joinSubpath(uint32_t endIndex, uint32_t startIndex);

    // --- Collection order ----------------------------------------------------
    bool collectionMakeFirst(uint32_t index);
    bool collectionMakeLast(uint32_t index);
    bool collectionMoveUp(uint32_t index);
    bool collectionMoveDown(uint32_t index);

    // --- Optimisation --------------------------------------------------------
    bool optimize(const COptimizationParameters& parameters, COptimizationResults& results,
                  const TProgressFunction& progress);
    bool shuffle();
    void setOptimizationAborted();
    bool isOptimizationAborted() const;

private:
    struct SGroup
    {
        CCollection* collection = nullptr;
        TCollections::const_iterator position;
        TIndexSet indices;
    };
    // Keyed by the collection's position in the list, so groups come in
    // drawing order.
    using TGrouping = std::map<std::size_t, SGroup>;

    TCollections::iterator getIteratorToCollectionIncludingPoint(uint32_t index);
    TCollections::const_iterator getIteratorToCollectionIncludingPoint(uint32_t index) const;
    // Groups the indices by the collection holding each; false (and an empty
    // grouping) when any index is held by none.
    bool mapIndicesToCollections(const std::vector<uint32_t>& indices, TGrouping& grouping) const;
    // Writes the collections; changes their indices and the opcode count, which
    // copying does to its source as well.
    uint32_t write(TWords& words, TIndexMap* indexMap) const;
    void clear();
    void destroy(TCollections::const_iterator position);

    TCollections m_collections;
    mutable uint32_t m_opcodeCount = 0;
    uint16_t m_currentPen = NO_PEN;
    std::atomic<bool> m_optimizationAborted{false};
};

} // namespace Vectane
