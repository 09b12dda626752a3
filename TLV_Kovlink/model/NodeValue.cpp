/*
 * Stores a node's value in a slot and converts numbers and booleans to and from text. The node's
 * type code is not kept in the slot, so callers pass it to copyFrom and sameNumber, which use it
 * to pick the members that count. The format and parse functions are independent of the slots and
 * ignore the process locale. The slot methods take no lock themselves: the caller holds
 * nodeValueLock around them.
 */
#include "TLV_Kovlink/model/NodeValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <locale>
#include <sstream>

namespace TLV_Kovlink {

const char* varTypeText(int32_t type)
{
    switch (type) {
    case VAR_TYPE_INT32: return "VAR:INT32";
    case VAR_TYPE_INT64: return "VAR:INT64";
    case VAR_TYPE_REAL32: return "VAR:REAL32";
    case VAR_TYPE_REAL64: return "VAR:REAL64";
    case VAR_TYPE_BOOLEAN: return "VAR:BOOLEAN";
    case VAR_TYPE_STRING: return "VAR:STRING";
    case VAR_TYPE_SELECT: return "VAR:SELECT";
    case VAR_TYPE_SET: return "VAR:SET";
    case VAR_TYPE_BIN: return "VAR:BIN";
    case VAR_TYPE_TEXT: return "VAR:TEXT";
    case VAR_TYPE_FILE: return "VAR:FILE";
    default: return "unknown";
    }
}

std::recursive_mutex& nodeValueLock()
{
    // Never destroyed: nodes of static objects may be freed at process exit.
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

void CNodeValueSlot::clear()
{
    integer = 0;
    real = 0.0;
    text.reset();
    binary.reset();
    binaryWords = 0;
    binaryOdd = false;
}

void CNodeValueSlot::copyFrom(const CNodeValueSlot& source, int32_t type)
{
    // Copying a slot onto itself must stop here, because clear() would free the value before it
    // could be read.
    if (&source == this)
        return;
    clear();
    if (isTextType(type)) {
        if (source.text)
            text = std::make_unique<std::string>(*source.text);
    } else if (type == VAR_TYPE_BIN) {
        // Only the pointer is copied, so both slots refer to the same bytes and a large value
        // costs no allocation.
        if (source.binary && source.binaryWords > 0)
            binary = source.binary;
        binaryWords = source.binaryWords;
        binaryOdd = source.binaryOdd;
    } else {
        integer = source.integer;
        real = source.real;
    }
}

bool CNodeValueSlot::sameNumber(const CNodeValueSlot& other, int32_t type) const
{
    switch (type) {
    case VAR_TYPE_REAL32:
    case VAR_TYPE_REAL64: return real == other.real; // false for NaN
    default: return integer == other.integer;
    }
}

std::string formatInteger(int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminating
    // zero, so the string is built from the end pointer.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string formatReal(double value)
{
    // Large enough for the fixed form of the largest double (309 digits).
    char buffer[400];
    // Six decimals are always written, so 0.5 becomes "0.500000".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

namespace {

template <class T>
bool parseWhole(const std::string& text, T& value)
{
    // Text that is empty, not a number or out of range for T makes the extraction fail, and the
    // caller's value then stays untouched.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed{};
    stream >> parsed;
    if (stream.fail())
        return false;
    // With "12 " the peek finds the space, eof stays unset and the text is refused; " 12" passes
    // because the extraction skips leading white space.
    stream.peek(); // sets eof when the whole text was consumed
    if (!stream.eof())
        return false;
    value = parsed;
    return true;
}

} // namespace

bool parseInteger32(const std::string& text, int32_t& value) { return parseWhole(text, value); }
bool parseInteger64(const std::string& text, int64_t& value) { return parseWhole(text, value); }
bool parseReal32(const std::string& text, float& value) { return parseWhole(text, value); }
bool parseReal64(const std::string& text, double& value) { return parseWhole(text, value); }

bool parseBoolean(const std::string& text, bool& value)
{
    {
        // Without boolalpha only the numbers 0 and 1 are read as a bool. "2" sets the fail state
        // and falls through to the word form, which refuses it too.
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        bool parsed = false;
        if (stream >> parsed) {
            value = parsed;
            return true;
        }
    }
    // boolalpha matches exactly "true" and "false", so "TRUE" has to be lowered first.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::istringstream stream(lower);
    stream.imbue(std::locale::classic());
    bool parsed = false;
    if (stream >> std::boolalpha >> parsed) {
        value = parsed;
        return true;
    }
    return false;
}

bool isOutsideFloatRange(float value, float minimum, float maximum)
{
    // Both bounds belong to the range: with 0..10 the value 10 is inside. A NaN compares false
    // with both bounds and so counts as inside.
    return maximum > minimum && (value < minimum || value > maximum);
}

bool isOutsideDoubleRange(double value, float minimum, float maximum)
{
    // The bounds are widened rather than the value narrowed, so the value keeps its full precision
    // in the comparison.
    return maximum > minimum && (value < double(minimum) || value > double(maximum));
}

} // namespace TLV_Kovlink
