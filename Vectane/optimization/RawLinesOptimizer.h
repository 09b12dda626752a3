#pragma once

#include "Vectane/document/RawLines.h"
#include "Vectane/optimization/OptimizationParameters.h"
#include "Vectane/optimization/OptimizationResults.h"

#include <chrono>
#include <vector>

namespace Vectane {

class CSubPath;

// One run of CRawLines::optimize over a document: duplicates, auto-join,
// degenerate lines, closing, jump order.
//
// The duplicate and auto-join phases test only the pairs whose x coordinates
// of the points concerned lie within the tolerance (a necessary condition of
// every test; sorted tables found by binary search), and the jump order uses
// a grid; both make exactly the choices of the plain all-pairs scans, which
// stay available through setSpatialSearch(false) as the reference.
class CRawLinesOptimizer
{
public:
    CRawLinesOptimizer(CRawLines& document, const COptimizationParameters& parameters, COptimizationResults& results,
                       const CRawLines::TProgressFunction& progress);
    void setSpatialSearch(bool enabled) { m_spatialSearch = enabled; }

    // The caller clears the document's abort flag before.
    bool run();

private:
    struct SEntry
    {
        CCollection* collection;
        CSubPath* subPath; // null unless a sub-path with lines
        bool alive;
    };
    // x coordinate of an entry's first or last point, sorted for windows.
    struct SKey
    {
        float x;
        uint32_t entry;
    };

    void removeDuplicates();
    void autojoin();
    int autojoinPass(float& lastPercent, bool spatial);
    bool tryJoin(CSubPath& a, CSubPath& b);
    void removeDegeneratedLines();
    void closeSubpaths();
    bool minimizeJumps();

    bool spatialPairs() const;
    void buildKeys(std::vector<SKey>& byFirst, std::vector<SKey>& byLast) const;
    void gather(const std::vector<SKey>& keys, const TPoint& around, uint32_t after,
                std::vector<uint32_t>& candidates) const;
    void kill(uint32_t entry);
    void rebuildList();
    void report(int phase, float total, float percent);
    bool aborted() const { return m_document.isOptimizationAborted(); }

    CRawLines& m_document;
    const COptimizationParameters& m_parameters;
    COptimizationResults& m_results;
    const CRawLines::TProgressFunction& m_progress;
    bool m_spatialSearch = true;

    std::vector<SEntry> m_entries;
    std::size_t m_aliveCount = 0;
    std::chrono::steady_clock::time_point m_lastReport;

    int m_passes = 0;
    uint64_t m_estimatedRuns = 0;
    uint64_t m_performedRuns = 0;
    int m_duplicatedPaths = 0;
    int m_autojoinedPaths = 0;
    int m_degeneratedLines = 0;
    int m_closedSubpaths = 0;
    float m_jumpsBefore = 0.0f;
    float m_jumpsAfter = 0.0f;
    bool m_orderAdopted = false;
};

} // namespace Vectane
