/*
 * Turns a Kovlink result code into an English or translated sentence and reports it as a failed
 * call. The report goes out through whatever appendMessage() the concrete handler offers, since
 * this class is mixed into a handler and has no channel of its own.
 */
#include "TLV_CAL/messages/KovlinkMessageHandler.h"

#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_Common/messages/MessageAppender.h"

#include <QCoreApplication>

namespace TLV_CAL {

// The name argument is the Kovlink function that failed and the place is the calling method. A
// code of -7, for example, gives DETAILS "The request timed out."
void CKovlinkMessageHandler::appendKovlinkError(int resultCode, QObject* sender, const QString& place,
                                                const QString& name)
{
    // A cast sideways, from this mix-in to another base of the same object. It yields null when
    // the object is no IMessageAppender, and the report is then dropped without a sign.
    if (auto* appender = dynamic_cast<TLV_Common::IMessageAppender*>(this))
        appender->appendMessage(CAL_KovlinkFunctionCallFailed, sender, place, QStringLiteral("NAME"), name,
                                QStringLiteral("DETAILS"), kovlinkErrorString(resultCode));
}

QString CKovlinkMessageHandler::kovlinkErrorString(int resultCode)
{
    // The literals are only marked for translation here; the lookup happens once, after the
    // switch, in the language set at that moment.
    const char* text = nullptr;
    switch (resultCode) {
    case 0: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The requested operation terminated successfully."); break;
    case -1: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The value is less than the minimum value or greater than the maximum value."); break;
    case -2: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The requested resource is not available."); break;
    case -3: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The buffer was too small."); break;
    case -4: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Invalid node type. The requested operation is not allowed for this node type."); break;
    case -5: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Checksum error."); break;
    // Shares its text with -3, so the explanation alone does not tell these two codes apart.
    case -6: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The buffer was too small."); break;
    case -7: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The request timed out."); break;
    case -8: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The requested operation was interrupted."); break;
    case -9: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "A job is running on the controller."); break;
    case -10: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Unimplemented operation."); break;
    case -11: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The callback was already registered or the variable cache is already enabled."); break;
    case -12: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The callback was not registered."); break;
    case -13: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Access"); break;
    case -14: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Not Ready"); break;
    case -15: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Failure"); break;
    case -16: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "Retry"); break;
    case -17: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The file was not found or could not be read."); break;
    case -18: text = QT_TRANSLATE_NOOP("KovlinkMessageHandler", "The requested operation is not allowed."); break;
    // Codes outside 0 to -18, such as -19 or 1, have no text. appendKovlinkError() still reports
    // them, with empty DETAILS.
    default: return QString("");
    }
    // The context must match the one in the marks above, or the translation is not found and the
    // English text comes back.
    return QCoreApplication::translate("KovlinkMessageHandler", text);
}

} // namespace TLV_CAL
