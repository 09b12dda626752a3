/*
 * Moves raw-lines data between files, memory and the controller's nodes. A load reads a PYL file
 * or converts a vector graphics file, checks the first command, and queues a write to the node; an
 * optimised version may follow as a second write. A save reads the node and picks the format from
 * the file extension. Data in memory is in host order, while the node's value and PYL files are in
 * controller order, and swapWords leads from one to the other. Controller writes run in a task
 * queue, and their outcome comes back on the GUI thread.
 */
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/filetypes/FileTypes.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/vectorfiles/OptimizationParameterDialog.h"
#include "QorWidgets/vectorfiles/PylFromCsv.h"
#include "QorWidgets/vectorfiles/PylToCsv.h"
#include "QorWidgets/vectorfiles/VectorImportOptionsDialog.h"
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"
#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"
#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"
#include "QorWidgets/vectorfiles/svg/PylToSvg.h"
#include "Vectane/document/RawLines.h"
#include "Vectane/elements/Opcodes.h"
#include "Vectane/optimization/OptimizationParameters.h"
#include "Vectane/optimization/OptimizationResults.h"
#include "ui_OptimizationParameterDialog.h"
#include "ui_VectorImportOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTime>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The group names are part of the option identifiers, so a change here makes the lookups below
// miss the options stored under the old name.
const QString kImportGroup = QStringLiteral("VectorImportParameters");
const QString kOptimizationGroup = QStringLiteral("RawLinesOptimizationParameters");

// Joins group and key with the platform's separator: "VectorImportParameters/Flatness", or with a
// backslash on Windows. The options must be registered under the same form to be found.
QString optionIdentifier(const QString& group, const QString& key)
{
    return group + QDir::separator() + key;
}

// Takes what follows the last dot, so "Part.A.DXF" gives ".dxf". A name without a suffix gives a
// lone ".".
QString lowerCaseExtension(const QString& fileName)
{
    return QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
}

// Handles pending events for about a millisecond, user input included. Slots may therefore run,
// and windows may be destroyed, inside this call: a caller has to check its guarded pointers again
// afterwards.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The "..data" subnode of a raw-lines job node; -1 for any other node.
HNodeObject rawLinesDataNode(HController hc, HNodeObject jobNode)
{
    if (CKovlinkQUtils::getNodeTypeString(hc, jobNode) != QLatin1String("JOB:RawLines"))
        return -1;
    const QString name = CKovlinkQUtils::getNodeName(hc, jobNode);
    if (name.isEmpty())
        return -1;
    // For a job node named "Job1" this looks up "Job1..data". The empty name is turned away first,
    // as it would ask for a bare "..data".
    return GetNodeFromCache(hc, (name + QLatin1String("..data")).toUtf8().constData());
}

// What the writes of one import share: once one failed, the later ones
// write nothing, and the caller hears the outcome after the last.
struct CDataNodeWrites
{
    // Set and read by the tasks in the controller's queue. It is held by a shared pointer because
    // those tasks can outlast the load that started them.
    std::atomic<bool> failed{false};
};

// The call is queued even when made on the GUI thread itself, so the work runs in a later pass of
// the event loop and never inside the caller. Without an application object the work is dropped.
void onGuiThread(std::function<void()> work)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

// Hands host-order data to the data node unless it holds it already. The
// write runs in the controller's task queue, after the import's earlier
// writes: the GUI never waits for the controller. A failure is reported on
// the GUI thread; `finished`, when given, hears the import's outcome there.
void writeDataNode(HController hc, HNodeObject dataNode, const QByteArray& hostOrderData, QObject* sender,
                   const std::shared_ptr<CDataNodeWrites>& writes, std::function<void(bool)> finished)
{
    // The task may run after the sender was destroyed. The guarded pointer then reads null, where
    // a plain one would dangle.
    const QPointer<QObject> reportAs(sender);
    const bool senderGiven = sender != nullptr;
    CControllerTaskQueue::post(hc, [hc, dataNode, hostOrderData, reportAs, senderGiven, writes, finished]() {
        bool written = !writes->failed.load();
        if (written) {
            // The node's value comes in controller order and is swapped before the comparison;
            // unswapped, equal data would look different and be written again.
            QByteArray current = CKovlinkQUtils::getBinaryVariableValue(hc, dataNode);
            CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), current);
            written = current == hostOrderData || setBinaryNodeValue(hc, dataNode, hostOrderData);
            if (!written) {
                // Set before the report is posted, so that a later write of the same import, which
                // tests the flag first, leaves the node as it is.
                writes->failed.store(true);
                const QString name = CKovlinkQUtils::getNodeName(hc, dataNode);
                onGuiThread([reportAs, senderGiven, name]() {
                    // A sender gone meanwhile is not named.
                    QObject* sender = senderGiven ? reportAs.data() : nullptr;
                    CWidgetsMessageHandler::instance()->appendMessage(
                        QWL_OperationFailed, sender, QStringLiteral("CRawLinesHelper::loadRawLinesFromFile"),
                        QStringLiteral("OPERATION"), QStringLiteral("writeBinaryNodeValue"), QStringLiteral("CAUSE"),
                        CRawLinesHelper::tr("The controller did not accept the new data of node %1.").arg(name),
                        QStringLiteral("REMEDY"), QString());
                });
            }
        }
        // Runs also when this write was skipped because an earlier one failed, so the caller hears
        // of that failure too. The report above was posted first and is therefore shown before the
        // outcome arrives.
        if (finished) {
            const bool outcome = !writes->failed.load();
            onGuiThread([finished, outcome]() { finished(outcome); });
        }
    });
}

