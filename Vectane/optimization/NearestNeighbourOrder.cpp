/*
 * Orders candidates greedily: it starts with candidate 0 and goes on to the remaining one that has
 * an end closest to where the last one finished. run drives the steps and gets each successor from
 * one of two searches: searchPlain measures every remaining candidate, while searchGrid works
 * outwards through cells that buildGrid fills. Both prefer the lower index at equal distance, so
 * they choose alike. m_remaining, shared by all of them, flags what is still to be taken; run
 * neither refills it nor clears m_order.
 */
#include "Vectane/optimization/NearestNeighbourOrder.h"

#include "Vectane/collections/SubPath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Vectane {

namespace {
// A point beyond a cell boundary at distance g is at least g away; the float
// distance may come out a few units in the last place lower.
constexpr double LOWER_BOUND_SAFETY = 1.0 - 1e-5;
} // namespace

CNearestNeighbourOrder::CNearestNeighbourOrder(std::vector<SCandidate> candidates)
    : m_candidates(std::move(candidates))
    , m_remaining(m_candidates.size(), 1)
{
}

bool CNearestNeighbourOrder::allFinite() const
{
    return std::all_of(m_candidates.begin(), m_candidates.end(), [](const SCandidate& c) {
        return !c.hasPositions || (c.first.allFinite() && c.last.allFinite());
    });
}

void CNearestNeighbourOrder::consider(const TPoint& from, uint32_t j, SBest& best) const
{
    const SCandidate& c = m_candidates[j];
    const float forwards = pointDistance(from, c.first);
    const float backwards = pointDistance(from, c.last);
    float distance;
    bool reversed;
    if (forwards <= backwards) {
        distance = forwards;
        reversed = false;
    } else if (backwards < forwards) {
        distance = backwards;
        reversed = true;
    } else {
        return; // not comparable (NaN)
    }
    // Keeps infinite and overflowed distances out; FLT_MAX itself stands for nothing found.
    if (!(distance < FLT_MAX))
        return;
    // Cells are not visited in index order, so a tie has to be settled for the lower index
    // explicitly. searchPlain gets the same result from ascending order and a strict comparison.
    if (distance < best.distance || (distance == best.distance && best.candidate >= 0 && long(j) < best.candidate)) {
        best.distance = distance;
        best.candidate = long(j);
        best.reversed = reversed;
    }
}

CNearestNeighbourOrder::SBest CNearestNeighbourOrder::searchPlain(const TPoint& from,
                                                                  const std::function<bool()>& aborted, bool& stop)
{
    SBest best{FLT_MAX, -1, false};
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        if (!m_remaining[j])
            continue;
        ++m_runs;
        const SCandidate& c = m_candidates[j];
        if (c.hasPositions) {
            const float forwards = pointDistance(from, c.first);
            const float backwards = pointDistance(from, c.last);
            if (forwards <= backwards && forwards < best.distance)
                best = {forwards, long(j), false};
            if (backwards < forwards && backwards < best.distance)
                best = {backwards, long(j), true};
        }
        // Polled after each remaining candidate, so that a long scan can end early. The best so
        // far is returned, and run leaves its loop without taking it.
        if (aborted()) {
            stop = true;
            break;
        }
    }
    return best;
}

void CNearestNeighbourOrder::buildGrid()
{
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    std::size_t count = 0;
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        const SCandidate& c = m_candidates[j];
        // Candidates without positions are never in the grid; run reaches them only through
        // firstRemaining.
        if (!m_remaining[j] || !c.hasPositions)
            continue;
        ++count;
        for (const TPoint* p : {&c.first, &c.last}) {
            minX = std::min(minX, double(p->x()));
            maxX = std::max(maxX, double(p->x()));
            minY = std::min(minY, double(p->y()));
            maxY = std::max(maxY, double(p->y()));
        }
    }
    m_gridPoints = count;
    m_cellStart.clear();
    m_cellItems.clear();
    if (count == 0) {
        m_columns = m_rows = 0;
        return;
    }
    // About two candidates per cell over the larger extent.
    const long perSide = std::max(1L, long(std::ceil(std::sqrt(double(count) / 2.0))));
    const double extent = std::max(maxX - minX, maxY - minY);
    // When all ends lie on one point the extent is 0; size 1 then avoids a division by zero and
    // gives a single cell.
    m_cellSize = extent > 0.0 ? extent / double(perSide) : 1.0;
    m_minX = minX;
    m_minY = minY;
    // The extra column takes points on the far edge. Eight candidates over 10 by 4 give perSide 2,
    // cell size 5, 3 columns and 1 row; x at the maximum falls into column 2.
    m_columns = std::min(perSide, long((maxX - minX) / m_cellSize)) + 1;
    m_rows = std::min(perSide, long((maxY - minY) / m_cellSize)) + 1;
    auto cellOf = [this](const TPoint& p) {
        const long column = std::clamp(long((double(p.x()) - m_minX) / m_cellSize), 0L, m_columns - 1);
        const long row = std::clamp(long((double(p.y()) - m_minY) / m_cellSize), 0L, m_rows - 1);
        return std::size_t(row * m_columns + column);
    };
    m_cellStart.assign(std::size_t(m_columns * m_rows) + 1, 0);
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        const SCandidate& c = m_candidates[j];
        if (!m_remaining[j] || !c.hasPositions)
            continue;
        // Counts go one slot further on, so that the running sum turns them into start offsets:
        // cells with 2, 0 and 3 items give 0, 2, 2, 5. The last entry is the total.
        ++m_cellStart[cellOf(c.first) + 1];
        if (cellOf(c.last) != cellOf(c.first))
            ++m_cellStart[cellOf(c.last) + 1];
    }
    for (std::size_t k = 1; k < m_cellStart.size(); ++k)
        m_cellStart[k] += m_cellStart[k - 1];
    m_cellItems.resize(m_cellStart.back());
    // A copy serves as write positions, because the searches still need m_cellStart unchanged.
    std::vector<uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (uint32_t j = 0; j < m_candidates.size(); ++j) {
        const SCandidate& c = m_candidates[j];
        if (!m_remaining[j] || !c.hasPositions)
            continue;
        const std::size_t a = cellOf(c.first);
        const std::size_t b = cellOf(c.last);
        m_cellItems[fill[a]++] = j;
        if (b != a)
            m_cellItems[fill[b]++] = j;
    }
}

