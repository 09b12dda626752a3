#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

// The Qt message handler: a message goes to standard error (the debugger
// output of this platform) as one line in the local 8-bit encoding; debug and
// information messages only when the environment variable VELTRANO_DEBUG is
// set and not empty. A fatal message aborts after its line is written.
void debugOutputMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The line the handler writes, with its line break.
QString debugOutputLine(QtMsgType type, const QMessageLogContext& context, const QString& message, const QTime& time);
