#pragma once

#include <Eigen/Core>

#include <cstdint>
#include <set>
#include <vector>

namespace Vectane {

// A point (x, y, z); a 1x3 float row vector is 12 bytes and needs no special
// alignment, so it can live in plain vectors and structs.
using TPoint = Eigen::Matrix<float, 1, 3>;
// An affine transform M, applied as M * (x, y, z, 1). Fixed-size vectorisable:
// only ever passed by reference, never stored as a member.
using TTransform = Eigen::Matrix<float, 3, 4>;

// A raw-lines word stream in the processor's own byte order.
using TWords = std::vector<uint16_t>;
// Old opcode index -> new opcode index, filled by a write.
using TIndexMap = std::vector<uint32_t>;
using TIndexSet = std::set<uint32_t>;

// An opcode index that no command carries yet (a point made by editing).
constexpr uint32_t UNASSIGNED_OPCODE_INDEX = 0xFFFFFFFFu;
constexpr uint16_t NO_PEN = 65535;

inline TPoint transformed(const TTransform& m, const TPoint& p)
{
    return (m.leftCols<3>() * p.transpose() + m.col(3)).transpose();
}

} // namespace Vectane
