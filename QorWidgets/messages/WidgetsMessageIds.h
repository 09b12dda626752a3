#pragma once

#include <QString>
#include <QStringList>

// Identifiers of the widget library's messages. Each value is the identifier's
// own name; it is the key into the message databases.
inline const QString QWL_Exception = QStringLiteral("QWL_Exception");
inline const QString QWL_FatalError = QStringLiteral("QWL_FatalError");
inline const QString QWL_ParameterValidationFailed = QStringLiteral("QWL_ParameterValidationFailed");
inline const QString QWL_APIFunctionCallFailed = QStringLiteral("QWL_APIFunctionCallFailed");
inline const QString QWL_ConnectToSignalFailed = QStringLiteral("QWL_ConnectToSignalFailed");
inline const QString QWL_InvalidFilename = QStringLiteral("QWL_InvalidFilename");
inline const QString QWL_FileNotFound = QStringLiteral("QWL_FileNotFound");
inline const QString QWL_FileOpenFailed = QStringLiteral("QWL_FileOpenFailed");
inline const QString QWL_FileTooLarge = QStringLiteral("QWL_FileTooLarge");
inline const QString QWL_OperationSucceded = QStringLiteral("QWL_OperationSucceded");
inline const QString QWL_OperationAborted = QStringLiteral("QWL_OperationAborted");
inline const QString QWL_OperationUnsupported = QStringLiteral("QWL_OperationUnsupported");
inline const QString QWL_OperationFailed = QStringLiteral("QWL_OperationFailed");
inline const QString QWL_Information = QStringLiteral("QWL_Information");

// All of them, in the order above.
inline QStringList widgetsMessageIdentifiers()
{
    return {QWL_Exception, QWL_FatalError, QWL_ParameterValidationFailed, QWL_APIFunctionCallFailed,
            QWL_ConnectToSignalFailed, QWL_InvalidFilename, QWL_FileNotFound, QWL_FileOpenFailed,
            QWL_FileTooLarge, QWL_OperationSucceded, QWL_OperationAborted, QWL_OperationUnsupported, QWL_OperationFailed,
            QWL_Information};
}

// Date and time formats of the library's messages.
inline const QString QWL_DateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString QWL_TimeFormat = QStringLiteral("hh:mm:ss:zzz");
