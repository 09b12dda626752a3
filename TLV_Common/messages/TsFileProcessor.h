#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QString>

class QDomElement;

namespace TLV_Common {

// Reads one message file (Qt Linguist XML). Every translation context is one
// message identifier; contextNodeProcessed announces each context once read.
class TLV_COMMON_EXPORT CTsFileProcessor : public QObject
{
    Q_OBJECT

public:
    explicit CTsFileProcessor(const QString& fileName);

    // Reads the file; false (and a report) when it is unnamed, unreadable or
    // not well-formed. The whole document is parsed before any context is
    // announced.
    bool execute();

    QString getFileName() const { return m_FileName; }
    QString getContextName() const { return m_ContextName; }
    QString getSeverity() const { return m_Severity; }
    QString getFacility() const { return m_Facility; }
    QString getCaption() const { return m_Caption; }
    QString getCause() const { return m_Cause; }
    QString getRemedy() const { return m_Remedy; }

signals:
    void contextNodeProcessed(QObject* sender);

private:
    void resetContext();
    void readContext(const QDomElement& context);
    void readMessage(const QDomElement& message);

    QString m_FileName;
    QString m_ContextName;
    QString m_Severity;
    QString m_Facility;
    QString m_Caption;
    QString m_Cause;
    QString m_Remedy;
};

} // namespace TLV_Common
