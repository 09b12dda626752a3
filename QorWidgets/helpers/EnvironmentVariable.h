#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QString>

// The value of the process environment variable of exactly this name; empty
// when there is none or its value is empty.
QORWIDGETS_EXPORT QString getEnvironmentVariable(const QString& name);
