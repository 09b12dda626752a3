#pragma once

#include <QString>
#include <QtPlugin>

// Messages of plug-ins for the host's message list. The place is the
// reporting class, two colons, the method and "()".
class IMessageAppender
{
public:
    virtual ~IMessageAppender() = default;
    virtual void appendPluginException(QObject* sender, QString place, QString details) = 0;
    virtual void appendPluginError(QObject* sender, QString place, QString error, QString description,
                                   QString remedy) = 0;
    virtual void appendPluginWarning(QObject* sender, QString place, QString warning, QString description,
                                     QString remedy) = 0;
    virtual void appendPluginInformation(QObject* sender, QString place, QString information,
                                         QString description) = 0;
};

#define IMessageAppender_iid "telvor.IMessageAppender/1.0"
Q_DECLARE_INTERFACE(IMessageAppender, IMessageAppender_iid)
