/*
 * Declares a guard object that stands for one traced call, with static notifications for events
 * that have no scope of their own. Each guard keeps its level, kind, names, object pointers and
 * return text in its own fields. The trace level, class list, file name, running-object maps and
 * mutex are static, so all guards and notifications of the process share one set.
 */
#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

class QObject;
class QTextStream;

namespace TLV_Common {

// Records the interaction of selected classes as a sequence trace in
// "Trace2UML.seq" of the log folder; "Trace2UML.cfg" there lists the classes
// to trace, one per line ("#" or ";" at the very start marks a comment).
// An object is a scope guard: entry line on construction, return line on
// destruction.
class TLV_COMMON_EXPORT CTrace2UML
{
public:
    // The constructor takes the kind as a plain int, so these values count as numbers.
    // CTraceFunctionHelper also takes an int and tests for 2, the value of KindDestroy, so keep
    // the numbering.
    enum Kind {
        KindCreate = 0,
        KindCall = 1,
        KindDestroy = 2,
        KindSelfCall = 3
    };

    CTrace2UML(int kind, int level, const QObject* object, const QString& className,
               const QString& operation = QString(), const QString& enclosing = QString(),
               bool flag = false);
    ~CTrace2UML();

    CTrace2UML(const CTrace2UML&) = default;
    CTrace2UML& operator=(const CTrace2UML&) = default;

    // Each overload returns its argument's type, so a call can stand in a return statement. A
    // string literal picks the bool overload, since pointer to bool ranks before the conversion to
    // QString; pass a QString instead. A qint64 is ambiguous and needs a cast.
    QString setRetval(const QString& value);
    int setRetval(int value);
    double setRetval(double value);
    quint64 setRetval(quint64 value);
    bool setRetval(bool value);

    static void notify_message_sent(const QObject* sender, const QString& senderName,
                                    const QObject* receiver, const QString& receiverName,
                                    const QString& message, const QString& arguments);
    static void notify_message_received(const QObject* sender, const QString& senderName,
                                        const QObject* receiver, const QString& receiverName,
                                        const QString& message, const QString& arguments);
    static void notify_signal(const QObject* sender, const QString& senderName,
                              const QObject* receiver, const QString& receiverName,
                              const QString& signal, const QString& arguments);
    static void notify_slot(const QObject* object, const QString& name, const QString& slot,
                            const QString& arguments);
    static void notify_state(int level, const QObject* object, const QString& className,
                             const QString& state);

protected:
    // Takes the six arguments of the sent, received and signal notifications plus a type to tell
    // events apart.
    static void notify_message(int type, const QObject* sender, const QString& senderName,
                               const QObject* receiver, const QString& receiverName,
                               const QString& message, const QString& arguments);

private:
    struct TickTime
    {
        qint64 seconds = 0;
        qint64 microseconds = 0;
    };

    QString getConstructorActionFlag() const;
    QString getDestructorActionFlag() const;
    bool isTraced() const;
    void writeLeftSide(QTextStream& stream) const;

    static void initializeOnFirstUse();
    static bool isClassTraced(const QString& className);
    static qint64 threadKey();
    static void traceTimestamp(QTextStream* stream);
    static TickTime getCurrentTime();

    int m_level;
    int m_kind;
    QString m_className;
    QString m_callerName;
    const QObject* m_callerObject = nullptr;
    QString m_returnText;
    const QObject* m_object;

    static int m_traceLevel;
    static QStringList m_classesToTrace;
    static QString m_seqFileName;
    // Both maps use the qint64 type that threadKey() returns. QMap does not synchronise writers,
    // so access from several threads needs a common lock.
    static QMap<qint64, QString> m_runningObjects;
    static QMap<qint64, const QObject*> m_runningObjectPointers;
    static QMutex msMutex;
};

} // namespace TLV_Common
