/*
 * Carries the settings of one optimisation run as a value: a tolerance and seven switches, fixed
 * by the constructor and afterwards only read. There are no setters, so changing one setting means
 * building a new object or assigning a whole one. The optimiser asks the switches which phases to
 * run and, within the duplicate and join phases, which direction of a pair counts.
 */
#pragma once

#include "Vectane/VectaneGlobal.h"

namespace Vectane {

// What CRawLines::optimize does. Two points meet when their distance is
// strictly less than the position tolerance.
class VECTANE_EXPORT COptimizationParameters
{
public:
    // Seven bools stand side by side, so the compiler accepts them in any order; swapping two in a
    // call silently switches the wrong phase.
    COptimizationParameters(float positionTolerance, bool removeDuplicatedPaths, bool removeDuplicatedReversedPaths,
                            bool autojoinPaths, bool autojoinReversedPaths, bool removeDegeneratedLines,
                            bool closeSubpaths, bool minimizeJumpDistances)
        : m_positionTolerance(positionTolerance)
        , m_removeDuplicatedPaths(removeDuplicatedPaths)
        , m_removeDuplicatedReversedPaths(removeDuplicatedReversedPaths)
        , m_autojoinPaths(autojoinPaths)
        , m_autojoinReversedPaths(autojoinReversedPaths)
        , m_removeDegeneratedLines(removeDegeneratedLines)
        , m_closeSubpaths(closeSubpaths)
        , m_minimizeJumpDistances(minimizeJumpDistances)
    {
    }
    COptimizationParameters(const COptimizationParameters&) = default;
    COptimizationParameters& operator=(const COptimizationParameters&) = default;
    ~COptimizationParameters() = default;

    float positionTolerance() const { return m_positionTolerance; }
    bool removeDuplicatedPaths() const { return m_removeDuplicatedPaths; }
    bool removeDuplicatedReversedPaths() const { return m_removeDuplicatedReversedPaths; }
    bool autojoinPaths() const { return m_autojoinPaths; }
    bool autojoinReversedPaths() const { return m_autojoinReversedPaths; }
    bool removeDegeneratedLines() const { return m_removeDegeneratedLines; }
    bool closeSubpaths() const { return m_closeSubpaths; }
    bool minimizeJumpDistances() const { return m_minimizeJumpDistances; }

private:
    // Compared with strict less-than, so at 0 no two points meet, not even equal ones.
    float m_positionTolerance;
    bool m_removeDuplicatedPaths;
    bool m_removeDuplicatedReversedPaths;
    bool m_autojoinPaths;
    bool m_autojoinReversedPaths;
    bool m_removeDegeneratedLines;
    bool m_closeSubpaths;
    bool m_minimizeJumpDistances;
};

} // namespace Vectane
