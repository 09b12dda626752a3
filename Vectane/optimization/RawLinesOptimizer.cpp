/*
 * Tidies and reorders a document's list of collections in place, phase by phase. The duplicate and
 * auto-join phases work on m_entries, a table in which removed collections keep their slot but are
 * marked dead, so an index stays valid throughout. rebuildList then writes the survivors back, and
 * the later phases walk the document's list directly. That order is needed because killed
 * collections are already deleted while the document still points at them. The phases share the
 * tolerance, the run counters and the abort flag, which ends loops early but undoes nothing.
 */
#include "Vectane/optimization/RawLinesOptimizer.h"

#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/optimization/NearestNeighbourOrder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace Vectane {

namespace {

// Lets about three progress calls a second through report.
constexpr double REPORT_INTERVAL_SECONDS = 0.33;
// How many pairs the plain scans test between two looks at the clock.
constexpr uint64_t CLOCK_CHECK_RUNS = 4096;

// Unordered pairs among n entries: 4 entries give 3 * 4 / 2 = 6.
uint64_t pairCount(uint64_t n)
{
    return n == 0 ? 0 : (n - 1) * n / 2;
}

// Null for other kinds of collection and for sub-paths without lines, so a non-null result has a
// first and a last position to read.
CSubPath* usableSubPath(CCollection* collection)
{
    auto* subPath = dynamic_cast<CSubPath*>(collection);
    return subPath && !subPath->isEmpty() ? subPath : nullptr;
}

} // namespace

// Keeps references only: the document, parameters, results and progress function must all outlive
// the run.
CRawLinesOptimizer::CRawLinesOptimizer(CRawLines& document, const COptimizationParameters& parameters,
                                       COptimizationResults& results, const CRawLines::TProgressFunction& progress)
    : m_document(document)
    , m_parameters(parameters)
    , m_results(results)
    , m_progress(progress)
{
}

// Callers may pass a percent divided by a total of 0; the check on total keeps such a value from
// reaching the progress function.
void CRawLinesOptimizer::report(int phase, float total, float percent)
{
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - m_lastReport).count() <= REPORT_INTERVAL_SECONDS)
        return;
    m_lastReport = now;
    if (total > FLT_EPSILON)
        m_progress(phase, percent);
}

// The entry must be alive, or m_aliveCount drops once too often. The slot is emptied rather than
// erased because the key tables and candidate lists refer to entries by index.
void CRawLinesOptimizer::kill(uint32_t entry)
{
    delete m_entries[entry].collection;
    m_entries[entry] = {nullptr, nullptr, false};
    --m_aliveCount;
}

// Has to follow the last kill, after an abort too, since the document's list still holds the
// deleted pointers until then. Survivors keep their relative order.
void CRawLinesOptimizer::rebuildList()
{
    CRawLines::TCollections& list = m_document.getCollections();
    list.clear();
    for (const SEntry& entry : m_entries) {
        if (entry.alive)
            list.push_back(entry.collection);
    }
}

// The windows below rely on |dx| < tolerance being necessary for a distance
// below the tolerance; that holds for finite points as long as squares of
// differences near the tolerance do not underflow.
bool CRawLinesOptimizer::spatialPairs() const
{
    const float tolerance = m_parameters.positionTolerance();
    // At 1e-18 the square is 1e-36, still above the smallest normal float of about 1.2e-38. A
    // tolerance that is smaller, zero, negative or not finite falls back to the plain scan.
    return m_spatialSearch && std::isfinite(tolerance) && tolerance >= 1e-18f;
}

// Fills one table sorted by the x of the first points and one by the x of the last points. Leaving
// out NaN also matters for the sort, which needs a consistent order.
void CRawLinesOptimizer::buildKeys(std::vector<SKey>& byFirst, std::vector<SKey>& byLast) const
{
    byFirst.clear();
    byLast.clear();
    for (uint32_t k = 0; k < m_entries.size(); ++k) {
        const SEntry& entry = m_entries[k];
        if (!entry.alive || !entry.subPath)
            continue;
        // A point with a coordinate that is not finite meets nothing.
        if (entry.subPath->getFirstPosition().allFinite())
            byFirst.push_back({entry.subPath->getFirstPosition().x(), k});
        if (entry.subPath->getLastPosition().allFinite())
            byLast.push_back({entry.subPath->getLastPosition().x(), k});
    }
    auto less = [](const SKey& a, const SKey& b) { return a.x < b.x; };
    std::sort(byFirst.begin(), byFirst.end(), less);
    std::sort(byLast.begin(), byLast.end(), less);
}

