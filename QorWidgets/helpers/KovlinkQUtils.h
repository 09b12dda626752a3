#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Readers of node data through the Kovlink C interface, in Qt types.
class QORWIDGETS_EXPORT CKovlinkQUtils
{
public:
    // The node's full dotted name; empty for invalid handles or a failed call.
    static QString getNodeName(HController hc, HNodeObject hno);
    // The node's type text ("JOB:RawLines", "VAR:SET", ...); empty for invalid
    // handles or a failed call.
    static QString getNodeTypeString(HController hc, HNodeObject hno);
    // The node's BIN value in controller byte order; empty when it cannot be read.
    static QByteArray getBinaryVariableValue(HController hc, HNodeObject hno);
    // The BIN value through the length-then-copy pair, read again (a few times
    // at most) while another thread changes it in between; 0, or -15 when
    // there is no such BIN node or the value kept changing.
    static int copyBinaryValue(HController hc, HNodeObject hno, QByteArray& value);
    // The node's value as text; empty when it cannot be read.
    static QString getValueAsString(HController hc, HNodeObject hno);
    // The node's children in the library's order; empty for invalid handles,
    // no children or a failed read.
    static QList<HNodeObject> getSubnodeHandles(HController hc, HNodeObject hno);
    // The node's last name; empty for invalid handles or a failed call.
    static QString getNodeLastName(HController hc, HNodeObject hno);
    // The node's REAL32 value; 0.0 for invalid handles or a failed read.
    static float getValueAsFloat(HController hc, HNodeObject hno);
};
