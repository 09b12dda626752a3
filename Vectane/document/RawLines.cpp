/*
 * Holds a drawing as an ordered list of collections (sub-paths, dots, unsupported commands) and
 * routes each edit to the collection whose index range holds the given opcode index. The list owns
 * its collections through raw pointers, so each removal must also delete. Edits of several points
 * first group the indices by collection and then hand each group over, while structural edits
 * insert, merge or reorder whole collections. New points carry no index yet and cannot be
 * addressed by one until an index is assigned.
 */
#include "Vectane/document/RawLines.h"

#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/IIteratorCallback.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/collections/UnsupportedElementCollection.h"
#include "Vectane/optimization/RawLinesOptimizer.h"
#include "Vectane/serialization/SerializationState.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>

namespace Vectane {

CRawLines::CRawLines() = default;

CRawLines::CRawLines(const TWords& words)
{
    setBinaryRawLinesData(words);
}

// Copies by way of the serialized words rather than the list, since both objects delete what their
// lists point to and must not share collections.
CRawLines::CRawLines(const CRawLines& other)
{
    TWords words;
    other.write(words, nullptr);
    paste(words);
}

CRawLines& CRawLines::operator=(const CRawLines& other)
{
    // Assigning to itself would only write the data out and read it back in.
    if (this == &other)
        return *this;
    TWords words;
    other.write(words, nullptr);
    setBinaryRawLinesData(words);
    return *this;
}

CRawLines::~CRawLines()
{
    clear();
}

void CRawLines::clear()
{
    for (CCollection* collection : m_collections)
        delete collection;
    m_collections.clear();
}

// Deletes the collection and then its list node. Iterators to other nodes stay valid, which
// deletePoints relies on when it destroys several collections in a row.
void CRawLines::destroy(TCollections::const_iterator position)
{
    delete *position;
    m_collections.erase(position);
}

// --- Lookup -------------------------------------------------------------------

CRawLines::TCollections::iterator CRawLines::getIteratorToCollectionIncludingPoint(uint32_t index)
{
    return std::find_if(m_collections.begin(), m_collections.end(),
                        [index](const CCollection* c) { return c->holdsIndexInRange(index); });
}

CRawLines::TCollections::const_iterator CRawLines::getIteratorToCollectionIncludingPoint(uint32_t index) const
{
    return std::find_if(m_collections.begin(), m_collections.end(),
                        [index](const CCollection* c) { return c->holdsIndexInRange(index); });
}

// The list stores plain pointers, so even this const lookup yields a collection that can be
// changed; the edits below make use of that. Null when no range holds the index.
CCollection* CRawLines::getCollectionIncludingPoint(uint32_t index) const
{
    const auto found = getIteratorToCollectionIncludingPoint(index);
    return found == m_collections.end() ? nullptr : *found;
}

// Gives the place in the list, counted from 0; UNASSIGNED_OPCODE_INDEX stands for not found.
uint32_t CRawLines::getCollectionIndexOfPoint(uint32_t index) const
{
    const auto found = getIteratorToCollectionIncludingPoint(index);
    if (found == m_collections.end())
        return UNASSIGNED_OPCODE_INDEX;
    return static_cast<uint32_t>(std::distance(m_collections.begin(), found));
}

// Sorts the indices into one group per collection, keyed by the place in the list. It is all or
// nothing: a single index that no collection holds empties the grouping and returns false, so
// callers can refuse before they have changed anything. No indices at all succeed with an empty
// grouping.
bool CRawLines::mapIndicesToCollections(const std::vector<uint32_t>& indices, TGrouping& grouping) const
{
    grouping.clear();
    if (indices.empty())
        return true;

    // A table of the non-empty ranges sorted by their start. Where no two
    // ranges overlap, a binary search finds the one collection that holds an
    // index, which is then also the first in list order; otherwise every index
    // is looked up by walking the list.
    struct SRange
    {
        uint32_t min;
        uint32_t max;
        std::size_t position;
        TCollections::const_iterator collection;
    };
    std::vector<SRange> table;
    table.reserve(m_collections.size());
    std::size_t position = 0;
    for (auto it = m_collections.begin(); it != m_collections.end(); ++it, ++position) {
        // A range whose minimum lies above its maximum holds no index; in the table it would upset
        // the search.
        if ((*it)->getMinOpcodeIndex() <= (*it)->getMaxOpcodeIndex())
            table.push_back({(*it)->getMinOpcodeIndex(), (*it)->getMaxOpcodeIndex(), position, it});
    }
    std::sort(table.begin(), table.end(), [](const SRange& a, const SRange& b) { return a.min < b.min; });
    bool disjoint = true;
    // Neighbours must not even touch: 0..4 and 5..9 are disjoint, 0..4 and 4..8 are not, as both
    // hold 4. Comparing neighbours is enough because the table is sorted by min.
    for (std::size_t k = 1; k < table.size() && disjoint; ++k)
        disjoint = table[k - 1].max < table[k].min;

    for (const uint32_t index : indices) {
        std::size_t holder = 0;
        TCollections::const_iterator collection = m_collections.end();
        if (disjoint) {
            // Finds the first range that starts above the index; only the one before it can hold
            // the index. With ranges 0..4 and 7..9, index 8 leads to 7..9, while index 5 leads to
            // 0..4, whose max is too small, and so counts as not found.
            auto above = std::upper_bound(table.begin(), table.end(), index,
                                          [](uint32_t value, const SRange& r) { return value < r.min; });
            if (above != table.begin() && std::prev(above)->max >= index) {
                holder = std::prev(above)->position;
                collection = std::prev(above)->collection;
            }
        } else {
            collection = getIteratorToCollectionIncludingPoint(index);
            holder = static_cast<std::size_t>(std::distance(m_collections.begin(), collection));
        }
        if (collection == m_collections.end()) {
            grouping.clear();
            return false;
        }
        SGroup& group = grouping[holder];
        group.collection = *collection;
        group.position = collection;
        // The set drops duplicates, so a group may hold fewer indices than were passed in.
        group.indices.insert(index);
    }
    return true;
}

// --- Queries ------------------------------------------------------------------

EOpcodeType CRawLines::getOpcodeType(uint32_t index) const
{
    if (index > m_opcodeCount)
        return OPCODE_NONE;
    const CCollection* collection = getCollectionIncludingPoint(index);
    return collection ? collection->getOpcodeType(index) : OPCODE_NONE;
}

bool CRawLines::getOpcodeTypes(std::vector<EOpcodeType>& types) const
{
    // One entry per opcode, preset to OPCODE_NONE; entries that no collection fills keep that
    // value.
    types.assign(m_opcodeCount, OPCODE_NONE);
    bool all = true;
    for (const CCollection* collection : m_collections)
        all = collection->getOpcodeTypes(types) && all;
    return all;
}

bool CRawLines::getPosition(uint32_t index, TPoint& position) const
{
    const CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->getPosition(index, position);
}

bool CRawLines::getPenNumber(uint32_t index, uint16_t& pen) const
{
    const CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->getPenNumber(index, pen);
}

// Unsupported commands count as well, one point each.
uint32_t CRawLines::getPointsCount() const
{
    uint32_t count = 0;
    for (const CCollection* collection : m_collections)
        count += collection->getPointsCount();
    return count;
}

uint32_t CRawLines::getUnsupportedOpcodeCount() const
{
    uint32_t count = 0;
    for (const CCollection* collection : m_collections)
        count += collection->getUnsupportedOpcodeCount();
    return count;
}

void CRawLines::iterate(IIteratorCallback& callback) const
{
    for (const CCollection* collection : m_collections)
        collection->iterate(callback);
}

// --- Point edits --------------------------------------------------------------

bool CRawLines::setPosition(uint32_t index, const TPoint& position)
{
    CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->setPosition(index, position);
}

// Like the other edits of a single point, this fails when no collection holds the index or when
// the collection refuses, as one of unsupported commands does.
bool CRawLines::setPenNumber(uint32_t index, const uint16_t& pen)
{
    CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->setPenNumber(index, pen);
}

bool CRawLines::transformPoint(uint32_t index, const TTransform& transform)
{
    CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->transformPoint(index, transform);
}

// The collection stays in the list even if this was its last point; deletePoints, in contrast,
// removes a collection that is selected as a whole.
bool CRawLines::deletePoint(uint32_t index)
{
    CCollection* collection = getCollectionIncludingPoint(index);
    return collection && collection->deletePoint(index);
}

// The cast gives null both for a missing collection and for one that is not a sub-path, so a
// single test covers the two cases.
bool CRawLines::insertLinePoint(uint32_t index, const TPoint& position)
{
    auto* subPath = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(index));
    return subPath && subPath->insertLinePoint(index, position);
}

