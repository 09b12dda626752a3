/*
 * Builds trace lines as text and sends them to the Qt debug log, with nested scopes shown by
 * indentation. A guard writes its begin line before raising the level and its end line after
 * lowering it, so the two share a column and whatever is traced between them stands one step
 * further right. The notifications assemble their text and leave through trace() as well, at the
 * current level and without changing it.
 */
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <QDebug>
#include <QObject>
#include <QThread>
#include <QTime>

#include <atomic>

namespace TLV_Common {

namespace {
// One indentation for all threads, as the traces are read as one stream; an
// atomic only keeps concurrent guards from being undefined behaviour.
std::atomic<int> g_indentLevel{0};

// Pads to eight hex digits but never cuts: 0x1a2b gives 00001a2b, while a longer address keeps all
// its digits.
QString traceAddress(const void* address)
{
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(address), 8, 16, QLatin1Char('0'));
}
} // namespace

CTraceFunctionHelper::CTraceFunctionHelper(int kind, int level, const QObject* object,
                                           const QString& className, const QString& functionName,
                                           const QString& text1, const QString& text2, bool timing)
    : m_kind(kind)
    , m_level(level)
    , m_object(object)
    , m_className(className)
    , m_functionName(functionName)
    , m_text1(text1)
    , m_text2(text2)
    , m_timing(timing)
{
    // Started before the begin line is written, so the time shown includes writing it.
    if (m_timing)
        m_timer.start();
    // The tilde stays in the member, so the begin and end lines both carry it, as in "CFoo::~CFoo
    // begin".
    if (m_kind == 2)
        m_functionName.prepend(QLatin1Char('~'));
    _trace(QStringLiteral("begin"));
    increaseIndentLevel();
}

CTraceFunctionHelper::~CTraceFunctionHelper()
{
    // Runs before the level drops, so the time lines up with the body of the scope. It bypasses
    // trace() and therefore has no thread or time prefix. The message goes out when the stream is
    // destroyed at the closing brace, ahead of the end line.
    if (m_timing) {
        QDebug stream = QMessageLogger().debug();
        stream.noquote() << indent();
        stream.quote() << m_timer.elapsed() << QStringLiteral("ms");
    }
    decreaseIndentLevel();
    _trace(QStringLiteral("end"));
}

void CTraceFunctionHelper::trace(const QString& text)
{
    const QString line = currentThread() + spaces(3) + currentTime() + spaces(3) + indent() + text;
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    QMessageLogger().debug("%s", line.toLocal8Bit().constData());
}

void CTraceFunctionHelper::_trace(const QString& text) const
{
    if (m_className.isEmpty())
        trace(m_functionName + space() + text);
    else
        trace(m_className + QStringLiteral("::") + m_functionName + space() + text);
}

QString CTraceFunctionHelper::currentThread()
{
    // Identifies the thread by the address of its QThread object, not by the system's thread id.
    return QStringLiteral("#%1").arg(traceAddress(QThread::currentThread()));
}

QString CTraceFunctionHelper::currentTime()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString CTraceFunctionHelper::indent()
{
    return spaces(g_indentLevel.load() * indentWidth());
}

int CTraceFunctionHelper::indentWidth()
{
    return 3;
}

QString CTraceFunctionHelper::space()
{
    return QStringLiteral(" ");
}

QString CTraceFunctionHelper::spaces(int count)
{
    // A count of zero or less gives an empty string, so a level of -1 (count -3) simply means no
    // indentation.
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

void CTraceFunctionHelper::increaseIndentLevel()
{
    ++g_indentLevel;
}

void CTraceFunctionHelper::decreaseIndentLevel()
{
    --g_indentLevel;
}

int CTraceFunctionHelper::indentLevel()
{
    return g_indentLevel.load();
}

// Prefers the object name, then the run-time class name; null gives an empty string. A class
// without Q_OBJECT reports its nearest base that has it.
QString CTraceFunctionHelper::extendedClassName(const QObject* object)
{
    if (!object)
        return QString();
    const QString name = object->objectName();
    if (!name.isEmpty())
        return name;
    return QString::fromLatin1(object->metaObject()->className());
}

void CTraceFunctionHelper::notify_signal(const QObject* sender, const QString& senderName,
                                         const QObject* receiver, const QString& receiverName,
                                         const QString& signal, const QString& arguments)
{
    Q_UNUSED(receiver);
    Q_UNUSED(receiverName);
    QString text;
    if (sender)
        text += QStringLiteral("#%1:").arg(traceAddress(sender));
    if (!senderName.isEmpty())
        text += senderName;
    // Arguments appear only along with a signal name, for example "#00001a2b:Motor emitted signal
    // moved (5)".
    if (!signal.isEmpty()) {
        text += QStringLiteral(" emitted signal ") + signal;
        if (!arguments.isEmpty())
            text += QStringLiteral(" (%1)").arg(arguments);
    }
    trace(text);
}

void CTraceFunctionHelper::notify_slot(const QObject* receiver, const QString& receiverName,
                                       const QString& signal, const QString& arguments)
{
    QString text;
    if (receiver)
        text += QStringLiteral("#%1:").arg(traceAddress(receiver));
    if (!receiverName.isEmpty())
        text += receiverName;
    if (!signal.isEmpty()) {
        text += QStringLiteral(" received signal ") + signal;
        if (!arguments.isEmpty())
            text += QStringLiteral(" (%1)").arg(arguments);
    }
    trace(text);
}

// The level does not filter anything here: each call writes a line.
void CTraceFunctionHelper::notify_state(int level, const QObject* object, const QString& className,
                                        const QString& state)
{
    Q_UNUSED(level);
    Q_UNUSED(object);
    trace(className + QStringLiteral(" >>> ") + state);
}

} // namespace TLV_Common
