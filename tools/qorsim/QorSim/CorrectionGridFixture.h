#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace QorSim {

class CDataState;

// The shape of a correction grid: samples per row, rows, planes, values per
// sample and the nominal ranges in mm (x, y, z minima, then the maxima).
struct CCorrectionGridShape
{
    int32_t xCount = 0;
    int32_t yCount = 0;
    int32_t zCount = 1;
    int32_t valuesPerSample = 3;
    std::array<float, 6> ranges{};
};

// Value k of the sample at column x, row y, plane z, as the controller stores it.
using CorrectionGridValue = std::function<int32_t(int x, int y, int z, int k)>;

// How the grid answer goes wrong: a NAK, no data block, a block one value
// shorter than the counts need, or only two values per sample.
enum class ECorrectionGridFault
{
    None,
    Refused,
    WithoutData,
    ShortData,
    TwoValuesPerSample
};

// The data block of the grid: plane after plane, row after row, each value as
// its high word, then its low word.
std::vector<uint16_t> correctionGridWords(const CCorrectionGridShape& shape, const CorrectionGridValue& value);

// Makes "GetCorrectionGrid" answer the grid of that shape and those values,
// or fail as `fault` says.
void setCorrectionGrid(CDataState& data, const CCorrectionGridShape& shape, const CorrectionGridValue& value,
                       ECorrectionGridFault fault = ECorrectionGridFault::None);

} // namespace QorSim
