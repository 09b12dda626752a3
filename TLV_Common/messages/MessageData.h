#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QVariant>

namespace TLV_Common {

class CMessageDatabase;
class CMessageFactory;

// One message: identifier, caller, parameters and the database that gives
// its texts. Caption, cause and remedy have "%NAME" placeholders replaced by
// the parameter values.
class TLV_COMMON_EXPORT CMessageData : public CAbstractMessage
{
    Q_OBJECT

public:
    // Replacements allowed per text. Inserted values are scanned again, so a
    // value that contains its own placeholder would never end otherwise.
    static constexpr int MaximumSubstitutions = 64;

    QString getSymbolicName() const override;
    QString getCaller() const;
    QString getCaption() const override;
    QString getCause() const;
    QString getRemedy() const;
    QString getFacility() const override;
    int getSeverityId() const override;

    int getParameterCount() const;
    QString getParameterName(int index) const;
    QVariant getParameterValue(int index) const;
    QVariant getParameterValue(const QString& name) const;
    QString getParameterValueAsString(const QString& name) const;
    bool hasParameter(const QString& name) const;

protected:
    friend class CMessageFactory;

    CMessageData(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                 QString symbolicName, QString caller, CMessageDatabase* database);
    CMessageData(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                 QString symbolicName, QString caller, CMessageDatabase* database, TMessageParameters parameters);
    CMessageData(QString senderName, QDate date, QTime time, QString uptime,
                 QString symbolicName, QString caller, CMessageDatabase* database);
    CMessageData(QString senderName, QDate date, QTime time, QString uptime,
                 QString symbolicName, QString caller, CMessageDatabase* database, TMessageParameters parameters);

    TMessageParameters& getParameters();
    CMessageDatabase* getMessageDatabase() const;

private:
    QString substituteParameters(const QString& text) const;

    QString m_SymbolicName;
    QString m_Caller;
    CMessageDatabase* m_Database = nullptr;
    TMessageParameters m_Parameters;
};

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::CMessageData*)