// Within a dot collection the dot is inserted there. Elsewhere a new collection can only go
// between two existing ones, so the index must be the last of its holder: for a sub-path with
// indices 3..6, index 6 works and 5 is refused. If nothing holds the index, the dot goes to the
// end of the drawing.
bool CRawLines::insertDot(uint32_t index, const TPoint& position)
{
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    if (holder != m_collections.end()) {
        if (auto* dots = dynamic_cast<CDotCollection*>(*holder))
            return dots->insertDot(index, position);
        if ((*holder)->getEndIndex() != index)
            return false;
    }
    auto created = std::make_unique<CDotCollection>();
    created->addDot(CDot(position, m_currentPen, UNASSIGNED_OPCODE_INDEX));
    const auto where = holder == m_collections.end() ? m_collections.end() : std::next(holder);
    m_collections.insert(where, created.release());
    return true;
}

// The line becomes a sub-path of its own behind the holder, even behind dots, so the index has to
// be the holder's last one. An index that nothing holds puts it at the end of the drawing.
bool CRawLines::insertLine(uint32_t index, const TPoint& start, const TPoint& end)
{
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    if (holder != m_collections.end() && (*holder)->getEndIndex() != index)
        return false;
    auto created = std::make_unique<CSubPath>();
    created->addLine(CLine(start, end, m_currentPen, m_currentPen, UNASSIGNED_OPCODE_INDEX, UNASSIGNED_OPCODE_INDEX));
    const auto where = holder == m_collections.end() ? m_collections.end() : std::next(holder);
    m_collections.insert(where, created.release());
    return true;
}

