#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

namespace QorWidgets {

// The node handle when it is still good, else the handle found again by the
// node's path; -1 when neither works.
HNodeObject recheckNodeHandle(HController hc, HNodeObject hno, const QString& path);

} // namespace QorWidgets