// Whether host-order raw-lines words hold a dot or a line; a move or a pen
// selection alone draws nothing. Commands are walked by their length.
// An HPGL file with no drawing that ignored no drawing instruction is empty
// or only moves the pen (and sets it up): it holds no drawing, rather than
// unsupported content.
bool holdsNoDrawing(const CPylFromPlt& reader) { return !reader.ignoredDrawingInstructions(); }
// Fallback for the other readers. For a CPylFromPlt both functions match equally well, and the
// language then prefers the one that is no template.
template <typename Reader>
bool holdsNoDrawing(const Reader&)
{
    return false;
}

// Steps from command to command and never looks at the operands, so a coordinate whose bits equal
// a line command isn't taken for one. With 0x7426 at word 0 the next command is expected at word
// 7. An odd last byte is left out of the count.
bool drawsSomething(const QByteArray& data)
{
    using namespace Vectane::Opcode;
    const qint64 count = data.size() / 2;
    const auto word = [&data](qint64 i) {
        // Copied byte by byte, as a byte array gives no promise of the alignment that a 16-bit
        // read needs.
        uint16_t value = 0;
        std::memcpy(&value, data.constData() + 2 * i, 2);
        return value;
    };
    for (qint64 i = 0; i < count;) {
        const uint16_t command = word(i);
        if (command == LINE_TO_2D || command == LINE_TO_3D || command == DOT_2D || command == DOT_3D)
            return true;
        // The top four bits are the length in words: 0x7426 gives 7. Zero marks the long form,
        // where the next two words hold the length, high word first: 0x0F81, 0, 5 is a command of
        // five words.
        qint64 length = command >> 12;
        if (length == 0) {
            // The 32-bit length form counts the command and its two length words.
            if (i + 2 >= count)
                return false;
            length = (qint64(word(i + 1)) << 16) | word(i + 2);
            // A long command can't be shorter than its own three words. A length of 0 would also
            // keep the loop on the same word forever.
            if (length < 3)
                return false;
        }
        i += length;
    }
    return false;
}

// saveRawLinesToFile returns nothing, so a failed write is made known by this message alone. It
// has no sender to name either.
void reportSaveFailure(const QString& fileName, const QString& details)
{
    CWidgetsMessageHandler::instance()->appendMessage(QWL_FileOpenFailed, nullptr,
                                                      QStringLiteral("CRawLinesHelper::saveRawLinesToFile()"),
                                                      QStringLiteral("FILE"), fileName,
                                                      QStringLiteral("ERRORDETAILS"), details);
}

} // namespace

CRawLinesHelper::CRawLinesHelper() = default;
CRawLinesHelper::~CRawLinesHelper() = default;

// This value makes swapWords act; the importers are built with 1234 instead, which leaves their
// words in host order.
int CRawLinesHelper::controllerByteOrder()
{
    return 4321;
}

