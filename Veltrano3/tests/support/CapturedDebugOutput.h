#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the lines written to Qt's debug output (or of another kind, such
// as warnings) while it lives (QTest's ignoreMessage works only under QTest's
// own runner). Library threads write debug lines too, so the list is read and
// written under a lock: lines() gives a copy.
class CapturedDebugOutput
{
public:
    explicit CapturedDebugOutput(QtMsgType kind = QtDebugMsg)
        : m_Previous(qInstallMessageHandler(&CapturedDebugOutput::record))
    {
        clear();
        QMutexLocker locker(&mutex());
        kindCaptured() = kind;
    }
    ~CapturedDebugOutput() { qInstallMessageHandler(m_Previous); }

    CapturedDebugOutput(const CapturedDebugOutput&) = delete;
    CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

    static QStringList lines()
    {
        QMutexLocker locker(&mutex());
        return captured();
    }

    static void clear()
    {
        QMutexLocker locker(&mutex());
        captured().clear();
    }

private:
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }

    static QStringList& captured()
    {
        static QStringList list;
        return list;
    }

    static QtMsgType& kindCaptured()
    {
        static QtMsgType kind = QtDebugMsg;
        return kind;
    }

    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        QMutexLocker locker(&mutex());
        if (type == kindCaptured())
            captured().append(text);
    }

    QtMessageHandler m_Previous;
};
