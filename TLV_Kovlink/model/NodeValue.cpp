#include "TLV_Kovlink/model/NodeValue.h"

namespace TLV_Kovlink {

std::recursive_mutex& nodeValueLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

void CNodeValueSlot::clear()
{
    integer = 0;
    real = 0.0;
    text.reset();
    binary.clear();
    binaryWords = 0;
    binaryOdd = false;
}

} // namespace TLV_Kovlink
