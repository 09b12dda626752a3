/*
 * Parses raw controller messages line by line and fills in names and texts from four XML tables
 * held in memory. A message's symbolic name finds its record, whose ids then lead to the severity,
 * facility and text tables. format_message loads the tables on demand, and formatControllerMessage
 * and format_messages both feed it. Three locks keep apart the shared instance, the loading of the
 * tables and the input and output lists.
 */
#include "QorWidgets/consumers/MsgXmlPool.h"

#include "QorWidgets/helpers/EnvironmentVariable.h"
#include "QorWidgets/helpers/TimeStamp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <vector>

// Describes one table file: its path below the search folder, the element that forms a record, the
// child that gives the key, and the children to store. The order of fields fixes the positions
// that the enums below use.
struct QorMsgXmlPool::TableLayout
{
    QString file;
    QString record;
    QString key;
    QStringList fields;
};

namespace {

QorMsgXmlPool* g_Pool = nullptr;
std::mutex g_PoolLock;

void releasePool()
{
    // The lock guards the pointer. Clearing it lets a later instance call build a new pool and
    // register this routine again.
    std::lock_guard<std::mutex> guard(g_PoolLock);
    if (g_Pool) {
        g_Pool->deleteLater();
        g_Pool = nullptr;
    }
}

// Field positions within the records.
enum { MessageId = 0, SeverityId = 1, FacilityId = 2 };
// These numbers index the field lists set up in load_tables and have to change with them:
// FacilityId is 2 because it is the third name listed for tblMessages.
enum { SeverityName = 0 };
enum { FacilityName = 0 };
enum { TextCause = 1, TextText = 2 };

// Gives an empty string for an unknown key or a record that is too short, so a missing table
// leaves a gap in the line and does not stop the formatting.
QString field(const QMap<QString, QStringList>& map, const QString& key, int index)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd() || index >= found->size())
        return QString();
    return found->at(index);
}

} // namespace

QorMsgXmlPool::QorMsgXmlPool(QObject* parent)
    : QObject(parent)
{
}

QorMsgXmlPool::~QorMsgXmlPool() = default;

QorMsgXmlPool* QorMsgXmlPool::instance()
{
    std::lock_guard<std::mutex> guard(g_PoolLock);
    if (!g_Pool) {
        g_Pool = new QorMsgXmlPool(nullptr);
        // The first call may come from a callback thread. Moving the pool to the application's
        // thread lets its deferred deletion be handled there; Qt allows the move only for an
        // object without a parent, and only from the thread it lives in.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (g_Pool->thread() != application->thread())
                g_Pool->moveToThread(application->thread());
        }
        qAddPostRoutine(&releasePool);
    }
    return g_Pool;
}

bool QorMsgXmlPool::formatControllerMessage(HController hc, int messageId, QString& line)
{
    const int length = GetSysMsgRawTextLen(hc, messageId);
    if (length < 1 || length > 99999)
        return false;
    // For a length of 10 this makes 12 zeroed bytes. The call is told of 11, and byte 10 is set to
    // zero afterwards, so the conversion below ends there at the latest.
    QByteArray raw(length + 2, '\0');
    if (GetSysMsgRawText(hc, messageId, raw.data(), length + 1) != 0)
        return false;
    raw[length] = '\0';
    line = instance()->format_message(QString::fromUtf8(raw.constData())).join(QLatin1Char(' '));
    return true;
}

QString QorMsgXmlPool::time_stamp()
{
    return time_stamp(QDateTime::currentDateTime());
}

QString QorMsgXmlPool::time_stamp(const QDateTime& time)
{
    return QorWidgets::timeStampText(tr("%1/%2/%3  %4:%5:%6"), time);
}

QString QorMsgXmlPool::designer_folder()
{
    const QStringList entries = getEnvironmentVariable(QStringLiteral("QT_PLUGIN_PATH"))
                                    .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Takes the first entry without checking that the folder exists: "/a:/b" gives "/a/designer".
    if (entries.isEmpty())
        return QCoreApplication::applicationDirPath();
    return entries.first() + QStringLiteral("/designer");
}

