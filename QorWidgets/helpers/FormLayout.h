#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

class QWidget;

namespace QorWidgets {

// Deletes the host's layout together with the widgets of a form loaded into it.
QORWIDGETS_EXPORT void deleteFormLayout(QWidget* host);

} // namespace QorWidgets