// Exchanges the two bytes of each word in place: the bytes 74 26 become 26 74, which a
// little-endian host reads as 0x7426. Doing it twice restores the data, so one routine serves both
// directions. Any other byte order leaves the data untouched.
void CRawLinesHelper::swapWords(int byteOrder, QByteArray& data)
{
    if (byteOrder != 4321)
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    char* bytes = data.data(); // detaches from shared copies
    // Whole words only: an odd last byte has no partner to swap with.
    for (int i = 0; i + 1 < data.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

// The same swap as convertFromControllerEndianess. The two names tell the reader which order the
// data is in afterwards; calling either one twice on the same data undoes it.
void CRawLinesHelper::convertToControllerEndianess(int byteOrder, QByteArray& data)
{
    swapWords(byteOrder, data);
}

void CRawLinesHelper::convertFromControllerEndianess(int byteOrder, QByteArray& data)
{
    swapWords(byteOrder, data);
}

// Copies the bytes as they lie, without a swap, so the data must be in host order already. The
// word count is rounded up: five bytes give three words, and the unused byte of the last one keeps
// the zero from the assignment.
void CRawLinesHelper::convertFromByteArrayToUint16Vector(QByteArray& data, std::vector<unsigned short>& words)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    words.assign(size_t((data.size() + 1) / 2), 0);
    if (!data.isEmpty())
        std::memcpy(words.data(), data.constData(), size_t(data.size()));
}

// Gives the words that convertFromControllerEndianess followed by
// convertFromByteArrayToUint16Vector would give, but swaps in the target vector. The caller's
// bytes stay as they are and need no second copy.
void CRawLinesHelper::convertFromControllerBytesToUint16Vector(int byteOrder, const QByteArray& data,
                                                               std::vector<unsigned short>& words)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    words.assign(size_t((data.size() + 1) / 2), 0);
    if (data.isEmpty())
        return;
    std::memcpy(words.data(), data.constData(), size_t(data.size()));
    if (byteOrder != 4321)
        return;
    // Whole words only, as swapWords: an odd last byte keeps its place.
    const size_t whole = size_t(data.size() / 2);
    // The shift works on a wider int and the cast drops what runs over: 0x2674 becomes 0x267400 |
    // 0x26, of which 0x7426 remains. With five bytes two words are swapped and the third is left
    // alone.
    for (size_t i = 0; i < whole; ++i)
        words[i] = static_cast<unsigned short>((words[i] << 8) | (words[i] >> 8));
}

// Replaces what the array held and keeps the words in host order. The size has to fit an int, the
// size type of the byte array.
void CRawLinesHelper::convertFromUint16VectorToByteArray(std::vector<unsigned short>& words, QByteArray& data)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    data.resize(int(words.size() * 2));
    if (!words.empty())
        std::memcpy(data.data(), words.data(), words.size() * 2);
}

// Judges by the first word alone and says nothing about the rest of the data. The word is compared
// in host order, so controller data must be swapped before: unswapped, a leading 0x7426 would read
// as 0x2674 and be refused.
bool CRawLinesHelper::isValidPylData(const QByteArray& data)
{
    if (data.size() < 2)
        return false;
    unsigned short first = 0;
    std::memcpy(&first, data.constData(), 2);
    switch (first) {
    case 0x0F81:
    case 0x240A:
    case 0x5416:
    case 0x541A:
    case 0x7426:
    case 0x742A:
    case 0xD426:
        return true;
    default:
        return false;
    }
}

// Picks the reader by extension and hands its result back in host order. On failure the data is
// what it was before the call, while messages and formatName are set by the reader's run all the
// same, so that the caller can tell what went wrong.
bool CRawLinesHelper::importRawlinesFromVectorGraphicsFile(const QString& fileName, double flatness,
                                                           QByteArray& data, QStringList& messages,
                                                           QString& formatName)
{
    using namespace TLV_Common;
    CActivityGuard busy(CBackgroundActivity::instance());
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    CFileTypeManager fileTypes(nullptr);
    // One body for the readers, whose entry points differ in name: the member pointer selects
    // convert or convertFile. The flatness call is compiled for each reader type passed in, even
    // where the flag is false, so each must offer setFlatness.
    auto read = [&](auto& reader, bool setFlatness, auto convert, const char* name) {
        if (setFlatness)
            reader.setFlatness(float(flatness));
        // Costs no copy of the bytes until the reader changes the data, as Qt shares them between
        // both arrays.
        const QByteArray before = data;
        bool result = (reader.*convert)(fileName, data);
        formatName = QString::fromLatin1(name);
        // Taken before the drawing check, which adds its own line; the other way round this
        // assignment would wipe that line out.
        messages = reader.getMessages();
        // A file of nothing but what the reader does not support (text,
        // hatches, dimensions...) has been listed by the reader; converting it
        // to no drawing at all is no success, and the caller keeps its data.
        if (result && !drawsSomething(data)) {
            // Both cases fail, but the user reads a different reason: an HPGL file that merely
            // moves the pen is empty, whereas other content was there and couldn't be used.
            if (holdsNoDrawing(reader))
                messages << tr("   The file holds no drawing: it draws no line or dot with the pen down.");
            else
                messages << tr("   None of the file's content is supported: the import yields no geometry.");
            result = false;
        }
        if (!result)
            data = before;
        return result;
    };
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupSvg)) {
        CPylFromSvg reader(1234, nullptr);
        return read(reader, true, &CPylFromSvg::convertFile, "SVG");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupCsv)) {
        CPylFromCsv reader(1234, nullptr);
        return read(reader, false, &CPylFromCsv::convert, "CSV");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupDxf)) {
        CPylFromDxf reader(1234, nullptr);
        return read(reader, true, &CPylFromDxf::convertFile, "DXF");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupHpgl)) {
        CPylFromPlt reader(1234, nullptr);
        return read(reader, true, &CPylFromPlt::convertFile, "HPGL");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupIges)) {
        CPylFromIgs reader(1234, nullptr);
        return read(reader, true, &CPylFromIgs::convertFile, "IGES");
    }
    // An extension of none of these groups counts as no failure and leaves the three outputs
    // alone. In loadRawLinesFromFile the data is then still empty, and the check by isValidPylData
    // ends the load.
    return true;
}