// Appends the living entries with an index above after whose x lies in the window around the
// point. They come in order of x and may repeat what another call found, so callers sort and
// remove repeats. Only x is checked here; the exact test is left to the caller.
void CRawLinesOptimizer::gather(const std::vector<SKey>& keys, const TPoint& around, uint32_t after,
                                std::vector<uint32_t>& candidates) const
{
    if (!around.allFinite())
        return;
    // Widened well beyond the rounding of the float distance.
    const double reach = double(m_parameters.positionTolerance()) * 1.001;
    // With a tolerance of 0.1 around x = 5 the window runs from 4.8999 to 5.1001.
    const double low = double(around.x()) - reach;
    const double high = double(around.x()) + reach;
    auto it = std::lower_bound(keys.begin(), keys.end(), low, [](const SKey& k, double v) { return double(k.x) < v; });
    for (; it != keys.end() && double(it->x) <= high; ++it) {
        // The tables are not updated on a kill, so dead entries have to be skipped here.
        if (it->entry > after && m_entries[it->entry].alive)
            candidates.push_back(it->entry);
    }
}

// Compares each living sub-path with the later ones and kills the later one of an equal pair, so
// the earliest copy survives in its place.
void CRawLinesOptimizer::removeDuplicates()
{
    const float tolerance = m_parameters.positionTolerance();
    const bool forwards = m_parameters.removeDuplicatedPaths();
    const bool backwards = m_parameters.removeDuplicatedReversedPaths();
    const uint64_t n0 = m_entries.size();
    m_passes = 1;
    m_estimatedRuns += pairCount(n0);
    const float total = float(n0 == 0 ? 0 : n0 - 1) * float(n0) * 0.5f;
    uint64_t runs = 0;

    auto isDuplicate = [&](const CSubPath& a, const CSubPath& b) {
        if (forwards && a.hasEqualStartAndEndPoints(b, tolerance) && a.isEqual(b))
            return true;
        if (backwards && a.hasEqualReversedStartAndEndPoints(b, tolerance)) {
            // Reversed on a copy, because b must keep its direction if the lines turn out to
            // differ.
            CSubPath reversed(b);
            reversed.reverse();
            return a.isEqual(reversed);
        }
        return false;
    };

    const bool spatial = spatialPairs();
    std::vector<SKey> byFirst, byLast;
    if (spatial)
        buildKeys(byFirst, byLast);
    std::vector<uint32_t> candidates;
    // Living entries up to and including a. Kills only hit entries behind a, so the count stays
    // right.
    std::size_t alivePrefix = 0;
    bool stop = false;
    for (uint32_t a = 0; a < m_entries.size() && !stop; ++a) {
        if (!m_entries[a].alive)
            continue;
        ++alivePrefix;
        CSubPath* first = m_entries[a].subPath;
        if (!first)
            continue;
        if (spatial) {
            // Counts the pairs the plain scan would test, not the few candidates, so that both
            // searches report alike: with 5 living entries and a being the second, 5 - 2 = 3.
            runs += m_aliveCount - alivePrefix;
            candidates.clear();
            if (forwards)
                gather(byFirst, first->getFirstPosition(), a, candidates);
            // A reversed duplicate ends where this sub-path starts, hence the table of last points
            // with the same first position.
            if (backwards)
                gather(byLast, first->getFirstPosition(), a, candidates);
            // Back to index order, the order of the plain scan. An entry found through both tables
            // must be tested once only.
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (const uint32_t b : candidates) {
                if (m_entries[b].subPath && isDuplicate(*first, *m_entries[b].subPath)) {
                    kill(b);
                    ++m_duplicatedPaths;
                } else if (aborted()) {
                    stop = true;
                    break;
                }
            }
            report(1, total, std::max(0.0f, float(runs) / total * 100.0f));
        } else {
            for (uint32_t b = a + 1; b < m_entries.size(); ++b) {
                if (!m_entries[b].alive)
                    continue;
                ++runs;
                if (runs % CLOCK_CHECK_RUNS == 0)
                    report(1, total, std::max(0.0f, float(runs) / total * 100.0f));
                if (m_entries[b].subPath && isDuplicate(*first, *m_entries[b].subPath)) {
                    kill(b);
                    ++m_duplicatedPaths;
                    continue;
                }
                if (aborted()) {
                    stop = true;
                    break;
                }
            }
        }
        if (aborted())
            stop = true;
    }
    m_performedRuns += runs;
}

