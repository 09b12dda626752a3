#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/NameReader.h"

#include <QObject>
#include <QString>

namespace TLV_Common {

// Stands in for the original sender of a report when the message manager
// reports about that report: the original object may be gone by then, its
// name was taken when the report was made.
class TLV_COMMON_EXPORT CReportedSender : public QObject, public INameReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_Common::INameReader)

public:
    explicit CReportedSender(QString name)
        : m_Name(std::move(name))
    {
    }

    QString getName() const override { return m_Name; }

private:
    QString m_Name;
};

} // namespace TLV_Common
