#pragma once

#include "Vectane/VectaneTypes.h"

#include <functional>
#include <vector>

namespace Vectane {

// The greedy jump order of the optimiser: starting with the first candidate,
// always go on with the remaining candidate whose first or last point lies
// nearest to the last point of the one just taken, entering it backwards
// (reversed) when its last point is strictly nearer. Ties go to the earlier
// candidate and, within a candidate, to forwards; distances are single
// precision and all comparisons strict, starting from FLT_MAX.
//
// With the spatial search (the default) a uniform grid over the points offers
// only the candidates that can still beat the best one found; it makes exactly
// the choices of the plain scan over all remaining candidates, which stays
// available as the reference.
class CNearestNeighbourOrder
{
public:
    struct SCandidate
    {
        TPoint first;
        TPoint last;
        bool hasPositions; // unsupported collections and empty sub-paths have none
        bool reversible;   // only sub-paths are entered backwards
    };
    struct SStep
    {
        uint32_t candidate;
        bool reversed;
    };

    explicit CNearestNeighbourOrder(std::vector<SCandidate> candidates);
    void setSpatialSearch(bool enabled) { m_spatialSearch = enabled; }

    // aborted is asked after every step (the plain scan also after every
    // candidate); afterStep gets the runs counted so far.
    void run(const std::function<bool()>& aborted, const std::function<void(uint64_t runs)>& afterStep);

    const std::vector<SStep>& order() const { return m_order; }
    float total() const { return m_total; }
    uint64_t runs() const { return m_runs; }

private:
    struct SBest
    {
        float distance;
        long candidate; // -1: none
        bool reversed;
    };

    void buildGrid();
    SBest searchGrid(const TPoint& from);
    SBest searchPlain(const TPoint& from, const std::function<bool()>& aborted, bool& stop);
    void consider(const TPoint& from, uint32_t j, SBest& best) const;
    bool allFinite() const;

    std::vector<SCandidate> m_candidates;
    std::vector<char> m_remaining;
    std::vector<SStep> m_order;
    float m_total = 0.0f;
    uint64_t m_runs = 0;
    bool m_spatialSearch = true;

    // Grid over x and y of the remaining candidates' points.
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_cellSize = 1.0;
    long m_columns = 0;
    long m_rows = 0;
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_cellItems;
    std::size_t m_gridPoints = 0;
    std::size_t m_remainingWithPositions = 0;
};

} // namespace Vectane