bool CRawLinesHelper::loadRawLinesFromFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                           const QString& fileName,
                                           TLV_Common::CApplicationOptions* pApplicationOptions, QObject* sender)
{
    // The empty function means that no one is told the outcome; a failed write still shows its
    // message.
    return loadRawLinesFromFile(controllerHandle, rawLinesNodeHandle, fileName, pApplicationOptions, sender, {});
}

// True means that the write is queued, not that the controller took the data. That outcome goes to
// `finished`, later and on the GUI thread. When this returns false nothing was queued and
// `finished` isn't called, so a caller must handle both ways.
bool CRawLinesHelper::loadRawLinesFromFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                           const QString& fileName,
                                           TLV_Common::CApplicationOptions* pApplicationOptions, QObject* sender,
                                           std::function<void(bool written)> finished)
{
    using namespace TLV_Common;
    CWidgetsMessageHandler* messages = CWidgetsMessageHandler::instance();
    const QString place = QStringLiteral("CRawLinesHelper::loadRawLinesFromFile()");
    const QString param = QStringLiteral("PARAM");
    if (controllerHandle == -1) {
        messages->appendMessage(QWL_ParameterValidationFailed, sender, place, param, QStringLiteral("controllerHandle"));
        return false;
    }
    if (rawLinesNodeHandle == -1) {
        messages->appendMessage(QWL_ParameterValidationFailed, sender, place, param,
                                QStringLiteral("rawLinesNodeHandle"));
        return false;
    }
    if (!pApplicationOptions) {
        messages->appendMessage(QWL_ParameterValidationFailed, sender, place, param,
                                QStringLiteral("pApplicationOptions"));
        return false;
    }
    // A node that is no raw-lines job, or has no data subnode, ends the load here without a
    // message.
    const HNodeObject dataNode = rawLinesDataNode(controllerHandle, rawLinesNodeHandle);
    if (dataNode == -1)
        return false;
    if (!QFile::exists(fileName)) {
        messages->appendMessage(QWL_FileNotFound, sender, place, QStringLiteral("FILE"), fileName);
        return false;
    }
    // Both options are looked up before the dialog opens, so a missing one stops the load before
    // the user has entered anything.
    CFloatOption* flatnessOption =
        pApplicationOptions->findFloatOption(optionIdentifier(kImportGroup, QStringLiteral("Flatness")));
    if (!flatnessOption) {
        showFindOptionFailedMessage(kImportGroup, QStringLiteral("Flatness"), sender);
        return false;
    }
    CBooleanOption* optimizeOption =
        pApplicationOptions->findBooleanOption(optionIdentifier(kImportGroup, QStringLiteral("RunOptimize")));
    if (!optimizeOption) {
        showFindOptionFailedMessage(kImportGroup, QStringLiteral("RunOptimize"), sender);
        return false;
    }

    const QString extension = lowerCaseExtension(fileName);
    CFileTypeManager fileTypes(nullptr);
    const bool isPylFile = fileTypes.hasFileExtensionOfGroup(extension, FileGroupPyl);
    bool runOptimize = false;
    // A PYL file holds raw lines already: it needs no flatness, skips the dialog and is written
    // without an optimisation.
    if (!isPylFile) {
        // exec() runs an event loop of its own, in which the parent window can be destroyed and
        // take the dialog with it. The guarded pointer shows that, and is tested before the form
        // is touched again.
        QPointer<CVectorImportOptionsDialog> dialog = new CVectorImportOptionsDialog(QApplication::activeWindow());
        dialog->form()->dspb_vectorImportFlatness->setValue(flatnessOption->getValue());
        dialog->form()->chb_optimizeAfterImport->setChecked(optimizeOption->getValue());
        const int answer = dialog->exec();
        if (!dialog)
            return false;
        // Read while the dialog still exists, since the form goes with it.
        const double flatness = dialog->form()->dspb_vectorImportFlatness->value();
        const bool optimize = dialog->form()->chb_optimizeAfterImport->isChecked();
        // Gone at once: a dialog left for later would still be the active
        // window that the optimisation dialog takes as its parent.
        delete dialog.data();
        if (answer != QDialog::Accepted)
            return false;
        // Reached after Accept only, so a cancelled dialog changes neither option. The import
        // below reads both values back from the options.
        flatnessOption->setValue(flatness);
        optimizeOption->setValue(optimize);
        if (pApplicationOptions->isDirty())
            pApplicationOptions->writeSettings();
        runOptimize = optimizeOption->getValue();
    }

    QByteArray data;
    if (isPylFile) {
        CActivityGuard busy(CBackgroundActivity::instance());
        letEventsRun();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            messages->appendMessage(QWL_FileOpenFailed, sender, place, QStringLiteral("FILE"), fileName,
                                    QStringLiteral("ERRORDETAILS"),
                                    QStringLiteral("Open binary file for read operation failed."));
            return false;
        }
        data = file.readAll();
        file.close();
        // The file holds the bytes as saveRawLinesToFile took them from the node, in controller
        // order. The check and the comparison in writeDataNode both expect host order.
        convertFromControllerEndianess(controllerByteOrder(), data);
    } else {
        QStringList report;
        QString formatName;
        const bool imported =
            importRawlinesFromVectorGraphicsFile(fileName, flatnessOption->getValue(), data, report, formatName);
        // A successful import speaks up only if the reader had something to say; a failed one is
        // reported even with an empty list.
        if (!report.isEmpty() || !imported) {
            const QString information = imported
                                            ? tr("The %1 import succeeded with the following results:").arg(formatName)
                                            : tr("The %1 import failed.").arg(formatName);
            messages->appendMessage(QWL_Information, sender,
                                    QStringLiteral("CRawLinesHelper::importRawlinesFromVectorGraphicsFile"),
                                    QStringLiteral("INFORMATION"), information, QStringLiteral("DESCRIPTION"),
                                    report.join(QLatin1Char('\n')), QStringLiteral("REMEDY"), QString());
        }
        // The reader's report is the reason; the node keeps its data.
        if (!imported)
            return false;
    }

    // Both ways of reading meet here, and nothing has been sent to the controller yet: data
    // refused at this point leaves the node as it was.
    if (!isValidPylData(data)) {
        messages->appendMessage(QWL_OperationAborted, sender, QStringLiteral("CRawLinesHelper::loadRawLinesFromFile"),
                                QStringLiteral("OPERATION"), QStringLiteral("loadRawLinesFromFile"),
                                QStringLiteral("CAUSE"), tr("The file %1 seems to be no valid PYL file.").arg(fileName),
                                QStringLiteral("REMEDY"), QString());
        return false;
    }
    // One object for this import, shared by its tasks, so that a failed first write also stops the
    // optimised data.
    const auto writes = std::make_shared<CDataNodeWrites>();
    if (!runOptimize) {
        writeDataNode(controllerHandle, dataNode, data, sender, writes, std::move(finished));
        return true;
    }
    // Queued before the optimisation dialog opens, so the imported data is on its way whatever the
    // user decides there. No callback is passed, as a second write may still follow and `finished`
    // must hear one outcome, not two.
    writeDataNode(controllerHandle, dataNode, data, sender, writes, {});

    {
        std::vector<unsigned short> words;
        convertFromByteArrayToUint16Vector(data, words);
        Vectane::CRawLines rawLines;
        rawLines.setBinaryRawLinesData(words);
        // A cancelled or aborted optimisation keeps the imported data.
        if (performOptimization(&rawLines, pApplicationOptions, sender)) {
            // The vector still holds the imported words; emptied, it takes the optimised ones
            // alone.
            words.clear();
            rawLines.serialize(words);
            QByteArray optimized;
            convertFromUint16VectorToByteArray(words, optimized);
            writeDataNode(controllerHandle, dataNode, optimized, sender, writes, std::move(finished));
            return true;
        }
    }
    // Nothing more to write: the outcome is the imported data's.
    if (finished)
        CControllerTaskQueue::post(controllerHandle, [writes, finished]() {
            // This task stands in the queue behind the import's write, so the flag is final when
            // it is read. Reading it in the function itself could come too early.
            const bool outcome = !writes->failed.load();
            onGuiThread([finished, outcome]() { finished(outcome); });
        });
    return true;
}

