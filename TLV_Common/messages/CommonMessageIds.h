#pragma once

#include <QString>

namespace TLV_Common {

// Identifiers of this library's messages. Each value is the identifier's own
// name; it is the key into the message databases.
inline const QString WCL_APIFunctionCallFailed = QStringLiteral("WCL_APIFunctionCallFailed");
inline const QString WCL_ConnectToSignalFailed = QStringLiteral("WCL_ConnectToSignalFailed");
inline const QString WCL_CreateMessageFailed = QStringLiteral("WCL_CreateMessageFailed");
inline const QString WCL_ElementIsEmpty = QStringLiteral("WCL_ElementIsEmpty");
inline const QString WCL_ErrorParsingXMLData = QStringLiteral("WCL_ErrorParsingXMLData");
inline const QString WCL_Exception = QStringLiteral("WCL_Exception");
inline const QString WCL_FatalError = QStringLiteral("WCL_FatalError");
inline const QString WCL_FileNotFound = QStringLiteral("WCL_FileNotFound");
inline const QString WCL_FileReadError = QStringLiteral("WCL_FileReadError");
inline const QString WCL_InvalidFilename = QStringLiteral("WCL_InvalidFilename");
inline const QString WCL_InvalidXMLMessageTag = QStringLiteral("WCL_InvalidXMLMessageTag");
inline const QString WCL_MaxAttributeCountReached = QStringLiteral("WCL_MaxAttributeCountReached");
inline const QString WCL_OperationAborted = QStringLiteral("WCL_OperationAborted");
inline const QString WCL_OperationFailed = QStringLiteral("WCL_OperationFailed");
inline const QString WCL_OperationSucceded = QStringLiteral("WCL_OperationSucceded");
inline const QString WCL_OperationUnsupported = QStringLiteral("WCL_OperationUnsupported");
inline const QString WCL_OptionsPathListEmpty = QStringLiteral("WCL_OptionsPathListEmpty");
inline const QString WCL_OptionsPathNotFound = QStringLiteral("WCL_OptionsPathNotFound");
inline const QString WCL_ParameterValidationFailed = QStringLiteral("WCL_ParameterValidationFailed");
inline const QString WCL_SymbolicMessageNameNotFound = QStringLiteral("WCL_SymbolicMessageNameNotFound");
inline const QString WCL_TestError = QStringLiteral("WCL_TestError");
inline const QString WCL_TestInformation = QStringLiteral("WCL_TestInformation");
inline const QString WCL_TestSuccess = QStringLiteral("WCL_TestSuccess");
inline const QString WCL_TestWarning = QStringLiteral("WCL_TestWarning");
inline const QString WCL_UnexpectedNodeType = QStringLiteral("WCL_UnexpectedNodeType");
inline const QString WCL_UnexpectedSysMessageChildCount = QStringLiteral("WCL_UnexpectedSysMessageChildCount");
inline const QString WCL_UnexpectedXMLMessageTag = QStringLiteral("WCL_UnexpectedXMLMessageTag");

// Untranslated formats of a message's date and time, used by message.log and
// by the reader of system messages.
inline const QString MessageNativeDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString MessageNativeTimeFormat = QStringLiteral("hh:mm:ss:zzz");

} // namespace TLV_Common
