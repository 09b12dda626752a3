/*
 * Registers the types that signals carry across threads. The names must be spelled as in the
 * signals, since Qt may look a type up by name when it queues a call.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/PluginMetaTypes.h"

#include <QAbstractSocket>
#include <QVector4D>
#include <QVector>

void registerQmdViewsPluginMetaTypes()
{
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<QVector4D>("QVector4D");
    qRegisterMetaType<QVector<QVector4D>>("QVector<QVector4D>");
    qRegisterMetaType<HController>("HController");
    qRegisterMetaType<HDevice>("HDevice");
    qRegisterMetaType<HNodeObject>("HNodeObject");
    qRegisterMetaType<TLV_DEVICE_ACTIVATION_STATE>("TLV_DEVICE_ACTIVATION_STATE");
}
