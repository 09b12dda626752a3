/*
 * Defines the message identifiers as shared string constants and gathers them in one list. The
 * constants are inline, so the sources that include them share one object per name instead of
 * holding copies. A new identifier needs two entries, its constant and its place in
 * calMessageIdentifiers(), because nothing ties the two together at compile time. Code that walks
 * the list would miss a constant that was added alone.
 */
#pragma once

#include "TLV_Common/messages/CommonMessageIds.h"

#include <QString>
#include <QStringList>

// Identifiers of the messages this library reports. Each value is the
// identifier's own name: it is the key into the message databases, so the
// spellings (also "CAL_OperationSucceded") must stay as they are.
inline const QString CAL_APIFunctionCallFailed = QStringLiteral("CAL_APIFunctionCallFailed");
// A misspelled constant name fails to compile, while a misspelled text would pass unnoticed to
// appendMessage(). Reporting code should therefore use the constants, not literals.
inline const QString CAL_ActivateDeviceFailed = QStringLiteral("CAL_ActivateDeviceFailed");
inline const QString CAL_ConnectControllerFailed = QStringLiteral("CAL_ConnectControllerFailed");
inline const QString CAL_ConnectToSignalFailed = QStringLiteral("CAL_ConnectToSignalFailed");
inline const QString CAL_ConnectionClosed = QStringLiteral("CAL_ConnectionClosed");
inline const QString CAL_ControllerAnswersAgain = QStringLiteral("CAL_ControllerAnswersAgain");
inline const QString CAL_ControllerDoesNotAnswer = QStringLiteral("CAL_ControllerDoesNotAnswer");
inline const QString CAL_ControllerOccupied = QStringLiteral("CAL_ControllerOccupied");
inline const QString CAL_CorruptedData = QStringLiteral("CAL_CorruptedData");
inline const QString CAL_CouldNotBeginSpecialJob = QStringLiteral("CAL_CouldNotBeginSpecialJob");
// Stands out of alphabetical order, and at the same place in the list below, which keeps the two
// sequences easy to compare side by side.
inline const QString CAL_ConnectStepNotAnswered = QStringLiteral("CAL_ConnectStepNotAnswered");
inline const QString CAL_CouldNotConnectToController = QStringLiteral("CAL_CouldNotConnectToController");
inline const QString CAL_CouldNotEnableVariableCache = QStringLiteral("CAL_CouldNotEnableVariableCache");
inline const QString CAL_CouldNotEndSpecialJob = QStringLiteral("CAL_CouldNotEndSpecialJob");
inline const QString CAL_CouldNotLoadJob = QStringLiteral("CAL_CouldNotLoadJob");
inline const QString CAL_CouldNotSelectJob = QStringLiteral("CAL_CouldNotSelectJob");
inline const QString CAL_CreateNodeFailed = QStringLiteral("CAL_CreateNodeFailed");
inline const QString CAL_DeselectJobFailed = QStringLiteral("CAL_DeselectJobFailed");
// Reported by CAbstractNode::getType() with the node's full name under NODENAME, when neither the
// stored text nor a fresh Kovlink query yields a type.
inline const QString CAL_EmptyTypeProperty = QStringLiteral("CAL_EmptyTypeProperty");
// The name that CCALMessageHandler::moduleExceptionName() answers for this library.
inline const QString CAL_Exception = QStringLiteral("CAL_Exception");
inline const QString CAL_ExecuteScriptFailed = QStringLiteral("CAL_ExecuteScriptFailed");
inline const QString CAL_FatalError = QStringLiteral("CAL_FatalError");
// Takes the file's name under the parameter FILE, as the usage example of CCALMessageHandler
// shows.
inline const QString CAL_FileNotFound = QStringLiteral("CAL_FileNotFound");
inline const QString CAL_FileOpenFailed = QStringLiteral("CAL_FileOpenFailed");
inline const QString CAL_FileTooLarge = QStringLiteral("CAL_FileTooLarge");
inline const QString CAL_GetControllerResourcesFailed = QStringLiteral("CAL_GetControllerResourcesFailed");
inline const QString CAL_GetJobLinesFailed = QStringLiteral("CAL_GetJobLinesFailed");
inline const QString CAL_IllegalNodeName = QStringLiteral("CAL_IllegalNodeName");
inline const QString CAL_InvalidControllerType = QStringLiteral("CAL_InvalidControllerType");
// Sent by appendKovlinkError() with two parameters: NAME holds the name of the Kovlink function,
// DETAILS the explanation of its result code. DETAILS is empty for a code without a text.
inline const QString CAL_KovlinkFunctionCallFailed = QStringLiteral("CAL_KovlinkFunctionCallFailed");
inline const QString CAL_LoadDataXMLFailed = QStringLiteral("CAL_LoadDataXMLFailed");
inline const QString CAL_LoadDataXMLFileFailed = QStringLiteral("CAL_LoadDataXMLFileFailed");
inline const QString CAL_NodeMapConsistencyCheckFailed = QStringLiteral("CAL_NodeMapConsistencyCheckFailed");
inline const QString CAL_OperationAborted = QStringLiteral("CAL_OperationAborted");
inline const QString CAL_OperationFailed = QStringLiteral("CAL_OperationFailed");
inline const QString CAL_OperationSucceded = QStringLiteral("CAL_OperationSucceded");
inline const QString CAL_OperationUnsupported = QStringLiteral("CAL_OperationUnsupported");
inline const QString CAL_ParameterValidationFailed = QStringLiteral("CAL_ParameterValidationFailed");
inline const QString CAL_RegisteringControllerResourcesFailed = QStringLiteral("CAL_RegisteringControllerResourcesFailed");
inline const QString CAL_SelectJobFailed = QStringLiteral("CAL_SelectJobFailed");
inline const QString CAL_UnexpectedControllerType = QStringLiteral("CAL_UnexpectedControllerType");
inline const QString CAL_UnknownKovlinkError = QStringLiteral("CAL_UnknownKovlinkError");

