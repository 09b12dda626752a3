#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace TLV_Common {
class CApplicationOptions;
}
namespace Vectane {
class CRawLines;
class COptimizationResults;
} // namespace Vectane

// Static toolbox for raw-lines data: byte order and word conversions, raw-lines
// job nodes from and to files, optimisation and shuffle. GUI thread only.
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
    // A value as the node holds it (controller byte order) straight into host
    // words: the value itself, often shared, is neither copied nor changed.
    static void convertFromControllerBytesToUint16Vector(int byteOrder, const QByteArray& data,
                                                         std::vector<unsigned short>& words);
    static void convertFromUint16VectorToByteArray(std::vector<unsigned short>& words, QByteArray& data);
    // Whether the first word (host order) is one a raw-lines stream starts with.
    static bool isValidPylData(const QByteArray& data);

    // Reads a vector drawing into host-order words with the reader chosen by
    // the file's extension. True, with nothing changed, for an unknown one.
    // False, with the data as it was, when the reader fails or the file
    // yields no dot or line; the messages then say why.
    static bool importRawlinesFromVectorGraphicsFile(const QString& fileName, double flatness, QByteArray& data,
                                                     QStringList& messages, QString& formatName);

    // Fills the job node's "..data" subnode from a raw-lines file (as it is)
    // or from a drawing (after the import options dialog, optionally
    // optimised). True when the data was handed to the controller: the write
    // runs in the controller's task queue and never holds up the caller. A
    // failed write is reported through the message handler; `finished` hears
    // on the GUI thread whether the node took the data.
    static bool loadRawLinesFromFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                     const QString& fileName, TLV_Common::CApplicationOptions* pApplicationOptions,
                                     QObject* sender);
    static bool loadRawLinesFromFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                     const QString& fileName, TLV_Common::CApplicationOptions* pApplicationOptions,
                                     QObject* sender, std::function<void(bool written)> finished);
    // Writes the job node's data as a raw-lines, SVG or CSV file chosen by the
    // extension; any other extension writes nothing.
    static void saveRawLinesToFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                   const QString& fileName);

    // Asks for the parameters, optimises a copy under an abortable progress
    // dialog and replaces the caller's raw lines only when something changed.
    static bool performOptimization(Vectane::CRawLines* pRawLinesManager,
                                    TLV_Common::CApplicationOptions* pApplicationOptions, QObject* sender);
    static bool performShuffle(Vectane::CRawLines* pRawLinesManager, QObject* sender);
    static QString getDescriptionStringFromOptimizationResult(const Vectane::COptimizationResults& results);
    static QString getInformationStringFromOptimizationResult(const Vectane::COptimizationResults& results);

protected:
    static void showFindOptionFailedMessage(const QString& group, const QString& key, QObject* sender);

private:
    static void swapWords(int byteOrder, QByteArray& data);
};