// Joins b into a if mayAutoJoin names a case whose direction is switched on; there is no second
// try with another case. On true, a has taken over b's lines and b may have been reversed, so the
// caller must kill b. On false both are unchanged by this method.
bool CRawLinesOptimizer::tryJoin(CSubPath& a, CSubPath& b)
{
    const bool forwards = m_parameters.autojoinPaths();
    const bool backwards = m_parameters.autojoinReversedPaths();
    // Goes through b from its last line to its first because each new line lands in front: for
    // lines starting at P0 and P1, P1 is put in first and P0 before it, which keeps b's order.
    auto prependAll = [&a, &b] {
        const auto& lines = b.getLines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            a.prependLine(line->getPosition());
    };
    switch (a.mayAutoJoin(b, m_parameters.positionTolerance())) {
    case 1:
        if (!forwards)
            return false;
        a.joinSubpath(b);
        return true;
    case 2:
        if (!backwards)
            return false;
        // Turned round in place, without a copy, since b is given up after the join anyway.
        b.reverse();
        a.joinSubpath(b);
        return true;
    case 3:
        if (!forwards)
            return false;
        prependAll();
        return true;
    case 4:
        if (!backwards)
            return false;
        b.reverse();
        prependAll();
        return true;
    default:
        return false;
    }
}

// One round over all pairs; returns how many sub-paths were joined away. Needs at least two living
// entries, otherwise total would be 0 or c - 1 would wrap round. autojoin checks this before each
// call.
int CRawLinesOptimizer::autojoinPass(float& lastPercent, bool spatial)
{
    ++m_passes;
    const std::size_t c = m_aliveCount;
    const float total = float(c - 1) * float(c) * 0.5f;
    const float previousPercent = lastPercent;
    uint64_t runs = 0;
    // Never below the figure of the previous round, so progress does not jump back: if that ended
    // at 70, this one shows 70 until its own share is higher.
    auto percentNow = [&] { return std::max(float(runs) / total * 100.0f, previousPercent); };

    std::vector<SKey> byFirst, byLast;
    // Building the tables once a round is enough: a join changes only entry a and the killed b,
    // while gather returns only later entries, whose ends have not moved.
    if (spatial)
        buildKeys(byFirst, byLast);
    std::vector<uint32_t> candidates;
    std::size_t alivePrefix = 0;
    bool stop = false;
    for (uint32_t a = 0; a < m_entries.size() && !stop; ++a) {
        if (!m_entries[a].alive)
            continue;
        ++alivePrefix;
        CSubPath* first = m_entries[a].subPath;
        if (!first)
            continue;
        if (spatial) {
            runs += m_aliveCount - alivePrefix;
            // After a join this sub-path's ends have moved: look again from
            // the joined one on.
            uint32_t after = a;
            for (bool joined = true; joined && !stop;) {
                joined = false;
                candidates.clear();
                // Either end of this sub-path can meet either end of another, so both points are
                // looked up in both tables. tryJoin sorts out which of the finds are allowed.
                for (const TPoint* p : {&first->getLastPosition(), &first->getFirstPosition()}) {
                    const TPoint around = *p;
                    gather(byFirst, around, after, candidates);
                    gather(byLast, around, after, candidates);
                }
                std::sort(candidates.begin(), candidates.end());
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
                for (const uint32_t b : candidates) {
                    if (m_entries[b].subPath && tryJoin(*first, *m_entries[b].subPath)) {
                        kill(b);
                        ++m_autojoinedPaths;
                        // Entries before b are not looked at again, just as in the plain scan; one
                        // that fits only the new ends waits for the next round.
                        after = b;
                        joined = true;
                        break;
                    }
                    if (aborted()) {
                        stop = true;
                        break;
                    }
                }
            }
            lastPercent = percentNow();
            report(2, total, lastPercent);
        } else {
            for (uint32_t b = a + 1; b < m_entries.size(); ++b) {
                if (!m_entries[b].alive)
                    continue;
                ++runs;
                if (runs % CLOCK_CHECK_RUNS == 0) {
                    lastPercent = percentNow();
                    report(2, total, lastPercent);
                }
                if (m_entries[b].subPath && tryJoin(*first, *m_entries[b].subPath)) {
                    kill(b);
                    ++m_autojoinedPaths;
                    continue;
                }
                if (aborted()) {
                    stop = true;
                    break;
                }
            }
        }
        if (aborted())
            stop = true;
    }
    lastPercent = percentNow();
    m_performedRuns += runs;
    return int(c - m_aliveCount);
}

