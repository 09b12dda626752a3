#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Value type codes of a node.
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

// "VAR:INT32", ..., "VAR:FILE" for the codes 1 to 11, "unknown" otherwise
// (job nodes compose their text themselves).
const char* varTypeText(int32_t type);

// The one process-wide lock of every value slot of every node.
std::recursive_mutex& nodeValueLock();

// One value slot of a node, read and written under the value lock. Numbers
// live in the slot (REAL32 widened exactly to double); texts and binary data
// own a heap copy, and a text slot without text is empty, not "".
struct CNodeValueSlot {
    int64_t integer = 0; // INT32, INT64 and BOOLEAN (0 or 1)
    double real = 0.0;   // REAL32 and REAL64
    std::unique_ptr<std::string> text;
    // BIN: the bytes rounded up to whole words; byte length = words x 2 - odd.
    // Never changed once stored, so slots share it: values reach megabytes.
    std::shared_ptr<const uint8_t[]> binary;
    int32_t binaryWords = 0;
    bool binaryOdd = false;

    void clear();
    size_t binaryByteLength() const
    {
        return binaryWords > 0 ? size_t(binaryWords) * 2 - (binaryOdd ? 1 : 0) : 0;
    }
    // Frees this slot and copies what `source` holds for a node of that type.
    void copyFrom(const CNodeValueSlot& source, int32_t type);
    // Equal for the setter's comparison: exact, a NaN always differs.
    bool sameNumber(const CNodeValueSlot& other, int32_t type) const;
};

// Number texts are written and read in the C locale, whatever the process's
// locale is: a node's text form is what the controller and files expect.
std::string formatInteger(int64_t value);
// As "%f" in the C locale.
std::string formatReal(double value);
// The whole text must be one number of the type (leading white space allowed).
bool parseInteger32(const std::string& text, int32_t& value);
bool parseInteger64(const std::string& text, int64_t& value);
bool parseReal32(const std::string& text, float& value);
bool parseReal64(const std::string& text, double& value);
// "0"/"1" first, then "true"/"false" in any case; characters after a
// successful read are ignored.
bool parseBoolean(const std::string& text, bool& value);

// True when `value` lies outside minimum..maximum; a range whose maximum is
// not above its minimum accepts every value. Integers are compared as floats,
// as the controller does, which is exact for the conversion itself and safe
// over the whole 64-bit range.
bool isOutsideFloatRange(float value, float minimum, float maximum);
bool isOutsideDoubleRange(double value, float minimum, float maximum);

} // namespace TLV_Kovlink