// An unknown index leaves all pens as they were. Once the grouping stands, a collection that
// refuses makes the result false, but the others are still changed.
bool CRawLines::changePen(const std::vector<uint32_t>& indices, uint16_t pen)
{
    TGrouping grouping;
    if (!mapIndicesToCollections(indices, grouping))
        return false;
    bool all = true;
    for (auto& entry : grouping)
        all = entry.second.collection->changePen(entry.second.indices, pen) && all;
    return all;
}

bool CRawLines::deletePoints(const std::vector<uint32_t>& indices)
{
    TGrouping grouping;
    if (!mapIndicesToCollections(indices, grouping))
        return false;
    bool all = true;
    for (auto& entry : grouping) {
        CCollection* collection = entry.second.collection;
        // A fully selected collection leaves the list instead of staying behind empty. The
        // positions kept in the other groups remain valid, as removing a list node does not
        // disturb the rest.
        if (collection->isCompleteCollection(entry.second.indices)) {
            destroy(entry.second.position);
            continue;
        }
        // The group is not used again, so its set can be moved into the by-value parameter.
        all = collection->deletePoints(std::move(entry.second.indices)) && all;
    }
    return all;
}

bool CRawLines::transformPoints(const std::vector<uint32_t>& indices, const TTransform& transform)
{
    TGrouping grouping;
    if (!mapIndicesToCollections(indices, grouping))
        return false;
    bool all = true;
    for (auto& entry : grouping) {
        CCollection* collection = entry.second.collection;
        // A fully selected collection is transformed as a whole, without going through its
        // indices.
        if (collection->isCompleteCollection(entry.second.indices))
            all = collection->transform(transform) && all;
        else
            all = collection->transformPoints(std::move(entry.second.indices), transform) && all;
    }
    return all;
}

// Writes the selected points into words through one shared state, so that the groups follow each
// other in a single stream. Collections are only read and keep their own indices.
bool CRawLines::copy(const std::vector<uint32_t>& indices, TWords& words) const
{
    TGrouping grouping;
    if (!mapIndicesToCollections(indices, grouping))
        return false;
    CSerializationState state(words);
    bool all = true;
    for (const auto& entry : grouping) {
        const CCollection* collection = entry.second.collection;
        if (collection->isCompleteCollection(entry.second.indices))
            collection->copyAll(state);
        else
            all = collection->copy(entry.second.indices, state) && all;
    }
    // A differing count is printed and does not affect the result. A duplicate is one cause: {5,
    // 5} has size 2, but its group holds 5 once.
    if (state.getNextIndex() != indices.size())
        std::printf("numOfOpcodes=%d; opcodeIndices=%zu\n", static_cast<int>(state.getNextIndex()), indices.size());
    return all;
}

