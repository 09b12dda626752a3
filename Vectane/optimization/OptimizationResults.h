/*
 * Holds the figures of one optimisation run, all zero until set. The optimiser counts in its own
 * members and copies them here in one go at the end of its run, also after an abort, so these
 * values do not move while it works. A zero can therefore mean that a phase found nothing or that
 * it did not run.
 */
#pragma once

#include "Vectane/VectaneGlobal.h"

#include <cstdint>

namespace Vectane {

// What CRawLines::optimize did.
class VECTANE_EXPORT COptimizationResults
{
public:
    COptimizationResults() = default;
    COptimizationResults(const COptimizationResults&) = default;
    COptimizationResults& operator=(const COptimizationResults&) = default;
    ~COptimizationResults() = default;

    int passes() const { return m_passes; }
    uint64_t estimatedRuns() const { return m_estimatedRuns; }
    uint64_t performedRuns() const { return m_performedRuns; }
    int startCollectionSize() const { return m_startCollectionSize; }
    int endCollectionSize() const { return m_endCollectionSize; }
    int duplicatedPaths() const { return m_duplicatedPaths; }
    int autojoinedPaths() const { return m_autojoinedPaths; }
    int degeneratedLines() const { return m_degeneratedLines; }
    int closedSubpaths() const { return m_closedSubpaths; }
    float totalJumpDistanceBeforeOptimization() const { return m_totalJumpDistanceBeforeOptimization; }
    float totalJumpDistanceAfterOptimization() const { return m_totalJumpDistanceAfterOptimization; }
    int64_t elapsedTime() const { return m_elapsedTime; }

    void setPasses(int value) { m_passes = value; }
    void setEstimatedRuns(uint64_t value) { m_estimatedRuns = value; }
    void setPerformedRuns(uint64_t value) { m_performedRuns = value; }
    void setStartCollectionSize(int value) { m_startCollectionSize = value; }
    void setEndCollectionSize(int value) { m_endCollectionSize = value; }
    void setDuplicatedPaths(int value) { m_duplicatedPaths = value; }
    void setAutojoinedPaths(int value) { m_autojoinedPaths = value; }
    void setDegeneratedLines(int value) { m_degeneratedLines = value; }
    void setClosedSubpaths(int value) { m_closedSubpaths = value; }
    void setTotalJumpDistanceBeforeOptimization(float value) { m_totalJumpDistanceBeforeOptimization = value; }
    void setTotalJumpDistanceAfterOptimization(float value) { m_totalJumpDistanceAfterOptimization = value; }
    void setElapsedTime(int64_t value) { m_elapsedTime = value; }

private:
    // Auto-join adds one for each round it makes, the other phases one each.
    int m_passes = 0;
    uint64_t m_estimatedRuns = 0;
    // Can exceed the estimate, which allows for a single auto-join round while this adds up all of
    // them.
    uint64_t m_performedRuns = 0;
    int m_startCollectionSize = 0;
    // Taken after duplicates and auto-join but before jump ordering, which can lengthen the list
    // by splitting dot collections.
    int m_endCollectionSize = 0;
    int m_duplicatedPaths = 0;
    int m_autojoinedPaths = 0;
    int m_degeneratedLines = 0;
    int m_closedSubpaths = 0;
    float m_totalJumpDistanceBeforeOptimization = 0.0f;
    // Set once the search has run, even if its order was not adopted.
    float m_totalJumpDistanceAfterOptimization = 0.0f;
    // Whole milliseconds, fractions cut off.
    int64_t m_elapsedTime = 0;
};

} // namespace Vectane