// Repeats rounds because a join creates new ends that may meet sub-paths already passed over. It
// comes to an end since every further round needs a join, and each join lowers the number of
// living entries.
void CRawLinesOptimizer::autojoin()
{
    m_estimatedRuns += pairCount(m_entries.size());
    if (m_aliveCount < 2)
        return;
    const bool spatial = spatialPairs();
    float lastPercent = 0.0f;
    while (true) {
        const int joined = autojoinPass(lastPercent, spatial);
        if (aborted() || joined == 0 || m_aliveCount < 2)
            break;
    }
}

// Drops each line shorter than the tolerance. A sub-path may lose all its lines this way but stays
// in the list; the later phases check for that themselves.
void CRawLinesOptimizer::removeDegeneratedLines()
{
    ++m_passes;
    CRawLines::TCollections& list = m_document.getCollections();
    m_estimatedRuns += list.size();
    const float tolerance = m_parameters.positionTolerance();
    uint64_t runs = 0;
    for (CCollection* collection : list) {
        ++runs;
        auto* subPath = dynamic_cast<CSubPath*>(collection);
        if (!subPath)
            continue;
        auto& lines = subPath->getLines();
        for (auto line = lines.begin(); line != lines.end();) {
            if (pointDistance(line->getPosition(), line->getEndPosition()) < tolerance) {
                // Continues from the iterator erase returns, as the old one must not be advanced
                // after the removal.
                line = subPath->erase(line);
                ++m_degeneratedLines;
            } else {
                ++line;
            }
        }
        if (aborted())
            break;
    }
    m_performedRuns += runs;
}

void CRawLinesOptimizer::closeSubpaths()
{
    ++m_passes;
    CRawLines::TCollections& list = m_document.getCollections();
    m_estimatedRuns += list.size();
    const float total = float(list.size());
    const float tolerance = m_parameters.positionTolerance();
    uint64_t runs = 0;
    for (CCollection* collection : list) {
        ++runs;
        auto* subPath = dynamic_cast<CSubPath*>(collection);
        if (!subPath || subPath->getPointsCount() < 4)
            continue;
        report(3, total, float(runs) / total * 100.0f);
        const float gap = pointDistance(subPath->getLastPosition(), subPath->getFirstPosition());
        // A gap up to FLT_EPSILON counts as closed already and is not counted again. With a
        // tolerance of 0.1, a gap of 0.05 is closed and one of 0.2 stays open.
        if (gap > FLT_EPSILON && gap < tolerance) {
            subPath->setEndPosition(subPath->getFirstPosition());
            ++m_closedSubpaths;
        }
        if (aborted())
            break;
    }
    m_performedRuns += runs;
}

