/*
 * Appends a text trace of calls between objects to Trace2UML.seq in the log folder, one line per
 * event. A CTrace2UML object stands for one scope: its constructor writes the entry and makes its
 * class the running one of the thread, its destructor writes the return and puts the caller back.
 * The static notify functions write single lines and leave the running object alone. The first
 * scope constructed sets the file name and the class list; until then the notify functions write
 * nothing. File and shared tables are guarded by msMutex.
 */
#include "TLV_Common/diagnostics/Trace2UML.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"

#include <QFile>
#include <QObject>
#include <QTextStream>
#include <QThread>

#include <chrono>

namespace TLV_Common {

// Scopes and states are written only if their level is above this, so level 0 is silent and level
// 1 is traced.
int CTrace2UML::m_traceLevel = 0;
QStringList CTrace2UML::m_classesToTrace;
QString CTrace2UML::m_seqFileName;
// The traced scope each thread is in, by threadKey(). Name and pointer are set together under
// msMutex, so both maps hold the same keys.
QMap<qint64, QString> CTrace2UML::m_runningObjects;
QMap<qint64, const QObject*> CTrace2UML::m_runningObjectPointers;
QMutex CTrace2UML::msMutex;

namespace {

QString umlAddress(const void* address)
{
    // An object at address 4096 gives "0x1000:", which goes in front of its class name.
    return QStringLiteral("0x%1:").arg(reinterpret_cast<quintptr>(address), 0, 16);
}

// Indexed by the type given to notify_message, which counts from 1; entry 0 is a filler.
const char* const arrows[] = {"", " >-- ", " --> ", " >-> ", " ==> "};

} // namespace

CTrace2UML::CTrace2UML(int kind, int level, const QObject* object, const QString& className,
                       const QString& operation, const QString& enclosing, bool flag)
    : m_level(level)
    , m_kind(kind)
    , m_className(className)
    , m_object(object)
{
    Q_UNUSED(flag);
    // Must come before isTraced(), which needs the class list, and before the lock below, because
    // it takes the same non-recursive mutex itself.
    initializeOnFirstUse();
    if (!isTraced())
        return;

    QMutexLocker locker(&msMutex);
    const qint64 key = threadKey();
    if (!m_runningObjects.contains(key)) {
        // The first traced scope of a thread has no known caller and shows "*" in its place.
        m_runningObjects.insert(key, QStringLiteral("*"));
        m_runningObjectPointers.insert(key, nullptr);
    }
    // When A calls B, B keeps A here and becomes the running object; its destructor puts A back.
    // Untraced scopes in between change nothing, so the caller is the nearest traced one.
    m_callerName = m_runningObjects.value(key);
    m_callerObject = m_runningObjectPointers.value(key);
    m_runningObjects.insert(key, m_className);
    m_runningObjectPointers.insert(key, m_object);

    const QString entryFlag = getConstructorActionFlag();
    QFile file(m_seqFileName);
    // The maps are already updated at this point, so calls made from a scope without an entry
    // line, such as a KindDestroy one, still name it as their caller.
    if (entryFlag.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    traceTimestamp(&stream);
    writeLeftSide(stream);
    stream << entryFlag;
    if (m_object)
        stream << umlAddress(m_object);
    stream << m_className << ' ';
    // With enclosing "f" and operation "x" the line ends in "f(x)", without enclosing in "x".
    if (!enclosing.isEmpty())
        stream << enclosing << '(';
    if (!operation.isEmpty())
        stream << operation;
    if (!enclosing.isEmpty())
        stream << ')';
    stream << '\n';
    stream.flush();
    file.close();
}

CTrace2UML::~CTrace2UML()
{
    // Level, class and list are the same as at construction, so the caller is put back exactly
    // when it was saved.
    if (!isTraced())
        return;

    QMutexLocker locker(&msMutex);
    const QString returnFlag = getDestructorActionFlag();
    QFile file(m_seqFileName);
    if (!returnFlag.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QTextStream stream(&file);
        traceTimestamp(&stream);
        // The left side is again the saved caller, so entry and return lines name the same pair
        // and differ in the arrow.
        writeLeftSide(stream);
        stream << returnFlag;
        if (m_object)
            stream << umlAddress(m_object);
        stream << m_className << ' ' << m_returnText << '\n';
        stream.flush();
        file.close();
    }
    // Done even if no line was written. Scopes of one thread must end in reverse order of their
    // start, or a wrong caller stays behind.
    const qint64 key = threadKey();
    m_runningObjects.insert(key, m_callerName);
    m_runningObjectPointers.insert(key, m_callerObject);
}

void CTrace2UML::initializeOnFirstUse()
{
    // Two threads tracing their first scope at the same time must not both
    // read the configuration or delete a file the other has begun to write.
    QMutexLocker locker(&msMutex);
    // The file name doubles as the mark that the set-up is done.
    if (!m_seqFileName.isEmpty())
        return;

    const QString logFolder = CApplicationEnvironment().logPath();
    m_seqFileName = logFolder + QStringLiteral("Trace2UML.seq");

    // Without this file the list stays empty and no scope or state is traced.
    QFile config(logFolder + QStringLiteral("Trace2UML.cfg"));
    if (config.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&config);
        QString line;
        while (stream.readLineInto(&line)) {
            // Checked before trimming, so the comment mark has to be in the first column.
            if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
                continue;
            const QString name = line.trimmed();
            if (name.isEmpty())
                continue;
            if (!m_classesToTrace.contains(name, Qt::CaseInsensitive))
                m_classesToTrace.append(name);
        }
    }

    // Each run starts a new trace; later writes only append.
    if (QFile::exists(m_seqFileName))
        QFile::remove(m_seqFileName);
}

bool CTrace2UML::isClassTraced(const QString& className)
{
    // The list is complete after the first construction and never changes.
    return m_classesToTrace.contains(className, Qt::CaseInsensitive);
}

bool CTrace2UML::isTraced() const
{
    return m_level > m_traceLevel && isClassTraced(m_className);
}

void CTrace2UML::writeLeftSide(QTextStream& stream) const
{
    // A self call shows the object itself on both sides instead of the saved caller.
    if (m_kind == KindSelfCall) {
        if (m_object)
            stream << umlAddress(m_object);
        stream << m_className;
    } else {
        if (m_callerObject)
            stream << umlAddress(m_callerObject);
        stream << m_callerName;
    }
}

QString CTrace2UML::getConstructorActionFlag() const
{
    // Creation is written on entry only, destruction on exit only, and calls on both; an empty
    // flag means no line.
    switch (m_kind) {
    case KindCreate:
        return QStringLiteral(" (!) ");
    case KindCall:
    case KindSelfCall:
        return QStringLiteral(" ==> ");
    default:
        return QString();
    }
}

QString CTrace2UML::getDestructorActionFlag() const
{
    switch (m_kind) {
    case KindCall:
    case KindSelfCall:
        return QStringLiteral(" <== ");
    case KindDestroy:
        return QStringLiteral(" (X) ");
    default:
        return QString();
    }
}

QString CTrace2UML::setRetval(const QString& value)
{
    // Kept until the destructor writes it behind the class name. The value is handed back
    // unchanged, so a call can wrap the expression of a return statement.
    m_returnText = QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

int CTrace2UML::setRetval(int value)
{
    m_returnText = QString::number(value);
    return value;
}

double CTrace2UML::setRetval(double value)
{
    // Six significant digits: 3.14159265 is written as 3.14159.
    m_returnText = QStringLiteral("%1").arg(value, 0, 'g', 6);
    return value;
}

quint64 CTrace2UML::setRetval(quint64 value)
{
    m_returnText = QString::number(value);
    return value;
}

bool CTrace2UML::setRetval(bool value)
{
    m_returnText = value ? QStringLiteral("true") : QStringLiteral("false");
    return value;
}

void CTrace2UML::notify_message_sent(const QObject* sender, const QString& senderName,
                                     const QObject* receiver, const QString& receiverName,
                                     const QString& message, const QString& arguments)
{
    notify_message(1, sender, senderName, receiver, receiverName, message, arguments);
}

void CTrace2UML::notify_message_received(const QObject* sender, const QString& senderName,
                                         const QObject* receiver, const QString& receiverName,
                                         const QString& message, const QString& arguments)
{
    notify_message(2, sender, senderName, receiver, receiverName, message, arguments);
}

void CTrace2UML::notify_signal(const QObject* sender, const QString& senderName,
                               const QObject* receiver, const QString& receiverName,
                               const QString& signal, const QString& arguments)
{
    notify_message(3, sender, senderName, receiver, receiverName, signal, arguments);
}

void CTrace2UML::notify_slot(const QObject* object, const QString& name, const QString& slot,
                             const QString& arguments)
{
    // The object stands on both sides of the arrow.
    notify_message(4, object, name, object, name, slot, arguments);
}

void CTrace2UML::notify_message(int type, const QObject* sender, const QString& senderName,
                                const QObject* receiver, const QString& receiverName,
                                const QString& message, const QString& arguments)
{
    // No level or class filter applies here: once the file name is set, each message is written.
    QMutexLocker locker(&msMutex);
    QFile file(m_seqFileName);
    if (m_seqFileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    traceTimestamp(&stream);
    if (sender)
        stream << umlAddress(sender) << senderName;
    else
        stream << (senderName.isEmpty() ? QStringLiteral("~") : senderName);
    if (type >= 1 && type <= 4)
        stream << arrows[type];
    if (receiver)
        stream << umlAddress(receiver);
    stream << receiverName;
    if (!message.isEmpty()) {
        stream << ' ' << message;
        if (!arguments.isEmpty())
            stream << " (" << arguments << ')';
    }
    stream << '\n';
    stream.flush();
    file.close();
}

void CTrace2UML::notify_state(int level, const QObject* object, const QString& className,
                              const QString& state)
{
    // Locked before the class list is read, since another thread may still be filling it in its
    // first scope.
    QMutexLocker locker(&msMutex);
    if (level <= m_traceLevel || !isClassTraced(className))
        return;
    QFile file(m_seqFileName);
    if (m_seqFileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    traceTimestamp(&stream);
    if (object)
        stream << umlAddress(object);
    stream << className << " >>> " << state << '\n';
    stream.flush();
    file.close();
}

qint64 CTrace2UML::threadKey()
{
    // The address of the thread's QThread object serves as its number, in the maps and in the
    // trace.
    return static_cast<qint64>(reinterpret_cast<quintptr>(QThread::currentThread()));
}

void CTrace2UML::traceTimestamp(QTextStream* stream)
{
    if (!stream)
        return;
    // At 12005 ms and key 4096 this writes "[12.005 - 4096]"; the padding keeps 5 ms from reading
    // as .5.
    const TickTime now = getCurrentTime();
    *stream << QStringLiteral("[%1.%2 - %3]")
                   .arg(now.seconds)
                   .arg(now.microseconds / 1000, 3, 10, QLatin1Char('0'))
                   .arg(threadKey());
}

CTrace2UML::TickTime CTrace2UML::getCurrentTime()
{
    // The steady clock never runs backwards, so the stamps give order and distance, not the time
    // of day.
    const qint64 milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    TickTime result;
    result.seconds = milliseconds / 1000;
    // Microseconds in whole milliseconds: 12005 ms gives 12 seconds and 5000 microseconds.
    result.microseconds = (milliseconds % 1000) * 1000;
    return result;
}

} // namespace TLV_Common
