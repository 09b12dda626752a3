/*
 * Parses a translation file into a DOM tree and walks the children of its root. For each context
 * element the fields are cleared, filled from the element's messages and announced with
 * contextNodeProcessed, whose receiver reads them through the getters. The fields hold one context
 * at a time, so a receiver has to fetch them during the signal; a slot that runs later would find
 * them cleared or overwritten.
 */
#include "TLV_Common/messages/TsFileProcessor.h"

#include "TLV_Common/messages/CommonMessageHandler.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

namespace TLV_Common {

namespace {
const QString kCaller = QStringLiteral("CTsFileProcessor::execute()");
}

CTsFileProcessor::CTsFileProcessor(const QString& fileName)
    : QObject(nullptr)
    , m_FileName(fileName)
{
}

bool CTsFileProcessor::execute()
{
    // An empty name gets its own report, distinct from that of a file that cannot be opened.
    if (m_FileName.isEmpty()) {
        CCommonMessageHandler::instance()->appendMessage(WCL_InvalidFilename, this, kCaller,
                                                         QStringLiteral("FILE"), m_FileName);
        return false;
    }

    QFile file(m_FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CCommonMessageHandler::instance()->appendMessage(WCL_FileReadError, this, kCaller,
                                                         QStringLiteral("FILE"), m_FileName);
        return false;
    }

    QDomDocument document;
    QString errorText;
    int errorLine = 0;
    int errorColumn = 0;
    // Namespace processing is off, so the tag names compared below are the names as written in the
    // file.
    if (!document.setContent(&file, false, &errorText, &errorLine, &errorColumn)) {
        file.close();
        CCommonMessageHandler::instance()->appendMessage(WCL_ErrorParsingXMLData, this, kCaller,
                                                         QStringLiteral("ERRORDESCRIPTION"), errorText,
                                                         QStringLiteral("LINE"), QString::number(errorLine),
                                                         QStringLiteral("COLUMN"), QString::number(errorColumn));
        return false;
    }
    file.close();

    const QDomElement root = document.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Clearing comes before the tag test, so a context without a remedy, for example, does not
        // show the one of its predecessor. After a trailing node of another kind the getters
        // return empty strings.
        resetContext();
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("context"))
            continue;
        readContext(element);
        emit contextNodeProcessed(this);
    }
    // Also reached when the root holds no context at all; success means that the file was parsed,
    // not that anything was announced.
    return true;
}

void CTsFileProcessor::resetContext()
{
    m_ContextName.clear();
    m_Severity.clear();
    m_Facility.clear();
    m_Caption.clear();
    m_Cause.clear();
    m_Remedy.clear();
}

// A context may hold several messages, each adding one part, so the fields build up over the whole
// loop.
void CTsFileProcessor::readContext(const QDomElement& context)
{
    for (QDomElement child = context.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("name"))
            m_ContextName = child.text();
        else if (tag == QLatin1String("message"))
            readMessage(child);
    }
}

// Collects the child elements first and assigns the text afterwards, so their order within the
// message does not matter.
void CTsFileProcessor::readMessage(const QDomElement& message)
{
    QString source;
    QString translation;
    QString translationType;
    QString part;
    for (QDomElement child = message.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("source")) {
            source = child.text();
        } else if (tag == QLatin1String("translation")) {
            translation = child.text();
            translationType = child.attribute(QStringLiteral("type"));
        } else if (tag == QLatin1String("extra-part")) {
            part = child.text();
        } else if (tag == QLatin1String("extra-severity")) {
            // Severity and facility belong to the context, not to the part: they are stored
            // whatever extra-part says, and the last message that has them wins.
            m_Severity = child.text();
        } else if (tag == QLatin1String("extra-facility")) {
            m_Facility = child.text();
        }
    }

    // A translation marked "unfinished" is passed over even when it has text, so the user sees the
    // source text in its place.
    const QString text = (translationType == QLatin1String("unfinished") || translation.isEmpty()) ? source
                                                                                                   : translation;
    // Text with another part name, or with none, is dropped.
    if (part == QLatin1String("caption"))
        m_Caption = text;
    else if (part == QLatin1String("cause"))
        m_Cause = text;
    else if (part == QLatin1String("remedy"))
        m_Remedy = text;
}

} // namespace TLV_Common
