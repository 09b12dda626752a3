#include "QorWidgets/tables/MyDoubleSpinBox.h"
