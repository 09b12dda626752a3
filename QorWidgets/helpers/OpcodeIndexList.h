#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QList>
#include <QString>

// The text of a raw-lines selection node: opcode indices in decimal. The
// table writes them separated by ", ", the vector editor by ","; both read
// either form.
namespace OpcodeIndexList {

// The indices in the order given; empty, blank and malformed entries are
// skipped ("2,,5" gives 2 and 5).
QORWIDGETS_EXPORT QList<quint32> parse(const QString& text);
QORWIDGETS_EXPORT QString format(const QList<quint32>& indices, const QString& separator);

} // namespace OpcodeIndexList
