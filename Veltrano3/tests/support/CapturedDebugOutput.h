#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the lines written to Qt's debug output while it lives (QTest's
// ignoreMessage works only under QTest's own runner).
class CapturedDebugOutput
{
public:
    CapturedDebugOutput() : m_Previous(qInstallMessageHandler(&CapturedDebugOutput::record)) { lines().clear(); }
    ~CapturedDebugOutput() { qInstallMessageHandler(m_Previous); }

    CapturedDebugOutput(const CapturedDebugOutput&) = delete;
    CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtDebugMsg)
            lines().append(text);
    }

    QtMessageHandler m_Previous;
};
