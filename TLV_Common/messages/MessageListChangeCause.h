#pragma once

#include <QMetaType>

namespace TLV_Common {

// Why a view of the message list changed.
enum MESSAGELIST_CHANGE_CAUSE
{
    MESSAGELIST_CHANGE_CAUSE_ADDED = 0,        // a message added, or another list set
    MESSAGELIST_CHANGE_CAUSE_REMOVED = 1,      // a message removed
    MESSAGELIST_CHANGE_CAUSE_LIST_CHANGED = 2  // the whole list changed
};

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::MESSAGELIST_CHANGE_CAUSE)
