/*
 * Checks a job lines packet, copies its bytes and emits them as a Qt signal with the packet's
 * other fields.
 */
#include "TLV_CAL/callbacks/JobLinesHandler.h"

#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

CJobLinesHandler::CJobLinesHandler(QObject* parent)
    : CGenericCallbackHandler(parent)
{
}

void CJobLinesHandler::processNewJobLinesPacket(HController controllerHandle, const TLV_JOBLINES* packet)
{
    static const QString place = QStringLiteral("TLV_CAL::CJobLinesHandler::processNewJobLinesPacket()");
    try {
        if (!packet)
            return;
        QByteArray lineData;
        if (packet->length > 0 && packet->data) {
            // The explicit length keeps zero bytes inside the data and needs no terminator.
            lineData = QByteArray(packet->data, packet->length);
        } else if (packet->length != 0) {
            // A negative size, or a size without data, is never read.
            CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, this, place,
                                                          QStringLiteral("PARAM"), QStringLiteral("lineData"));
        }
        // Emitted in the failed case too: length 0 gives empty lineData without a message, while
        // length -1, or length 5 with null data, gives empty lineData after a message.
        emit newJobLinesPacketReceived(controllerHandle, HNodeObject(packet->node), uint(packet->operationId),
                                       packet->includesSubnodes, packet->currentPackage, packet->lastPackage,
                                       lineData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, place);
    }
}

} // namespace TLV_CAL
