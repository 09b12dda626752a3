#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/AbstractMessage.h"

namespace TLV_Common {

class CMessageFactory;

// Groups child messages (its QObject children) under a context name.
class TLV_COMMON_EXPORT CMessageContext : public CAbstractMessage
{
    Q_OBJECT

public:
    QString getContextName() const;

    QString getSymbolicName() const override;   // always "FW_CONTEXT"
    QString getCaption() const override;        // the context name
    int getSeverityId() const override;         // highest child severity, fixed at first query
    QString getFacility() const override;       // facility of the first child

protected:
    friend class CMessageFactory;

    CMessageContext(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                    QString contextName);
    CMessageContext(QString senderName, QDate date, QTime time, QString uptime, QString contextName);

private:
    QString m_ContextName;
};

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::CMessageContext*)
