/*
 * Creates the one message handler on first use and routes messages either to the host or to the
 * debug output. The append methods share the sender and the interface that setPluginObject()
 * stores, so that call has to come before messages can reach the host.
 */
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"

#include "Veltrano3/interfaces/IMessageAppender.h"
#include "Veltrano3/interfaces/IPluginHost.h"

#include <QDebug>

namespace {

// Returns a reference to the pointer itself, so instance() can fill it and the holder's destructor
// can clear it.
CPluginMessageHandler*& handlerPointer()
{
    static CPluginMessageHandler* handler = nullptr;
    return handler;
}

// Hands the handler to the event loop at process exit.
struct HandlerHolder
{
    ~HandlerHolder()
    {
        if (CPluginMessageHandler*& handler = handlerPointer()) {
            handler->deleteLater();
            handler = nullptr;
        }
    }
};

} // namespace

CPluginMessageHandler* CPluginMessageHandler::instance()
{
    static HandlerHolder holder;
    CPluginMessageHandler*& handler = handlerPointer();
    if (!handler)
        handler = new CPluginMessageHandler;
    return handler;
}

void CPluginMessageHandler::setPluginObject(QObject* pluginObject)
{
    if (!pluginObject)
        return;
    // Stored before the host is looked up, so the sender is known even if no interface is found.
    m_PluginObject = pluginObject;
    IPluginHost* plugin = qobject_cast<IPluginHost*>(pluginObject);
    if (!plugin)
        return;
    // A host without the message interface turns the cast into null, which also replaces an
    // interface found earlier.
    if (QObject* host = plugin->getPluginHost())
        m_Appender = qobject_cast<IMessageAppender*>(host);
}

void CPluginMessageHandler::appendError(const QString& caller, const QString& error, const QString& description,
                                        const QString& remedy)
{
    if (m_Appender)
        m_Appender->appendPluginError(m_PluginObject, caller, error, description, remedy);
    else
        qDebug().noquote() << QStringLiteral("Error - ") + error;
}

void CPluginMessageHandler::appendWarning(const QString& caller, const QString& warning,
                                          const QString& description, const QString& remedy)
{
    if (m_Appender)
        m_Appender->appendPluginWarning(m_PluginObject, caller, warning, description, remedy);
    else
        qDebug().noquote() << QStringLiteral("Warning - ") + warning;
}

void CPluginMessageHandler::appendInformation(const QString& caller, const QString& information,
                                              const QString& description)
{
    if (m_Appender)
        m_Appender->appendPluginInformation(m_PluginObject, caller, information, description);
    else
        qDebug().noquote() << QStringLiteral("Information - ") + information;
}

void CPluginMessageHandler::appendException(const QString& caller, const QString& details)
{
    // The details reach the host only; the debug line names just the caller.
    if (m_Appender)
        m_Appender->appendPluginException(m_PluginObject, caller, details);
    else
        qDebug().noquote() << QStringLiteral("Exception error in ") + caller;
}
