#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

// The Qt message handler: every message goes to standard error (the
// debugger output of this platform) as one line in the local 8-bit encoding;
// a fatal message aborts after its line is written.
void debugOutputMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The line the handler writes, with its line break.
QString debugOutputLine(QtMsgType type, const QMessageLogContext& context, const QString& message, const QTime& time);
