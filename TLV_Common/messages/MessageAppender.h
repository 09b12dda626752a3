#pragma once

#include "TLV_Common/messages/MessageTypes.h"

#include <QString>

class QObject;

namespace TLV_Common {

// The reporting interface of every module's message handler.
class IMessageAppender
{
public:
    virtual TMessageTime getUptime() = 0;
    virtual TMessageTime getStartTime() = 0;
    virtual void setStartTime(const TMessageTime& startTime) = 0;
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                               const QString& name1, const QString& value1,
                               const QString& name2, const QString& value2,
                               const QString& name3, const QString& value3) = 0;
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                               const QString& name1, const QString& value1,
                               const QString& name2, const QString& value2) = 0;
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                               const QString& name1, const QString& value1) = 0;
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller) = 0;
    virtual void appendException(QObject* sender, const QString& caller, const QString& details) = 0;
    virtual void appendException(QObject* sender, const QString& caller) = 0;
};

} // namespace TLV_Common