QString QorMsgXmlPool::tableFilePath(const QString& relativePath)
{
    // QT_PLUGIN_PATH is a list: each entry's designer folder in turn.
    const QStringList entries = getEnvironmentVariable(QStringLiteral("QT_PLUGIN_PATH"))
                                    .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first folder that has the file wins. The search is made for each table separately, so
    // the four files may come from different folders.
    for (const QString& entry : entries) {
        const QString candidate = entry + QStringLiteral("/designer") + relativePath;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // Returned unchecked; if the file is not there either, loadTable reports that it cannot be
    // opened.
    return QCoreApplication::applicationDirPath() + relativePath;
}

bool QorMsgXmlPool::is_loaded() const
{
    std::lock_guard<std::mutex> guard(m_tableLock);
    return m_loaded;
}

void QorMsgXmlPool::unload_tables()
{
    std::lock_guard<std::mutex> guard(m_tableLock);
    m_messages.clear();
    m_severities.clear();
    m_facilities.clear();
    m_texts.clear();
    m_loaded = false;
}

void QorMsgXmlPool::load_tables()
{
    QStringList problems;
    {
        std::lock_guard<std::mutex> guard(m_tableLock);
        // Checked under the lock, so a thread that arrives during loading waits and then finds
        // complete tables.
        if (m_loaded)
            return;
        const std::vector<std::pair<TableLayout, TableMap*>> tables = {
            {{QStringLiteral("/ErrorDB_XML/tblMessages.xml"), QStringLiteral("tblMessages"),
              QStringLiteral("SymbolicName"),
              {QStringLiteral("MessageId"), QStringLiteral("SeverityId"), QStringLiteral("FacilityId")}},
             &m_messages},
            {{QStringLiteral("/ErrorDB_XML/tblSeverityNames.xml"), QStringLiteral("tblSeverityNames"),
              QStringLiteral("SeverityId"), {QStringLiteral("Severity"), QStringLiteral("SeverityValue")}},
             &m_severities},
            {{QStringLiteral("/ErrorDB_XML/tblFacilityNames.xml"), QStringLiteral("tblFacilityNames"),
              QStringLiteral("FacilityId"), {QStringLiteral("Facility"), QStringLiteral("FacilityValue")}},
             &m_facilities},
            {{QStringLiteral("/ErrorDB_XML/tblMessageLanguage.xml"), QStringLiteral("tblMessageLanguage"),
              QStringLiteral("MessageId"),
              {QStringLiteral("LanguageId"), QStringLiteral("Cause"), QStringLiteral("Text")}},
             &m_texts},
        };
        for (const auto& table : tables)
            loadTable(table.first, *table.second, problems);
        // Set even if a file failed, so its problem is reported once and not for every message;
        // only unload_tables brings another try.
        m_loaded = true;
    }
    // Outside the lock: a receiver may format right away.
    for (const QString& problem : problems)
        emit xml_pool_message(problem);
}

void QorMsgXmlPool::loadTable(const TableLayout& layout, TableMap& map, QStringList& problems)
{
    const QString path = tableFilePath(layout.file);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems << tr("Cannot open XML file %1:\n%2").arg(path, file.errorString());
        return;
    }
    QXmlStreamReader xml(&file);
    // The root may itself be a record; otherwise its direct children are searched for records.
    if (xml.readNextStartElement()) {
        if (xml.name() == layout.record) {
            readRecord(xml, layout, map);
        } else {
            // Elements other than records (an inline schema, say) are skipped
            // whole, so the records after them are still read.
            while (xml.readNextStartElement()) {
                if (xml.name() == layout.record)
                    readRecord(xml, layout, map);
                else
                    xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        problems << tr("Error while parsing XML file %1:\n%2").arg(path, xml.errorString());
}

void QorMsgXmlPool::readRecord(QXmlStreamReader& xml, const TableLayout& layout, TableMap& map)
{
    QString key;
    QStringList fields;
    // Every position gets an empty string first, so the fields keep their places when children are
    // missing or come in another order.
    for (int i = 0; i < layout.fields.size(); ++i)
        fields << QString();
    // Each branch below has to read its child through to the end tag, since the loop ends at the
    // record's own end tag. A record without a key is dropped.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const int index = layout.fields.indexOf(name);
        if (name == layout.key)
            key = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (index >= 0)
            fields[index] = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    // A later record with the same key replaces the earlier one.
    if (!key.isEmpty() && !xml.hasError())
        map.insert(key, fields);
}

// Keeps a stack of open messages, so lines between an inner begin and end belong to the inner
// message. A message reserves its place in the result when it opens, which puts an outer message
// before its sub-messages although it ends after them.
QStringList QorMsgXmlPool::format_message(const QString& rawText)
{
    load_tables();

    struct Message
    {
        int slot = -1;
        int firstLine = 0;
        QString stamp;
        // Starts as true, so a block without a NAME or MSG line takes the formatted branch with
        // empty parts.
        bool found = true;
        QString severity;
        QString facility;
        QString cause;
        QString text;
        QList<QPair<QString, QString>> arguments;
    };

    const QStringList lines = rawText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int count = lines.size();
    QStringList formatted;
    std::vector<Message> open;
    // The returned reference points into the vector and is valid only until the next message is
    // opened or closed.
    const auto openMessage = [&](int firstLine) -> Message& {
        Message message;
        message.slot = formatted.size();
        message.firstLine = firstLine;
        formatted << QString();
        open.push_back(message);
        return open.back();
    };
    // Lines that come before any begin marker open a message of their own.
    const auto current = [&](int line) -> Message& { return open.empty() ? openMessage(line) : open.back(); };

    int i = 0;
    while (i < count) {
        QString line = lines.at(i);
        if (line.startsWith(QLatin1String("ARGC="))) {
            const int wanted = line.mid(5).trimmed().toInt();
            // Never beyond the last line, whatever the count says.
            const int taken = qBound(0, wanted, count - i - 1);
            Message& message = current(i);
            for (int k = 1; k <= taken; ++k) {
                const QString argument = lines.at(i + k).trimmed();
                message.arguments << qMakePair(argument.section(QLatin1Char('='), 0, 0),
                                               argument.section(QLatin1Char('='), 1, 1));
            }
            i += wanted > 0 ? taken + 1 : 1;
            if (i >= count)
                break;
            // The line after the arguments is handled in this same pass, as a name or a marker.
            line = lines.at(i);
        }
        QString name;
        if (line.startsWith(QLatin1String("NAME=")))
            name = line.mid(5);
        else if (line.startsWith(QLatin1String("MSG=")))
            name = line.mid(4);
        // Begin and end markers match in either case and with spaces around them, whereas the
        // ARGC=, NAME= and MSG= prefixes have to match exactly at the start of the line.
        const QString keyword = line.trimmed().toUpper();
        if (!name.isNull()) {
            Message& message = current(i);
            message.stamp = time_stamp();
            const auto listed = m_messages.constFind(name.trimmed());
            message.found = listed != m_messages.constEnd();
            if (message.found) {
                const QStringList& record = *listed;
                message.severity = field(m_severities, record.value(SeverityId), SeverityName);
                message.facility = field(m_facilities, record.value(FacilityId), FacilityName);
                message.cause = field(m_texts, record.value(MessageId), TextCause);
                message.text = field(m_texts, record.value(MessageId), TextText);
            }
        } else if (keyword == QLatin1String("MESSAGEBEGIN")) {
            openMessage(i);
        } else if (keyword == QLatin1String("MESSAGEEND")) {
            // A copy, because the entry is removed from the stack next. An end marker with nothing
            // open creates an entry and removes it again, so the stack stays balanced.
            const Message message = current(i);
            open.pop_back();
            QString out;
            if (message.found) {
                QString text = message.text;
                // An argument line "P=5" turns each %P in the text into 5.
                for (const auto& argument : message.arguments)
                    text.replace(QLatin1Char('%') + argument.first, argument.second);
                // The four-argument form replaces all places in one pass, so percent signs within
                // the inserted texts are left as they are.
                out = QStringLiteral("%1: %2 - %3 - %4")
                          .arg(message.severity, message.facility, message.cause, text);
            } else if (open.empty()) {
                out = rawText;
                while (out.endsWith(QLatin1Char('\n')))
                    out.chop(1);
            } else {
                out = lines.mid(message.firstLine, i - message.firstLine + 1).join(QLatin1Char('\n'));
            }
            formatted[message.slot] = message.stamp.isEmpty() ? out : message.stamp + QLatin1Char(' ') + out;
        }
        ++i;
    }
    // A message that never ended gives its time stamp alone.
    for (const Message& message : open)
        formatted[message.slot] = message.stamp;
    // Drops places that stayed empty, such as a message that was neither named nor ended.
    formatted.removeAll(QString());
    return formatted;
}

void QorMsgXmlPool::set_input(const QStringList& rawTexts)
{
    std::lock_guard<std::mutex> guard(m_listLock);
    m_input = rawTexts;
}

QStringList QorMsgXmlPool::get_input() const
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return m_input;
}

QStringList QorMsgXmlPool::get_output() const
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return m_output;
}

void QorMsgXmlPool::format_messages()
{
    // Works on a copy, so the list lock is not held while formatting and a set_input made
    // meanwhile takes effect only on the next call.
    const QStringList input = get_input();
    QStringList output;
    // Appends a whole list, so the output has one entry per message and can be longer than the
    // input.
    for (const QString& rawText : input)
        output << format_message(rawText);
    std::lock_guard<std::mutex> guard(m_listLock);
    m_output = output;
}
