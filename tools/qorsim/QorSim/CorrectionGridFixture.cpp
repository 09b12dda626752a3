/*
 * Turns a per-sample value function into the correction grid that the simulated controller serves,
 * intact or with a chosen defect. The words are built first, then cut if asked, then stored in
 * CDataState together with the answer mode. "GetCorrectionGrid" reads both on each request.
 */
#include "QorSim/CorrectionGridFixture.h"

#include "QorSim/DataCommands.h"

#include <utility>

namespace QorSim {

std::vector<uint16_t> correctionGridWords(const CCorrectionGridShape& shape, const CorrectionGridValue& value)
{
    std::vector<uint16_t> words;
    words.reserve(size_t(shape.xCount) * size_t(shape.yCount) * size_t(shape.zCount) *
                  size_t(shape.valuesPerSample) * 2u);
    for (int z = 0; z < shape.zCount; ++z)
        for (int y = 0; y < shape.yCount; ++y)
            for (int x = 0; x < shape.xCount; ++x)
                for (int k = 0; k < shape.valuesPerSample; ++k) {
                    // The unsigned cast keeps the bit pattern of negative values: -2 goes out as
                    // 0xFFFF, then 0xFFFE.
                    const uint32_t bits = uint32_t(value(x, y, z, k));
                    words.push_back(uint16_t(bits >> 16));
                    words.push_back(uint16_t(bits & 0xFFFFu));
                }
    return words;
}

void setCorrectionGrid(CDataState& data, const CCorrectionGridShape& shape, const CorrectionGridValue& value,
                       ECorrectionGridFault fault)
{
    CCorrectionGridShape served = shape;
    if (fault == ECorrectionGridFault::TwoValuesPerSample)
        served.valuesPerSample = 2;
    std::vector<uint16_t> words = correctionGridWords(served, value);
    // One value is two words, so a 3 x 3 x 1 grid with 3 values per sample shrinks from 54 words
    // to 52 while its counts stay.
    if (fault == ECorrectionGridFault::ShortData && words.size() >= 2)
        words.resize(words.size() - 2);
    data.setCorrectionGrid({served.xCount, served.yCount, served.zCount, served.valuesPerSample},
                           std::vector<float>(served.ranges.begin(), served.ranges.end()), std::move(words), false);
    switch (fault) {
    case ECorrectionGridFault::Refused:
        data.setCorrectionGridAnswer(CDataState::CorrectionGridAnswer::Refused);
        break;
    case ECorrectionGridFault::WithoutData:
        data.setCorrectionGridAnswer(CDataState::CorrectionGridAnswer::WithoutData);
        break;
    default:
        // Set explicitly so that a refusal from an earlier call does not linger.
        data.setCorrectionGridAnswer(CDataState::CorrectionGridAnswer::Grid);
        break;
    }
}

} // namespace QorSim