// Reads the node once and writes in the format that the extension asks for. The bytes are still in
// controller order: a PYL file gets them unchanged, while the SVG and CSV writers are given the
// byte order to work with. An extension of another group writes nothing.
void CRawLinesHelper::saveRawLinesToFile(HController controllerHandle, HNodeObject rawLinesNodeHandle,
                                         const QString& fileName)
{
    using namespace TLV_Common;
    CWidgetsMessageHandler* messages = CWidgetsMessageHandler::instance();
    const QString place = QStringLiteral("CRawLinesHelper::saveRawLinesToFile()");
    if (controllerHandle == -1) {
        messages->appendMessage(QWL_ParameterValidationFailed, nullptr, place, QStringLiteral("PARAM"),
                                QStringLiteral("controllerHandle"));
        return;
    }
    if (rawLinesNodeHandle == -1) {
        messages->appendMessage(QWL_ParameterValidationFailed, nullptr, place, QStringLiteral("PARAM"),
                                QStringLiteral("rawLinesNodeHandle"));
        return;
    }
    const HNodeObject dataNode = rawLinesDataNode(controllerHandle, rawLinesNodeHandle);
    if (dataNode == -1)
        return;

    CActivityGuard busy(CBackgroundActivity::instance());
    const QByteArray data = CKovlinkQUtils::getBinaryVariableValue(controllerHandle, dataNode);
    const QString extension = lowerCaseExtension(fileName);
    CFileTypeManager fileTypes(nullptr);
    const QString textWriteFailed = QStringLiteral("Open text file for write operation failed.");
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupPyl)) {
        // QSaveFile writes to a temporary file and puts it in place on commit, so an older file of
        // that name survives a failed write.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            reportSaveFailure(fileName, QStringLiteral("Open binary file for write operation failed."));
            return;
        }
        // A short write skips the commit, and the temporary file is then discarded when the object
        // goes.
        if (file.write(data) != data.size() || !file.commit())
            reportSaveFailure(fileName, QStringLiteral("Open binary file for write operation failed."));
    } else if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupSvg)) {
        CPylToSvg writer(controllerByteOrder(), nullptr);
        writer.setStrokeWidth(10.0f);
        if (!writer.writeFile(data, fileName))
            reportSaveFailure(fileName, textWriteFailed);
    } else if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupCsv)) {
        CPylToCsv writer(controllerByteOrder(), nullptr);
        if (!writer.convert(data, fileName))
            reportSaveFailure(fileName, textWriteFailed);
    }
}

