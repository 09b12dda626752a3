#pragma once

// The widget library asks the host for its folders too.
#include "QorWidgets/interfaces/ApplicationEnvironmentReader.h"
