#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// Constants shared by the program's source files.

// Date and time patterns of the program's texts (QDateTime format strings).
inline const QString VeltranoDatePattern = QStringLiteral("yyyy-MM-dd");
inline const QString VeltranoTimePattern = QStringLiteral("hh:mm:ss:zzz");

// The sender of the program's own messages, for the message view's Sender column.
inline const QString VeltranoSenderName = QStringLiteral("Veltrano");

// Identifiers of the program's messages. Each value is the identifier's own
// name, the key into the message databases ("Veltrano_Messages_" + language).
inline const QString VT_APIFunctionCallFailed = QStringLiteral("VT_APIFunctionCallFailed");
inline const QString VT_AmbiguousTransformationCancelled = QStringLiteral("VT_AmbiguousTransformationCancelled");
inline const QString VT_BufferOverrun = QStringLiteral("VT_BufferOverrun");
inline const QString VT_ConnectToSignalFailed = QStringLiteral("VT_ConnectToSignalFailed");
inline const QString VT_DeprecatedFileFormat = QStringLiteral("VT_DeprecatedFileFormat");
inline const QString VT_DiscreteGraphicsUnused = QStringLiteral("VT_DiscreteGraphicsUnused");
inline const QString VT_DistortionWizardClosed = QStringLiteral("VT_DistortionWizardClosed");
inline const QString VT_Exception = QStringLiteral("VT_Exception");
inline const QString VT_FileNotFound = QStringLiteral("VT_FileNotFound");
inline const QString VT_FileOpenFailed = QStringLiteral("VT_FileOpenFailed");
inline const QString VT_FileTooLarge = QStringLiteral("VT_FileTooLarge");
inline const QString VT_GetJobLinesFailed = QStringLiteral("VT_GetJobLinesFailed");
inline const QString VT_HelpEngineWarning = QStringLiteral("VT_HelpEngineWarning");
inline const QString VT_HelpFileNotFound = QStringLiteral("VT_HelpFileNotFound");
inline const QString VT_HelpNotSetup = QStringLiteral("VT_HelpNotSetup");
inline const QString VT_Information = QStringLiteral("VT_Information");
inline const QString VT_InvisibleTransformationCanceled = QStringLiteral("VT_InvisibleTransformationCanceled");
inline const QString VT_InvokeMethodFailed = QStringLiteral("VT_InvokeMethodFailed");
inline const QString VT_LoadLayoutFailed = QStringLiteral("VT_LoadLayoutFailed");
inline const QString VT_LowGraphicsCapabilities = QStringLiteral("VT_LowGraphicsCapabilities");
inline const QString VT_NewTransformationCanceled = QStringLiteral("VT_NewTransformationCanceled");
inline const QString VT_NotificationError = QStringLiteral("VT_NotificationError");
inline const QString VT_ObjectCreationFailed = QStringLiteral("VT_ObjectCreationFailed");
inline const QString VT_OpenGLContextCreationFailed = QStringLiteral("VT_OpenGLContextCreationFailed");
inline const QString VT_OperationAborted = QStringLiteral("VT_OperationAborted");
inline const QString VT_OperationFailed = QStringLiteral("VT_OperationFailed");
inline const QString VT_OperationSucceded = QStringLiteral("VT_OperationSucceded");
inline const QString VT_OperationUnsupported = QStringLiteral("VT_OperationUnsupported");
inline const QString VT_ParameterValidationFailed = QStringLiteral("VT_ParameterValidationFailed");
inline const QString VT_PluginLoadError = QStringLiteral("VT_PluginLoadError");
inline const QString VT_RestoreWidgetDataFailed = QStringLiteral("VT_RestoreWidgetDataFailed");
inline const QString VT_SysUpdateFailed = QStringLiteral("VT_SysUpdateFailed");
inline const QString VT_SysUpdateSuccessful = QStringLiteral("VT_SysUpdateSuccessful");
inline const QString VT_UnsufficientGraphicsCapabilities = QStringLiteral("VT_UnsufficientGraphicsCapabilities");
inline const QString VT_UnsufficientGraphicsMemory = QStringLiteral("VT_UnsufficientGraphicsMemory");
inline const QString VT_UnsupportedFileFormat = QStringLiteral("VT_UnsupportedFileFormat");
inline const QString VT_UnsupportedFirmware = QStringLiteral("VT_UnsupportedFirmware");
inline const QString VT_WindowCreationFailed = QStringLiteral("VT_WindowCreationFailed");

// Identifiers of messages about plug-ins.
inline const QString PLG_Error = QStringLiteral("PLG_Error");
inline const QString PLG_Exception = QStringLiteral("PLG_Exception");
inline const QString PLG_Information = QStringLiteral("PLG_Information");
inline const QString PLG_Warning = QStringLiteral("PLG_Warning");

// Number of standard pens; both pen colour tables have one entry per pen.
inline constexpr int StandardPenCount = 33;

// Default colours of the standard pens 0 to 32.
QVector<QColor> defaultPenColors();
// Colours of the HPGL pens 0 to 32.
QVector<QColor> hpglPenColors();

// Colours of the program's charts and status displays.
inline const QColor DisplayDarkRed = QColor(204, 0, 0);
inline const QColor DisplayDarkGreen = QColor(78, 154, 6);
inline const QColor DisplayDarkBlue = QColor(0, 0, 184);

// Caption patterns of dock windows and the placeholders they may contain.
inline const QString DefaultWidgetCaptionPattern = QStringLiteral("%CONTENT - %NAME - [%ID]");
inline const QString AlternativeWidgetCaptionPattern = QStringLiteral("[%ID] - %NAME - %CONTENT");
inline const QString WidgetCaptionContentPlaceholder = QStringLiteral("%CONTENT");
inline const QString WidgetCaptionIdPlaceholder = QStringLiteral("%ID");
inline const QString WidgetCaptionNamePlaceholder = QStringLiteral("%NAME");
