#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QDateTime>
#include <QString>

namespace QorWidgets {

// Fills a pattern with six places (day, month, year, hour, minute, second)
// from the given local time, each as two digits at least; the year counts
// from 2000 (2026 gives 26).
QORWIDGETS_EXPORT QString timeStampText(const QString& pattern, const QDateTime& time);

} // namespace QorWidgets
