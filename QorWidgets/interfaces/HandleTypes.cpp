#include "QorWidgets/interfaces/HandleTypes.h"

#include "TLV_Kovlink/api/Kovlink.h"

#include <QMetaType>

#include <mutex>

namespace QorWidgets {

void registerHandleTypes()
{
    static std::once_flag once;
    std::call_once(once, []() {
        qRegisterMetaType<HController>("HController");
        qRegisterMetaType<HNodeObject>("HNodeObject");
    });
}

} // namespace QorWidgets
