#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QString>

// The longest tail of whole '.'-separated parts that has at most maxLength
// characters, but never less than the last part; empty for an empty name.
QORWIDGETS_EXPORT QString shortenNodeName(const QString& name, int maxLength);

// Writes a BIN value (16-bit words in host order) only when it differs from
// the node's current one; true when it was written. Runs on worker threads.
QORWIDGETS_EXPORT bool setBinaryNodeValue(HController hc, HNodeObject hno, const QByteArray& value);
