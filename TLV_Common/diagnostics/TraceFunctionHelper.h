#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QElapsedTimer>
#include <QString>

class QObject;

namespace TLV_Common {

// Indented trace lines on the Qt debug channel. As a scope guard it writes
// "begin" on entry and "end" on exit (optionally with the time spent);
// trace() is the entry point for ad-hoc diagnostic lines of every library.
class TLV_COMMON_EXPORT CTraceFunctionHelper
{
public:
    CTraceFunctionHelper(int kind, int level, const QObject* object, const QString& className,
                         const QString& functionName, const QString& text1 = QString(),
                         const QString& text2 = QString(), bool timing = false);
    ~CTraceFunctionHelper();

    CTraceFunctionHelper(const CTraceFunctionHelper&) = default;
    CTraceFunctionHelper& operator=(const CTraceFunctionHelper&) = default;

    // "#<thread>   hh:mm:ss.zzz   <indent><text>" as one debug message.
    static void trace(const QString& text);

    static QString currentThread();
    static QString currentTime();
    static QString indent();
    static QString space();
    static QString spaces(int count);
    static void increaseIndentLevel();
    static void decreaseIndentLevel();
    static int indentLevel();

    static QString extendedClassName(const QObject* object);
    static void notify_signal(const QObject* sender, const QString& senderName,
                              const QObject* receiver, const QString& receiverName,
                              const QString& signal, const QString& arguments);
    static void notify_slot(const QObject* receiver, const QString& receiverName,
                            const QString& signal, const QString& arguments);

protected:
    void _trace(const QString& text) const;
    static void notify_state(int level, const QObject* object, const QString& className,
                             const QString& state);

private:
    static int indentWidth();

    int m_kind;
    int m_level;
    const QObject* m_object;
    QString m_className;
    QString m_functionName;
    QString m_text1;
    QString m_text2;
    bool m_timing;
    QElapsedTimer m_timer;
};

} // namespace TLV_Common