// Looks for a shorter order and takes it over only if it is complete and better. Returns whether
// the list was replaced; on false the list is as before and the one-dot collections are freed by
// their unique_ptrs.
bool CRawLinesOptimizer::minimizeJumps()
{
    // Called directly rather than through report, which might swallow the start of the phase if
    // another report was recent.
    m_progress(4, 0.0f);
    ++m_passes;
    CRawLines::TCollections& list = m_document.getCollections();

    // Dot collections take part dot by dot. The one-dot collections are new;
    // the document keeps its own collections until a new order is adopted, so
    // that nothing is lost when it is not.
    std::vector<CCollection*> candidates;
    std::vector<std::unique_ptr<CDotCollection>> dissolved;
    // Runs parallel to candidates: the index in a search step selects from both.
    std::vector<CNearestNeighbourOrder::SCandidate> points;
    for (CCollection* collection : list) {
        if (auto* dots = dynamic_cast<CDotCollection*>(collection)) {
            for (const CDot& dot : *dots) {
                auto single = std::make_unique<CDotCollection>();
                single->addDot(CDot(dot.getPosition(), dot.getPenNumber(), UNASSIGNED_OPCODE_INDEX));
                candidates.push_back(single.get());
                points.push_back({dot.getPosition(), dot.getPosition(), true, false});
                dissolved.push_back(std::move(single));
            }
        } else {
            candidates.push_back(collection);
            // Asked afresh instead of taken from m_entries, because the removal of degenerate
            // lines may have emptied a sub-path since.
            CSubPath* subPath = usableSubPath(collection);
            if (subPath)
                points.push_back({subPath->getFirstPosition(), subPath->getLastPosition(), true, true});
            else
                points.push_back({TPoint::Zero(), TPoint::Zero(), false, false});
        }
        if (aborted())
            return false;
    }
    const uint64_t n = candidates.size();
    if (n <= 2 || aborted())
        return false;
    m_estimatedRuns += pairCount(n);

    float before = 0.0f;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // A neighbour without positions breaks the chain: in A, X, B with X having none, neither
        // the jump to X nor one from A to B is counted.
        if (points[k].hasPositions && points[k + 1].hasPositions)
            before += pointDistance(points[k].last, points[k + 1].first);
    }
    m_jumpsBefore = before;
    if (aborted())
        return false;

    CNearestNeighbourOrder search(points);
    search.setSpatialSearch(m_spatialSearch);
    const float total = float(pairCount(n));
    search.run([this] { return aborted(); },
               [this, total](uint64_t runs) { report(4, total, float(runs) / total * 100.0f); });
    m_performedRuns += search.runs();
    m_jumpsAfter = search.total();

    const bool complete = search.order().size() == n;
    // An order cut short by an abort would drop the collections it had not reached. A complete one
    // must also be strictly shorter: 80 against 120 is adopted, 120 against 120 is not.
    if (!complete || !(before > FLT_EPSILON && m_jumpsAfter > FLT_EPSILON && m_jumpsAfter < before))
        return false;

    // The dots live on as one-dot collections, so their old containers can go. A dot collection
    // without dots has no candidate and disappears here.
    for (CCollection* collection : list) {
        if (dynamic_cast<CDotCollection*>(collection))
            delete collection;
    }
    list.clear();
    for (const CNearestNeighbourOrder::SStep& step : search.order()) {
        CCollection* collection = candidates[step.candidate];
        // Only sub-paths were entered as reversible, which is what makes the static_cast below
        // valid.
        if (step.reversed)
            static_cast<CSubPath*>(collection)->reverse();
        list.push_back(collection);
    }
    // The document owns the one-dot collections from here on; without the release they would be
    // deleted on return while still in its list.
    for (auto& single : dissolved)
        single.release();
    return true;
}

// Meant for one call per object, as the entries and counters are added to and not reset. Returns
// true only if something changed and no abort was asked for; after an abort it returns false
// although changes already made remain.
bool CRawLinesOptimizer::run()
{
    const auto start = std::chrono::steady_clock::now();
    m_lastReport = start;
    const CRawLines::TCollections& list = m_document.getCollections();
    const int startCount = int(list.size());
    for (CCollection* collection : list)
        m_entries.push_back({collection, usableSubPath(collection), true});
    m_aliveCount = m_entries.size();

    if (m_parameters.removeDuplicatedPaths() || m_parameters.removeDuplicatedReversedPaths())
        removeDuplicates();
    if (m_parameters.autojoinPaths() || m_parameters.autojoinReversedPaths())
        autojoin();
    rebuildList();
    // Fixed before the jump order, so a collection of three dots counts as one here even if it
    // becomes three collections later.
    const int endCount = int(m_aliveCount);

    if (m_parameters.removeDegeneratedLines() && !aborted())
        removeDegeneratedLines();
    if (m_parameters.closeSubpaths() && !aborted())
        closeSubpaths();
    if (m_parameters.minimizeJumpDistances() && !aborted())
        m_orderAdopted = minimizeJumps();

    const auto end = std::chrono::steady_clock::now();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    m_results.setPasses(m_passes);
    m_results.setEstimatedRuns(m_estimatedRuns);
    m_results.setPerformedRuns(m_performedRuns);
    m_results.setStartCollectionSize(startCount);
    m_results.setEndCollectionSize(endCount);
    m_results.setDuplicatedPaths(m_duplicatedPaths);
    m_results.setAutojoinedPaths(m_autojoinedPaths);
    m_results.setDegeneratedLines(m_degeneratedLines);
    m_results.setClosedSubpaths(m_closedSubpaths);
    m_results.setTotalJumpDistanceBeforeOptimization(m_jumpsBefore);
    m_results.setTotalJumpDistanceAfterOptimization(m_jumpsAfter);
    // Nanoseconds to whole milliseconds: 1500000 becomes 1.5 and is cut to 1.
    m_results.setElapsedTime(int64_t(double(nanoseconds) / 1e9 * 1000.0));

    const int changes =
        m_duplicatedPaths + m_autojoinedPaths + m_degeneratedLines + m_closedSubpaths + (m_orderAdopted ? 1 : 0);
    return !aborted() && changes > 0;
}

} // namespace Vectane