void CRawLinesHelper::showFindOptionFailedMessage(const QString& group, const QString& key, QObject* sender)
{
    CWidgetsMessageHandler::instance()->appendMessage(
        QWL_OperationFailed, sender, QStringLiteral("CRawLinesHelper::performOptimization"),
        QStringLiteral("OPERATION"), QStringLiteral("applicationOptions->findOption"), QStringLiteral("CAUSE"),
        tr("The group %1 does not contain any option %2.").arg(group, key), QStringLiteral("REMEDY"), QString());
}

// Optimises a copy and assigns it back only when the run wasn't aborted and reports a change. A
// false result covers a cancelled dialog, an abort, a missing option, an exception and data with
// nothing to improve; loadRawLinesFromFile keeps the imported data in each of these cases.
bool CRawLinesHelper::performOptimization(Vectane::CRawLines* pRawLinesManager,
                                          TLV_Common::CApplicationOptions* pApplicationOptions, QObject* sender)
{
    using namespace TLV_Common;
    CWidgetsMessageHandler* messages = CWidgetsMessageHandler::instance();
    const QString place = QStringLiteral("CRawLinesHelper::performOptimization");
    if (!pRawLinesManager) {
        messages->appendMessage(QWL_ParameterValidationFailed, sender, place, QStringLiteral("PARAM"),
                                QStringLiteral("pRawLinesManager"));
        return false;
    }
    if (!pApplicationOptions) {
        messages->appendMessage(QWL_ParameterValidationFailed, sender, place, QStringLiteral("PARAM"),
                                QStringLiteral("pApplicationOptions"));
        return false;
    }
    QPointer<COptimizationParameterDialog> dialog;
    QPointer<QProgressDialog> progress;
    // Declared outside the try block, like the two pointers, so that the catch block can reach
    // them. Disconnecting a connection that was never made does nothing.
    QMetaObject::Connection abort;
    // Both go at once, not later: the next dialog takes the active window as
    // its parent, and a parent deleted later takes its children with it.
    auto cleanUp = [&]() {
        // The guarded pointers turn null once their dialog is deleted, and deleting null does
        // nothing. Cleaning up a second time, or before a dialog exists, therefore does no harm.
        delete dialog.data();
        delete progress.data();
    };
    try {
        const QString toleranceKey = QStringLiteral("PositionTolerance");
        CFloatOption* tolerance = pApplicationOptions->findFloatOption(optionIdentifier(kOptimizationGroup, toleranceKey));
        if (!tolerance) {
            showFindOptionFailedMessage(kOptimizationGroup, toleranceKey, sender);
            return false;
        }
        // The index ties four lists together: these keys, the options, the check boxes and the
        // arguments of COptimizationParameters. Index 2, for example, is AutojoinPaths, the box
        // chb_autojoinSubpaths and the third switch passed. An entry moved in one list has to move
        // in the others.
        const char* switchKeys[] = {"RemoveDuplicatedPaths", "RemoveDuplicatedReversedPaths", "AutojoinPaths",
                                    "AutojoinReversedPaths", "RemoveDegeneratedLines", "CloseSubpaths",
                                    "MinimizeJumpDistances"};
        CBooleanOption* switches[7] = {};
        for (int i = 0; i < 7; ++i) {
            const QString key = QString::fromLatin1(switchKeys[i]);
            // All seven are found before the dialog is built, so the loops below can use the
            // pointers without a test.
            switches[i] = pApplicationOptions->findBooleanOption(optionIdentifier(kOptimizationGroup, key));
            if (!switches[i]) {
                showFindOptionFailedMessage(kOptimizationGroup, key, sender);
                return false;
            }
        }

        dialog = new COptimizationParameterDialog(QApplication::activeWindow());
        Ui::FOptimizationParameterDialog* form = dialog->form();
        QCheckBox* boxes[7] = {form->chb_removeDuplicatedSubpaths, form->chb_removeReversedDuplicatedSubpaths,
                               form->chb_autojoinSubpaths,         form->chb_autojoinReversedSubpaths,
                               form->chb_removeDegeneratedLines,   form->chb_closeSubpaths,
                               form->chb_minimzeJumpDistances};
        form->dsb_positionTolerance->setValue(tolerance->getValue());
        for (int i = 0; i < 7; ++i)
            boxes[i]->setChecked(switches[i]->getValue());
        const int answer = dialog->exec();
        // The dialog was destroyed while exec() ran, and the progress dialog doesn't exist yet, so
        // nothing is left to clean up.
        if (!dialog)
            return false;
        if (answer != QDialog::Accepted) {
            cleanUp();
            return false;
        }

        CActivityGuard busy(CBackgroundActivity::instance());
        tolerance->setValue(form->dsb_positionTolerance->value());
        // The boxes belong to the dialog and are read before it is deleted. Storing them here,
        // after Accept, keeps a cancelled dialog from changing the options.
        for (int i = 0; i < 7; ++i)
            switches[i]->setValue(boxes[i]->isChecked());
        delete dialog.data();
        if (pApplicationOptions->isDirty())
            pApplicationOptions->writeSettings();
        const Vectane::COptimizationParameters parameters(
            float(tolerance->getValue()), switches[0]->getValue(), switches[1]->getValue(), switches[2]->getValue(),
            switches[3]->getValue(), switches[4]->getValue(), switches[5]->getValue(), switches[6]->getValue());

        Vectane::COptimizationResults results;
        // The caller's lines stay untouched during the run, so an abort halfway leaves no
        // half-optimised data behind.
        Vectane::CRawLines working(*pRawLinesManager);
        progress = new QProgressDialog(QApplication::activeWindow());
        progress->setLabelText(tr("Removing duplicated subpaths"));
        progress->setCancelButtonText(tr("Abort"));
        // Counts in tenths of a percent, which lets the bar move in finer steps than whole
        // percents.
        progress->setRange(0, 1000);
        progress->setValue(0);
        progress->setMinimumWidth(300);
        // The slot holds a reference to the local copy, so the connection must be cut before that
        // copy goes. It merely marks the copy as aborted; the result is judged after optimize has
        // returned.
        abort = QObject::connect(
            progress.data(), &QProgressDialog::canceled, progress.data(),
            [&working]() { working.setOptimizationAborted(); });
        progress->show();

        // Matches the label set above, so the first report of phase 1 doesn't set the same text
        // again.
        int shownPhase = 1;
        const bool optimized = working.optimize(parameters, results, [&](int phase, float percent) {
            // The events handled at the end of an earlier report may have destroyed the progress
            // dialog. The optimisation then goes on without a display.
            if (!progress)
                return;
            if (phase != shownPhase) {
                shownPhase = phase;
                switch (phase) {
                case 2: progress->setLabelText(tr("Autojoining subpaths")); break;
                case 3: progress->setLabelText(tr("Closing subpaths")); break;
                case 4: progress->setLabelText(tr("Minimizing jump distances")); break;
                default: progress->setLabelText(tr("Removing duplicated subpaths")); break;
                }
            }
            // 37.5 percent gives 375 of 1000; further decimals are cut off.
            progress->setValue(int(percent * 10.0f));
            // The optimisation runs in this thread, so a click on Abort gets through only while
            // events are handled here.
            letEventsRun();
        });
        // The working copy goes before the dialog whose signal reaches it.
        QObject::disconnect(abort);
        cleanUp();
        // Tested before the result, so that an abort drops the copy even if optimize reports a
        // change.
        if (working.isOptimizationAborted())
            return false;
        if (optimized) {
            *pRawLinesManager = working;
            messages->appendMessage(QWL_Information, sender, place, QStringLiteral("INFORMATION"),
                                    getInformationStringFromOptimizationResult(results),
                                    QStringLiteral("DESCRIPTION"),
                                    getDescriptionStringFromOptimizationResult(results), QStringLiteral("REMEDY"),
                                    QString());
            return true;
        }
        messages->appendMessage(
            QWL_Information, sender, place, QStringLiteral("INFORMATION"),
            tr("Rawlines optimization completed, but nothing has been optimized."), QStringLiteral("DESCRIPTION"),
            tr("It seems to be, that the data is optimal already."), QStringLiteral("REMEDY"),
            QStringLiteral("If this isn't the case, check your optimization settings and try again."));
        return false;
    } catch (...) {
        // The copy is already gone when control arrives here. The connection that refers to it is
        // cut first, before the progress dialog is deleted. Since the exception ends here, the
        // caller just sees false.
        QObject::disconnect(abort);
        cleanUp();
        messages->appendException(sender, QStringLiteral("CRawLinesHelper::performOptimization()"));
        return false;
    }
}