// Each collection gets the transform even after one has failed. Since unsupported commands refuse
// it, a drawing that contains a collection of them returns false although its other collections
// may have been changed.
bool CRawLines::transform(const TTransform& transform)
{
    bool all = true;
    for (CCollection* collection : m_collections)
        all = collection->transform(transform) && all;
    return all;
}

// Concerns sub-paths alone; other collections are passed over and the list keeps its entries and
// order.
void CRawLines::simplify(float tolerance)
{
    for (CCollection* collection : m_collections) {
        if (auto* subPath = dynamic_cast<CSubPath*>(collection))
            subPath->simplify(tolerance);
    }
}

// --- Building -----------------------------------------------------------------

bool CRawLines::newLine(const TPoint& start, const TPoint& end)
{
    auto created = std::make_unique<CSubPath>();
    created->addLine(CLine(start, end, m_currentPen, m_currentPen, UNASSIGNED_OPCODE_INDEX, UNASSIGNED_OPCODE_INDEX));
    m_collections.push_back(created.release());
    return true;
}

// Extends the last collection if it holds dots and otherwise opens a new one. An earlier dot
// collection is not reused, as that would draw the dot before whatever follows it.
bool CRawLines::newDot(const TPoint& position)
{
    auto* dots = m_collections.empty() ? nullptr : dynamic_cast<CDotCollection*>(m_collections.back());
    if (!dots) {
        auto created = std::make_unique<CDotCollection>();
        dots = created.get();
        m_collections.push_back(created.release());
    }
    dots->addDot(CDot(position, m_currentPen, UNASSIGNED_OPCODE_INDEX));
    return true;
}

namespace {
std::unique_ptr<CSubPath> lineFromDot(const TPoint& start, const TPoint& end, uint16_t pen, uint32_t startIndex,
                                      uint32_t endIndex)
{
    auto created = std::make_unique<CSubPath>();
    created->addLine(CLine(start, end, pen, pen, startIndex, endIndex));
    return created;
}
} // namespace

// Continues the last collection. A sub-path gains one more line; from a dot collection the last
// dot is taken out and becomes the start of a new sub-path, drawn with the dot's pen and not the
// current one. An empty list or another kind of collection gives false.
bool CRawLines::appendLine(const TPoint& position)
{
    if (m_collections.empty())
        return false;
    CCollection* last = m_collections.back();
    if (auto* subPath = dynamic_cast<CSubPath*>(last)) {
        // CSubPath::appendLine needs at least one line to continue from.
        if (subPath->isEmpty())
            return false;
        subPath->appendLine(position);
        return true;
    }
    if (auto* dots = dynamic_cast<CDotCollection*>(last)) {
        TPoint start;
        uint16_t pen = NO_PEN;
        if (!dots->removeAndGetParamsLast(start, pen))
            return false;
        // Has to happen before the push_back below, while the dots are still the last entry.
        if (dots->isEmpty())
            destroy(std::prev(m_collections.end()));
        m_collections.push_back(
            lineFromDot(start, position, pen, UNASSIGNED_OPCODE_INDEX, UNASSIGNED_OPCODE_INDEX).release());
        return true;
    }
    return false;
}

bool CRawLines::appendLine(uint32_t index, const TPoint& position)
{
    if (index == UNASSIGNED_OPCODE_INDEX)
        return appendLine(position);
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    if (holder == m_collections.end())
        return false;
    if (auto* subPath = dynamic_cast<CSubPath*>(*holder)) {
        if (subPath->getStartIndex() != index)
            return false;
        subPath->appendLine(position);
        return true;
    }
    if (auto* dots = dynamic_cast<CDotCollection*>(*holder)) {
        TPoint start;
        uint16_t pen = NO_PEN;
        // Any dot can be named here, not just the last one. It leaves its collection and turns
        // into the start of the new line.
        if (!dots->removeAndGetParams(index, start, pen))
            return false;
        // The new sub-path goes to the end of the list, and its start keeps the dot's index.
        // Adding a list node leaves holder valid for the destroy that follows.
        m_collections.push_back(lineFromDot(start, position, pen, index, UNASSIGNED_OPCODE_INDEX).release());
        if (dots->isEmpty())
            destroy(holder);
        return true;
    }
    return false;
}

