#include "TLV_Common/messages/MessageData.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageUtilities.h"

#include <QCoreApplication>

namespace TLV_Common {

namespace {

// Looked up once, when the library is loaded.
const QString g_UnknownText = QCoreApplication::translate("CMessageData", "Unknown");

bool isParameterNameCharacter(QChar character)
{
    return character.isUpper() || character.isDigit() || character == QLatin1Char('_');
}

} // namespace

CMessageData::CMessageData(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                           QString symbolicName, QString caller, CMessageDatabase* database)
    : CMessageData(parent, std::move(senderName), date, time, std::move(uptime), std::move(symbolicName),
                   std::move(caller), database, TMessageParameters())
{
}

CMessageData::CMessageData(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                           QString symbolicName, QString caller, CMessageDatabase* database,
                           TMessageParameters parameters)
    : CAbstractMessage(parent, std::move(senderName), date, time, std::move(uptime))
    , m_SymbolicName(std::move(symbolicName))
    , m_Caller(std::move(caller))
    , m_Database(database)
    , m_Parameters(std::move(parameters))
{
}

CMessageData::CMessageData(QString senderName, QDate date, QTime time, QString uptime, QString symbolicName,
                           QString caller, CMessageDatabase* database)
    : CMessageData(nullptr, std::move(senderName), date, time, std::move(uptime), std::move(symbolicName),
                   std::move(caller), database, TMessageParameters())
{
}

CMessageData::CMessageData(QString senderName, QDate date, QTime time, QString uptime, QString symbolicName,
                           QString caller, CMessageDatabase* database, TMessageParameters parameters)
    : CMessageData(nullptr, std::move(senderName), date, time, std::move(uptime), std::move(symbolicName),
                   std::move(caller), database, std::move(parameters))
{
}

QString CMessageData::getSymbolicName() const
{
    return m_SymbolicName;
}

QString CMessageData::getCaller() const
{
    return m_Caller;
}

QString CMessageData::getCaption() const
{
    if (!m_Database)
        return g_UnknownText;
    return substituteParameters(m_Database->getCaption(m_SymbolicName));
}

QString CMessageData::getCause() const
{
    if (!m_Database)
        return g_UnknownText;
    return substituteParameters(m_Database->getCause(m_SymbolicName));
}

QString CMessageData::getRemedy() const
{
    if (!m_Database)
        return g_UnknownText;
    return substituteParameters(m_Database->getRemedy(m_SymbolicName));
}

QString CMessageData::getFacility() const
{
    if (!m_Database)
        return g_UnknownText;
    return m_Database->getFacility(m_SymbolicName);
}

int CMessageData::getSeverityId() const
{
    if (m_SeverityId == SEVERITY_ID_NOT_DETERMINED) {
        m_SeverityId = m_Database
            ? CMessageUtilities::severityIdFromSeverityName(m_Database->getSeverity(m_SymbolicName))
            : SEVERITY_ID_UNKNOWN;
    }
    return m_SeverityId;
}

int CMessageData::getParameterCount() const
{
    return m_Parameters.count();
}

QString CMessageData::getParameterName(int index) const
{
    if (index < 0 || index >= m_Parameters.count())
        return QString("");
    return std::next(m_Parameters.cbegin(), index).key();
}

QVariant CMessageData::getParameterValue(int index) const
{
    if (index < 0 || index >= m_Parameters.count())
        return QVariant(QString(""));
    return std::next(m_Parameters.cbegin(), index).value();
}

QVariant CMessageData::getParameterValue(const QString& name) const
{
    const auto it = m_Parameters.constFind(name);
    if (it == m_Parameters.cend())
        return QVariant(QString(""));
    return it.value();
}

QString CMessageData::getParameterValueAsString(const QString& name) const
{
    return getParameterValue(name).toString();
}

bool CMessageData::hasParameter(const QString& name) const
{
    return m_Parameters.contains(name);
}

TMessageParameters& CMessageData::getParameters()
{
    return m_Parameters;
}

CMessageDatabase* CMessageData::getMessageDatabase() const
{
    return m_Database;
}

QString CMessageData::substituteParameters(const QString& text) const
{
    QString result = text;
    try {
        int position = result.indexOf(QLatin1Char('%'));
        int substitutions = 0;
        while (position >= 0 && substitutions < MaximumSubstitutions) {
            int end = position + 1;
            while (end < result.size() && isParameterNameCharacter(result.at(end)))
                ++end;
            const QString name = result.mid(position + 1, end - position - 1);
            const auto it = m_Parameters.constFind(name);
            const QString value = it == m_Parameters.cend() ? QString() : it.value().toString();
            result.replace(position, end - position, value);
            ++substitutions;
            // Rescan from the start of the replacement: values may hold placeholders too.
            position = result.indexOf(QLatin1Char('%'), position);
        }
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(
            const_cast<CMessageData*>(this), QStringLiteral("TLV_Common::CMessageData::substituteParameters()"));
    }
    return result;
}

} // namespace TLV_Common
