#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// Static toolbox for raw-lines data: byte order and word conversions.
// A QObject only to have a home for translated texts; never instantiated.
class QORWIDGETS_EXPORT CRawLinesHelper : public QObject
{
    Q_OBJECT

public:
    CRawLinesHelper();
    ~CRawLinesHelper() override;

    // 4321: the controller keeps big-endian 16-bit words.
    static int controllerByteOrder();
    // For 4321 swaps the two bytes of every whole word in place; any other
    // byte order leaves the data alone. Both names do the same.
    static void convertToControllerEndianess(int byteOrder, QByteArray& data);
    static void convertFromControllerEndianess(int byteOrder, QByteArray& data);
    // Copies in host order; an odd last byte becomes a word with high byte 0.
    static void convertFromByteArrayToUint16Vector(QByteArray& data, std::vector<unsigned short>& words);
    static void convertFromUint16VectorToByteArray(std::vector<unsigned short>& words, QByteArray& data);
    // Whether the first word (host order) is one a raw-lines stream starts with.
    static bool isValidPylData(const QByteArray& data);

    // Reads a vector drawing into host-order words with the reader chosen by
    // the file's extension. True, with nothing changed, for an unknown one.
    static bool importRawlinesFromVectorGraphicsFile(const QString& fileName, double flatness, QByteArray& data,
                                                     QStringList& messages, QString& formatName);

private:
    static void swapWords(int byteOrder, QByteArray& data);
};