// Shuffles a copy and assigns it back on success, so lines for which shuffle reports false, or
// which make it throw, stay as they were. There is no dialog and no way to abort.
bool CRawLinesHelper::performShuffle(Vectane::CRawLines* pRawLinesManager, QObject* sender)
{
    using namespace TLV_Common;
    if (!pRawLinesManager) {
        CWidgetsMessageHandler::instance()->appendMessage(QWL_ParameterValidationFailed, sender,
                                                          QStringLiteral("CRawLinesHelper::performShuffle"),
                                                          QStringLiteral("PARAM"), QStringLiteral("pRawLinesManager"));
        return false;
    }
    try {
        CActivityGuard busy(CBackgroundActivity::instance());
        Vectane::CRawLines shuffled(*pRawLinesManager);
        if (!shuffled.shuffle())
            return false;
        *pRawLinesManager = shuffled;
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(sender, QStringLiteral("CRawLinesHelper::performShuffle()"));
        return false;
    }
}

QString CRawLinesHelper::getDescriptionStringFromOptimizationResult(const Vectane::COptimizationResults& results)
{
    QString text = tr("Passes: %1 \n").arg(results.passes());
    text += tr("Estimated iterations: %1 \n").arg(results.estimatedRuns());
    text += tr("Performed iterations: %1 \n").arg(results.performedRuns());
    text += tr("Number of paths before optimization: %1 \n").arg(results.startCollectionSize());
    text += tr("Number of paths after  optimization: %1 \n").arg(results.endCollectionSize());
    text += tr("Removed duplicated paths: %1 \n").arg(results.duplicatedPaths());
    text += tr("Autojoined paths: %1 \n").arg(results.autojoinedPaths());
    text += tr("Removed degenerated lines: %1 \n").arg(results.degeneratedLines());
    text += tr("Closed paths: %1 \n").arg(results.closedSubpaths());
    const float before = results.totalJumpDistanceBeforeOptimization();
    const float after = results.totalJumpDistanceAfterOptimization();
    // The two distances appear together or not at all: 120 before and 0 after shows neither line.
    if (before > 1.1920929e-7f && after > 1.1920929e-7f) {
        text += tr("Total jump distance before optimization: %1 mm \n").arg(QString::number(before));
        text += tr("Total jump distance after  optimization: %1 mm \n").arg(QString::number(after));
    }
    return text;
}

