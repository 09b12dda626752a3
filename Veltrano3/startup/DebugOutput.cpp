/*
 * Formats Qt log messages into single lines with time, label and source position, and writes them
 * to standard error. The handler first drops debug and information messages that were not asked
 * for, so a muted message costs no formatting, then hands the rest with the current time to the
 * line builder.
 */
#include "Veltrano3/startup/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

QString debugOutputLine(QtMsgType type, const QMessageLogContext& context, const QString& message, const QTime& time)
{
    // Stays empty for an information message. A warning without source details reads "12:00:00:005
    // WARNING: text   (File: , Line: 0, Function: Unknown)".
    QString label;
    switch (type) {
    case QtDebugMsg:
        label = QStringLiteral(" DEBUG: ");
        break;
    case QtWarningMsg:
        label = QStringLiteral(" WARNING: ");
        break;
    case QtCriticalMsg:
        label = QStringLiteral(" CRITICAL: ");
        break;
    case QtFatalMsg:
        label = QStringLiteral(" FATAL: ");
        break;
    case QtInfoMsg:
        break;
    }
    const QString function =
        context.function ? QString::fromLocal8Bit(context.function) : QStringLiteral("Unknown");
    return time.toString(QStringLiteral("hh:mm:ss:zzz")) + label + message + QStringLiteral("   (File: ")
        + QString::fromLocal8Bit(context.file) + QStringLiteral(", Line: ") + QString::number(context.line)
        + QStringLiteral(", Function: ") + function + QStringLiteral(")\n");
}

namespace {

// Whether VELTRANO_DEBUG asks for debug lines (read once).
bool debugOutputShowsDebugLines()
{
    // Initialised at the first debug or information message; changing the variable later in the
    // process has no effect.
    static const bool shown = !qEnvironmentVariableIsEmpty("VELTRANO_DEBUG");
    return shown;
}

} // namespace

void debugOutputMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Standard error is a user's terminal here, not a debugger's window: debug
    // and information lines only when asked for.
    if ((type == QtDebugMsg || type == QtInfoMsg) && !debugOutputShowsDebugLines())
        return;
    const QByteArray line = debugOutputLine(type, context, message, QTime::currentTime()).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // The line is already flushed here, because abort() does not return to this function.
    if (type == QtFatalMsg)
        std::abort();
}