// For a dot the roles are swapped compared with appendLine: the dot becomes the end of the new
// line and passes its index on to it, while the new start stays unassigned. A sub-path has to be
// named by its start index.
bool CRawLines::prependLine(uint32_t index, const TPoint& position)
{
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    if (holder == m_collections.end())
        return false;
    if (auto* subPath = dynamic_cast<CSubPath*>(*holder)) {
        if (subPath->getStartIndex() != index)
            return false;
        subPath->prependLine(position);
        return true;
    }
    if (auto* dots = dynamic_cast<CDotCollection*>(*holder)) {
        TPoint end;
        uint16_t pen = NO_PEN;
        if (!dots->removeAndGetParams(index, end, pen))
            return false;
        m_collections.push_back(lineFromDot(position, end, pen, UNASSIGNED_OPCODE_INDEX, index).release());
        if (dots->isEmpty())
            destroy(holder);
        return true;
    }
    return false;
}

// --- Sub-path structure -------------------------------------------------------

bool CRawLines::closeSubpath(uint32_t index)
{
    auto* subPath = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(index));
    return subPath && subPath->getStartIndex() == index && subPath->close();
}

bool CRawLines::reverseSubpathDirection(uint32_t index)
{
    auto* subPath = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(index));
    if (!subPath || subPath->getStartIndex() != index)
        return false;
    subPath->reverse();
    return true;
}

bool CRawLines::openSubpath(uint32_t index)
{
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    auto* subPath = holder == m_collections.end() ? nullptr : dynamic_cast<CSubPath*>(*holder);
    // Both end points are ruled out, since a cut needs a line on either side of the point.
    if (!subPath || subPath->getStartIndex() == index || subPath->getEndIndex() == index)
        return false;
    std::unique_ptr<CSubPath> before = subPath->open(index);
    if (!before)
        return false;
    // The part before the cut goes directly ahead of the remaining one, which keeps the drawing
    // order. From here on the list owns it.
    m_collections.insert(holder, before.release());
    return true;
}

bool CRawLines::splitSubpath(uint32_t index)
{
    const auto holder = getIteratorToCollectionIncludingPoint(index);
    auto* subPath = holder == m_collections.end() ? nullptr : dynamic_cast<CSubPath*>(*holder);
    if (!subPath || subPath->getStartIndex() == index || subPath->getEndIndex() == index)
        return false;
    std::unique_ptr<CSubPath> before = subPath->split(index);
    if (!before)
        return false;
    m_collections.insert(holder, before.release());
    return true;
}

// Both indices must lie in the same sub-path, which has to be closed and start at startIndex.
// Naming the present start again succeeds without a change.
bool CRawLines::setClosedSubpathStart(uint32_t startIndex, uint32_t newStartIndex)
{
    auto* subPath = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(startIndex));
    if (!subPath || getCollectionIncludingPoint(newStartIndex) != subPath || !subPath->isClosed()
        || subPath->getStartIndex() != startIndex)
        return false;
    if (startIndex == newStartIndex)
        return true;
    return subPath->changeStart(newStartIndex);
}

bool CRawLines::connectSubpath(uint32_t endIndex, uint32_t startIndex)
{
    auto* first = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(endIndex));
    const auto secondHolder = getIteratorToCollectionIncludingPoint(startIndex);
    auto* second = secondHolder == m_collections.end() ? nullptr : dynamic_cast<CSubPath*>(*secondHolder);
    if (!first || !second || first->getEndIndex() != endIndex || second->getStartIndex() != startIndex)
        return false;
    // Connecting the end of a sub-path to its own start means closing it; going on would destroy
    // the very object that was just extended.
    if (first == second)
        return first->close();
    first->connectSubpath(*second);
    // Only now may the second one go, as first has just read its lines. The result keeps the list
    // place of the first.
    destroy(secondHolder);
    return true;
}

