#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

namespace QorWidgets {

// Registers the Kovlink handle types HController and HNodeObject with Qt's
// meta-type system under their own names, so that queued signals carrying them
// copy the C interface's own type. Safe to call often and from any thread.
QORWIDGETS_EXPORT void registerHandleTypes();

} // namespace QorWidgets