CNearestNeighbourOrder::SBest CNearestNeighbourOrder::searchGrid(const TPoint& from)
{
    SBest best{FLT_MAX, -1, false};
    if (m_remainingWithPositions == 0)
        return best;
    // Taken candidates stay in their cells and are skipped by flag. A rebuild once fewer than half
    // are left (49 of 100) keeps the cells from filling up with them, at the cost of only a
    // logarithmic number of rebuilds.
    if (m_remainingWithPositions * 2 < m_gridPoints || m_columns == 0)
        buildGrid();
    // The starting point may lie outside a rebuilt grid and is then moved to the border cell. The
    // ring bound still holds, since the true distance is only larger.
    const long column = std::clamp(long(std::floor((double(from.x()) - m_minX) / m_cellSize)), 0L, m_columns - 1);
    const long row = std::clamp(long(std::floor((double(from.y()) - m_minY) / m_cellSize)), 0L, m_rows - 1);
    auto visit = [&](long c, long r) {
        if (c < 0 || r < 0 || c >= m_columns || r >= m_rows)
            return;
        const std::size_t cell = std::size_t(r * m_columns + c);
        for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
            const uint32_t j = m_cellItems[k];
            if (m_remaining[j])
                consider(from, j, best);
        }
    };
    const long maxRing = std::max(m_columns, m_rows);
    // With cells of 10 and a best distance of 15, ring 2 (bound 10) is still searched and ring 3
    // (bound 20) ends the loop. A bound equal to the best does not end it, as a tie with a lower
    // index may follow.
    for (long ring = 0; ring <= maxRing; ++ring) {
        // Every point in this ring or beyond is at least (ring - 1) cells away.
        if (ring >= 1 && double(ring - 1) * m_cellSize * LOWER_BOUND_SAFETY > double(best.distance))
            break;
        if (ring == 0) {
            visit(column, row);
            continue;
        }
        for (long c = column - ring; c <= column + ring; ++c) {
            visit(c, row - ring);
            visit(c, row + ring);
        }
        // The corners were visited with the rows above, so the sides leave them out and no cell is
        // searched twice.
        for (long r = row - ring + 1; r <= row + ring - 1; ++r) {
            visit(column - ring, r);
            visit(column + ring, r);
        }
    }
    return best;
}

void CNearestNeighbourOrder::run(const std::function<bool()>& aborted,
                                 const std::function<void(uint64_t runs)>& afterStep)
{
    // One NaN or infinite coordinate switches the whole run to the plain search, because such a
    // value has no grid cell.
    const bool spatial = m_spatialSearch && allFinite();
    m_remainingWithPositions = std::size_t(
        std::count_if(m_candidates.begin(), m_candidates.end(), [](const SCandidate& c) { return c.hasPositions; }));
    std::size_t remaining = m_candidates.size();
    uint32_t firstRemaining = 0;
    uint32_t next = 0;
    bool reverse = false;
    while (remaining > 0 && !aborted()) {
        SCandidate& taken = m_candidates[next];
        m_remaining[next] = 0;
        --remaining;
        if (taken.hasPositions)
            --m_remainingWithPositions;
        const bool reversed = reverse && taken.reversible;
        // After the swap, last is the end where this candidate finishes, from which the next
        // search starts.
        if (reversed)
            std::swap(taken.first, taken.last);
        m_order.push_back({next, reversed});
        while (firstRemaining < m_candidates.size() && !m_remaining[firstRemaining])
            ++firstRemaining;

        SBest best{FLT_MAX, -1, false};
        bool stop = false;
        if (spatial) {
            // Counts as many comparisons as the plain search would make, so the numbers passed to
            // afterStep do not depend on the search used.
            m_runs += remaining;
            if (taken.hasPositions)
                best = searchGrid(taken.last);
        } else if (taken.hasPositions) {
            best = searchPlain(taken.last, aborted, stop);
        } else {
            m_runs += remaining;
        }
        if (best.candidate >= 0) {
            next = uint32_t(best.candidate);
            reverse = best.reversed;
        } else {
            // Nothing measurable was found, so the lowest remaining index comes next.
            next = firstRemaining;
        }
        // FLT_MAX means that no candidate was found and must not enter the sum; distances up to
        // FLT_EPSILON are left out as well.
        if (FLT_EPSILON < best.distance && best.distance < FLT_MAX)
            m_total += best.distance;
        afterStep(m_runs);
        if (stop)
            break;
    }
}

} // namespace Vectane
