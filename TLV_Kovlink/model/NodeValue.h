#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Value type codes of a node; the type texts are "VAR:" and the name.
enum VAR_TYPE : int32_t {
    VAR_TYPE_UNKNOWN = 0,
    VAR_TYPE_INT32 = 1,
    VAR_TYPE_INT64 = 2,
    VAR_TYPE_REAL32 = 3,
    VAR_TYPE_REAL64 = 4,
    VAR_TYPE_BOOLEAN = 5,
    VAR_TYPE_STRING = 6,
    VAR_TYPE_SELECT = 7,
    VAR_TYPE_SET = 8,
    VAR_TYPE_BIN = 9,
    VAR_TYPE_TEXT = 10,
    VAR_TYPE_FILE = 11,
    VAR_TYPE_JOB = 12
};

inline bool isTextType(int32_t type)
{
    return type == VAR_TYPE_STRING || type == VAR_TYPE_SELECT || type == VAR_TYPE_TEXT;
}

// The one process-wide lock of every value slot of every node.
std::recursive_mutex& nodeValueLock();

// One value slot of a node. Numbers live in the slot; texts and binary data
// own a heap copy (a text slot without text is empty, not "").
struct CNodeValueSlot {
    int64_t integer = 0;  // INT32, INT64 and BOOLEAN (0 or 1)
    double real = 0.0;    // REAL32 and REAL64
    std::unique_ptr<std::string> text;
    // BIN: the bytes rounded up to whole words; byte length = words x 2 - odd.
    std::vector<uint8_t> binary;
    int32_t binaryWords = 0;
    bool binaryOdd = false;

    void clear();
    size_t binaryByteLength() const { return size_t(binaryWords) * 2 - (binaryOdd ? 1 : 0); }
};

} // namespace TLV_Kovlink