bool CRawLines::joinSubpath(uint32_t endIndex, uint32_t startIndex)
{
    auto* first = dynamic_cast<CSubPath*>(getCollectionIncludingPoint(endIndex));
    const auto secondHolder = getIteratorToCollectionIncludingPoint(startIndex);
    auto* second = secondHolder == m_collections.end() ? nullptr : dynamic_cast<CSubPath*>(*secondHolder);
    // Unlike in connectSubpath, a sub-path cannot be joined to itself, so that case fails.
    if (!first || !second || first == second || first->getEndIndex() != endIndex
        || second->getStartIndex() != startIndex)
        return false;
    first->joinSubpath(*second);
    destroy(secondHolder);
    return true;
}

// --- Collection order ---------------------------------------------------------

namespace {
template <typename TList>
typename TList::iterator startingAt(TList& list, typename TList::iterator holder, uint32_t index)
{
    if (holder == list.end() || (*holder)->getStartIndex() != index)
        return list.end();
    return holder;
}
} // namespace

bool CRawLines::collectionMakeFirst(uint32_t index)
{
    const auto holder = startingAt(m_collections, getIteratorToCollectionIncludingPoint(index), index);
    if (holder == m_collections.end())
        return false;
    // Relinks the list node without copying or deleting anything. A collection that is already
    // first stays there, and the result is still true.
    m_collections.splice(m_collections.begin(), m_collections, holder);
    return true;
}

bool CRawLines::collectionMakeLast(uint32_t index)
{
    const auto holder = startingAt(m_collections, getIteratorToCollectionIncludingPoint(index), index);
    if (holder == m_collections.end())
        return false;
    m_collections.splice(m_collections.end(), m_collections, holder);
    return true;
}

bool CRawLines::collectionMoveUp(uint32_t index)
{
    const auto holder = startingAt(m_collections, getIteratorToCollectionIncludingPoint(index), index);
    if (holder == m_collections.end())
        return false;
    if (holder != m_collections.begin())
        std::iter_swap(holder, std::prev(holder));
    return true;
}

bool CRawLines::collectionMoveDown(uint32_t index)
{
    const auto holder = startingAt(m_collections, getIteratorToCollectionIncludingPoint(index), index);
    if (holder == m_collections.end())
        return false;
    const auto next = std::next(holder);
    // The last collection stays where it is and the call still succeeds.
    if (next != m_collections.end())
        std::iter_swap(holder, next);
    return true;
}

// --- Optimisation -------------------------------------------------------------

bool CRawLines::optimize(const COptimizationParameters& parameters, COptimizationResults& results,
                         const TProgressFunction& progress)
{
    // Clears a request left from before, which would otherwise still be set when this run starts.
    // A request therefore has to arrive after this point to count.
    m_optimizationAborted.store(false);
    CRawLinesOptimizer optimizer(*this, parameters, results, progress);
    return optimizer.run();
}

// Puts the collections in random order. Sub-paths stay whole, but dot collections are split into
// one collection per dot so that each dot can land anywhere: one sub-path and a collection of 3
// dots give 4 entries to shuffle.
bool CRawLines::shuffle()
{
    std::vector<CCollection*> sequence;
    sequence.reserve(m_collections.size());
    for (CCollection* collection : m_collections) {
        auto* dots = dynamic_cast<CDotCollection*>(collection);
        if (!dots) {
            sequence.push_back(collection);
            continue;
        }
        for (const CDot& dot : *dots) {
            auto single = std::make_unique<CDotCollection>();
            single->addDot(CDot(dot.getPosition(), dot.getPenNumber(), UNASSIGNED_OPCODE_INDEX));
            sequence.push_back(single.release());
        }
        // The list still holds this pointer until assign replaces its content below, so nothing
        // may go through the list in between.
        delete dots;
    }
    std::mt19937 engine(std::random_device{}());
    std::shuffle(sequence.begin(), sequence.end(), engine);
    m_collections.assign(sequence.begin(), sequence.end());
    return true;
}

// The flag is atomic, so it can be set from another thread while optimize is running.
void CRawLines::setOptimizationAborted()
{
    m_optimizationAborted.exchange(true);
}

bool CRawLines::isOptimizationAborted() const
{
    return m_optimizationAborted.load();
}

} // namespace Vectane