// Formats of a message's date and time texts, as the common services write them.
using TLV_Common::MessageNativeDateFormat;
using TLV_Common::MessageNativeTimeFormat;

namespace TLV_CAL {

// Every identifier above, for code that checks or lists them.
inline const QStringList& calMessageIdentifiers()
{
    // Built on the first call and kept until the program ends. The language makes this first build
    // thread-safe, and since the list is const, several threads may read it at once.
    static const QStringList identifiers{
        CAL_APIFunctionCallFailed,
        CAL_ActivateDeviceFailed,
        CAL_ConnectControllerFailed,
        CAL_ConnectToSignalFailed,
        CAL_ConnectionClosed,
        CAL_ControllerAnswersAgain,
        CAL_ControllerDoesNotAnswer,
        CAL_ControllerOccupied,
        CAL_CorruptedData,
        CAL_CouldNotBeginSpecialJob,
        CAL_ConnectStepNotAnswered,
        CAL_CouldNotConnectToController,
        CAL_CouldNotEnableVariableCache,
        CAL_CouldNotEndSpecialJob,
        CAL_CouldNotLoadJob,
        CAL_CouldNotSelectJob,
        CAL_CreateNodeFailed,
        CAL_DeselectJobFailed,
        CAL_EmptyTypeProperty,
        CAL_Exception,
        CAL_ExecuteScriptFailed,
        CAL_FatalError,
        CAL_FileNotFound,
        CAL_FileOpenFailed,
        CAL_FileTooLarge,
        CAL_GetControllerResourcesFailed,
        CAL_GetJobLinesFailed,
        CAL_IllegalNodeName,
        CAL_InvalidControllerType,
        CAL_KovlinkFunctionCallFailed,
        CAL_LoadDataXMLFailed,
        CAL_LoadDataXMLFileFailed,
        CAL_NodeMapConsistencyCheckFailed,
        CAL_OperationAborted,
        CAL_OperationFailed,
        CAL_OperationSucceded,
        CAL_OperationUnsupported,
        CAL_ParameterValidationFailed,
        CAL_RegisteringControllerResourcesFailed,
        CAL_SelectJobFailed,
        CAL_UnexpectedControllerType,
        CAL_UnknownKovlinkError,
    };
    // Returned by reference to the one shared list, so a call copies nothing and the reference
    // stays valid after the call.
    return identifiers;
}

} // namespace TLV_CAL
