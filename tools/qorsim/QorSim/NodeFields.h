#pragma once

#include <cstdint>

namespace QorSim {

// The bits of a node request's field mask: which of a node's fields an item
// carries, one tag per set bit in this order.
constexpr uint32_t FIELD_NAME = 0x1;
constexpr uint32_t FIELD_TYPE = 0x2;
constexpr uint32_t FIELD_FLAGS = 0x4;
constexpr uint32_t FIELD_VALUE = 0x8;
constexpr uint32_t FIELD_UNIT = 0x10;
constexpr uint32_t FIELD_MINIMUM = 0x80;
constexpr uint32_t FIELD_MAXIMUM = 0x100;
constexpr uint32_t FIELD_SELECT = 0x200;
constexpr uint32_t FIELD_NODE_ID = 0x2000;
constexpr uint32_t FIELD_INDEX = 0x8000;
constexpr uint32_t FIELD_ATTRIBUTES = 0x10000;
constexpr uint32_t FIELD_INTERNAL_ATTRIBUTES = 0x20000;

} // namespace QorSim
