#include "TLV_Common/messages/MessageLogFile.h"

#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace TLV_Common {

namespace {

void writeMessage(QXmlStreamWriter& writer, const CAbstractMessage* message)
{
    if (const auto* data = qobject_cast<const CMessageData*>(message)) {
        writer.writeStartElement(QStringLiteral("MESSAGE"));
        writer.writeAttribute(QStringLiteral("Name"), data->getSymbolicName());
        writer.writeAttribute(QStringLiteral("Sender"), data->getSenderName());
        writer.writeAttribute(QStringLiteral("Caller"), data->getCaller());
        writer.writeAttribute(QStringLiteral("Facility"), data->getFacility());
        for (int index = 0; index < data->getParameterCount(); ++index) {
            writer.writeStartElement(QStringLiteral("PARAM"));
            writer.writeAttribute(QStringLiteral("Name"), data->getParameterName(index));
            writer.writeAttribute(QStringLiteral("Value"), data->getParameterValue(index).toString());
            writer.writeEndElement();
        }
    } else if (const auto* context = qobject_cast<const CMessageContext*>(message)) {
        writer.writeStartElement(QStringLiteral("CONTEXT"));
        writer.writeAttribute(QStringLiteral("Name"), context->getContextName());
        writer.writeAttribute(QStringLiteral("Sender"), context->getSenderName());
    } else {
        return;
    }
    for (const QObject* child : message->children()) {
        if (const auto* childMessage = qobject_cast<const CAbstractMessage*>(child))
            writeMessage(writer, childMessage);
    }
    writer.writeEndElement();
}

} // namespace

CMessageLogFile::CMessageLogFile(QString filePath)
    : m_FilePath(std::move(filePath))
{
}

QString CMessageLogFile::recordText(const CAbstractMessage* message)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("SYSMESSAGE"));
    writer.writeAttribute(QStringLiteral("Date"), message->getNativeDateString());
    writer.writeAttribute(QStringLiteral("Time"), message->getNativeTimeString());
    writer.writeAttribute(QStringLiteral("Uptime"), message->getUptime());
    writeMessage(writer, message);
    writer.writeEndElement();
    // The writer starts a document with a line break; records are separated by ours.
    while (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return text;
}

bool CMessageLogFile::append(const CAbstractMessage* message)
{
    if (!message)
        return false;
    const QByteArray record = recordText(message).toUtf8() + '\n';
    QMutexLocker locker(&m_Lock);
    QFile file(m_FilePath);
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (isNew)
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    file.write(record);
    file.close();
    return true;
}

} // namespace TLV_Common
