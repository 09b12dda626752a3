#pragma once

#include <QObject>
#include <QString>

class IMessageAppender;

// The plug-in's one message handler: every class reports through it to the
// host's message view, naming the plug-in object as the sender. Without the
// host's message interface the main text goes to the debug output.
class CPluginMessageHandler : public QObject
{
    Q_OBJECT
public:
    static CPluginMessageHandler* instance();

    // Takes the host's message interface from the plug-in's host; an object
    // without a host keeps the interface found before.
    void setPluginObject(QObject* pluginObject);

    void appendError(const QString& caller, const QString& error, const QString& description,
                     const QString& remedy);
    void appendWarning(const QString& caller, const QString& warning, const QString& description,
                       const QString& remedy);
    void appendInformation(const QString& caller, const QString& information, const QString& description);
    void appendException(const QString& caller, const QString& details = QString());

private:
    CPluginMessageHandler() = default;

    QObject* m_PluginObject = nullptr;
    IMessageAppender* m_Appender = nullptr;
};
