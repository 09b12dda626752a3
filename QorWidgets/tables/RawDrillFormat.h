#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/tables/RawDrillPoint.h"

#include <QByteArray>
#include <QList>

// The drill points of a raw-lines word stream: 13 words each, the command
// word 0xD426 (path start) or 0xD427 (continued), then x, y, z, a, px, py as
// floats of two words, high word first. Other elements are skipped on reading.
class QORWIDGETS_EXPORT CRawDrillFormat
{
public:
    static constexpr quint16 startCommand = 0xD426;
    static constexpr quint16 continueCommand = 0xD427;
    static constexpr int pointWords = 13;

    // Reads a node value in controller byte order (big-endian words). Never
    // reads past the value: a broken element ends the walk and the points
    // read so far are returned. An odd last byte is a high byte.
    static QList<CRawDrillPoint> readPoints(const QByteArray& controllerValue);

    // The value for the rows, 16-bit words in host order.
    static QByteArray writeHostWords(const QList<CRawDrillPoint>& points);

    // The same value in controller byte order, as the node keeps it.
    static QByteArray writeControllerValue(const QList<CRawDrillPoint>& points);
};
