#pragma once

namespace Vectane {

// The kind of the element at an opcode index.
enum EOpcodeType {
    OPCODE_UNSUPPORTED = 0,
    OPCODE_SUBPATH_START = 1,
    OPCODE_SUBPATH_POINT = 2,
    OPCODE_SUBPATH_END = 3,
    OPCODE_DOT = 4,
    OPCODE_NONE = 5
};

} // namespace Vectane