// Splits the elapsed milliseconds into clock parts and names just the units needed: 3725042 gives
// 1 hour, 2 minutes and 5.042 seconds, while 5042 gives 5.042 seconds alone.
QString CRawLinesHelper::getInformationStringFromOptimizationResult(const Vectane::COptimizationResults& results)
{
    // Added to midnight, so a run of a day or more wraps.
    const QTime time = QTime(0, 0).addMSecs(int(results.elapsedTime() % 86400000));
    // Padded to three digits because it stands after the decimal point: 42 ms must read as 5.042,
    // not 5.42.
    const QString milliseconds = QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    if (time.hour() > 0)
        return tr("Rawlines optimization succeeded within %1 hour(s), %2 minute(s) and %3.%4 seconds with the "
                  "following results:")
            .arg(time.hour())
            .arg(time.minute())
            .arg(time.second())
            .arg(milliseconds);
    // The hours are known to be zero here, so no minutes means that the seconds tell the whole
    // time.
    if (time.minute() == 0)
        return tr("Rawlines optimization succeeded within %1.%2 seconds with the following results:")
            .arg(time.second())
            .arg(milliseconds);
    return tr("Rawlines optimization succeeded within %1 minute(s) and %2.%3 seconds with the following results:")
        .arg(time.minute())
        .arg(time.second())
        .arg(milliseconds);
}
