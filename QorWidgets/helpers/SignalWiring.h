#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

class QObject;

namespace QorWidgets {

// Connects a signal to a slot (SIGNAL()/SLOT() texts) when both exist, first
// removing the same connection, so that repeated wiring never doubles it and
// objects without the slot cause no warning.
QORWIDGETS_EXPORT void wire(QObject* sender, const char* signal, QObject* receiver, const char* slot);

} // namespace QorWidgets
