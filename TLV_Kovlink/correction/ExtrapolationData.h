#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

class CController;

// A delta at a grid point: its indices and the offset in x and y. A plain
// value: thousands are made per table, none needs a handle.
class CDelta {
public:
    CDelta(int32_t indexX = 0, int32_t indexY = 0, double dx = 0.0, double dy = 0.0)
        : indexX(indexX), indexY(indexY), dx(dx), dy(dy)
    {
    }
    int32_t indexX;
    int32_t indexY;
    double dx;
    double dy;
};

// One table entry of both channels.
struct CDistortionDelta {
    int32_t x = 0;
    int32_t y = 0;
};

// The controller's correction tables: 65 x 65 points, two channels of signed
// 24-bit values. The element of x index k and y index i is at i + 65 * k.
class CDistortion {
public:
    static constexpr int32_t SIZE = 65;
    static constexpr size_t TABLE_BYTES = size_t(SIZE) * SIZE * 3; // 12,675

    CDistortion() : deltas(size_t(SIZE) * SIZE) {}
    CDistortionDelta& at(int32_t indexX, int32_t indexY) { return deltas[size_t(indexY + SIZE * indexX)]; }
    const CDistortionDelta& at(int32_t indexX, int32_t indexY) const { return deltas[size_t(indexY + SIZE * indexX)]; }
    // The table bytes of one channel: y index 0 to 64, x running fastest, each
    // value three bytes, most significant first.
    std::vector<uint8_t> tableBytes(bool channelX) const;

    std::vector<CDistortionDelta> deltas;
};

// Measured deltas of a scan field (the extrapolation-data XML file, root
// element "EXTRAPOLATIONDATA") and the correction tables interpolated from them.
class CExtrapolationData : public CTELVORObject {
public:
    CExtrapolationData(float fieldScale = 0.0f, float lhScale = 0.0f) : m_fieldScale(fieldScale), m_lhScale(lhScale)
    {
    }
    // "dev.dist_xy.field_scale" and "dev.dist_xy.lh_scale".
    void setScales(float fieldScale, float lhScale)
    {
        m_fieldScale = fieldScale;
        m_lhScale = lhScale;
    }

    // True when the file was read. Refused as well: a dimension below 2, a grid
    // size of 0 or less, and point indices outside the dimension, for which the
    // interpolation has no meaning (dimension 1 would divide by zero).
    bool readFile(const std::string& path);
    // The tables of both channels; false (and nothing computed) when a scale is 0.
    bool computeTables(CDistortion& tables);
    // Computes the tables and writes the X values to `tableX` and the Y values
    // to `tableY`; false when a scale is 0 or a write failed.
    bool buildTables(CController& controller, const std::string& tableX, const std::string& tableY);

    // The corrected position of (x, y) for the span s.
    void lookup(double x, double y, double span, double& correctedX, double& correctedY) const;

    int32_t dimension() const { return m_dimension; }
    double gridSize() const { return m_gridSize; }
    std::vector<CDelta> measured() const;
    std::vector<CDelta> result() const;

private:
    void buildExtendedGrid();
    // The delta of the extended grid at (a, b), or none.
    const CDelta* extendedAt(int32_t indexX, int32_t indexY) const;

    int32_t m_dimension = 0;
    double m_gridSize = 0.0;
    float m_fieldScale;
    float m_lhScale;

    mutable std::recursive_mutex m_measuredMutex;
    std::vector<CDelta> m_measured;
    mutable std::recursive_mutex m_extendedMutex;
    // By (x index, y index); a cell without delta is absent.
    std::map<std::pair<int32_t, int32_t>, CDelta> m_extended;
    mutable std::recursive_mutex m_resultMutex;
    std::vector<CDelta> m_result;
};

// Writes one channel of the tables into the node of `path` and to the
// controller; the write's result (0, -7, -15).
int32_t writeCorrectionTable(CController& controller, const std::string& path, const CDistortion& tables,
                             bool channelX);

} // namespace TLV_Kovlink
