/*
 * Emits Kovlink's error callback as a Qt signal, with the description converted to a QString.
 */
#include "TLV_CAL/callbacks/ErrorMessageHandler.h"

#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

CErrorMessageHandler::CErrorMessageHandler(QObject* parent)
    : CGenericCallbackHandler(parent)
{
}

void CErrorMessageHandler::processErrorMessage(HController controllerHandle, int errorCode,
                                               const char* errorDescription)
{
    // Caught like its siblings: no exception goes back into Kovlink's thread.
    try {
        // The conversion copies the text, so queued receivers do not depend on the caller's
        // buffer; a null description becomes an empty string.
        emit newErrorMessage(controllerHandle, errorCode, QString::fromUtf8(errorDescription));
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CErrorMessageHandler::processErrorMessage()"));
    }
}

} // namespace TLV_CAL
