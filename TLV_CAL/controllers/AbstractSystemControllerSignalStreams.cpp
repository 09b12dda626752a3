// Signal streams: the channel queries and the data connections.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <memory>

namespace TLV_CAL {

// --- signal streams ---------------------------------------------------------

namespace {

// Walks Kovlink's channel-type list, skipping empty entries, until `visit`
// answers true; false when there is no list. The list is freed on every path.
bool forEachTssChannel(HController handle, const std::function<bool(const TLV_TSSCHANNELINFO&)>& visit)
{
    std::unique_ptr<TLV_TSSINFO, void (*)(TLV_TSSINFO*)> info(GetTssInfo(handle), &DestroyTssInfo);
    if (!info)
        return false;
    for (int i = 0; i < info->count && info->channels; ++i) {
        const TLV_TSSCHANNELINFO* channel = info->channels[i];
        if (channel && visit(*channel))
            break;
    }
    return true;
}

QString tssText(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QStringList tssAxes(const TLV_TSSCHANNELINFO& channel)
{
    QStringList axes;
    for (int i = 0; i < channel.axisCount && channel.axes; ++i)
        axes << tssText(channel.axes[i]);
    return axes;
}

} // namespace

QStringList CAbstractSystemController::getTssChannels()
{
    QStringList channels;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            channels << tssText(channel.name);
            return false;
        });
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("tssChannels: %1").arg(channels.join(QLatin1Char(';'))));
    return channels;
}

QList<QPair<QString, QString>> CAbstractSystemController::getTssChannelInfo()
{
    QList<QPair<QString, QString>> channels;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            channels.append(qMakePair(tssText(channel.name), tssText(channel.type)));
            return false;
        });
    return channels;
}

QStringList CAbstractSystemController::getTssAxes(const QString& channelName)
{
    QStringList axes;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            if (tssText(channel.name) == channelName)
                axes << tssAxes(channel);
            return false;
        });
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("tssAxes: %1").arg(axes.join(QLatin1Char(';'))));
    return axes;
}

bool CAbstractSystemController::hasTssChannel(const QString& channelName)
{
    bool found = false;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            found = tssText(channel.name) == channelName;
            return found;
        });
    return found;
}

bool CAbstractSystemController::tssChannelHasAxis(const QString& channelName, const QString& axisName)
{
    bool found = false;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            found = tssText(channel.name) == channelName && tssAxes(channel).contains(axisName);
            return found;
        });
    return found;
}

QString CAbstractSystemController::getTssInfo()
{
    if (!connectedWithHandle())
        return QString();
    QString text = QStringLiteral("The controller %1 supports the following timed signal streams:\n").arg(getName());
    std::unique_ptr<TLV_TSSINFO, void (*)(TLV_TSSINFO*)> info(GetTssInfo(getControllerHandle()), &DestroyTssInfo);
    if (!info)
        return text;
    if (info->count < 1 || !info->channels)
        return text + QStringLiteral("   No TimedSignalStream-Types found\n");
    for (int i = 0; i < info->count; ++i) {
        const TLV_TSSCHANNELINFO* channel = info->channels[i];
        if (!channel)
            continue;
        text += QStringLiteral("   Channeltype %1\n").arg(i + 1);
        text += QStringLiteral("      Name:                    %1\n").arg(tssText(channel->name));
        text += QStringLiteral("      GetCoordinateSystemName: %1\n").arg(tssText(channel->type));
        const QStringList axes = tssAxes(*channel);
        if (axes.isEmpty())
            text += QStringLiteral("         No Axisnames found\n");
        for (int axis = 0; axis < axes.size(); ++axis)
            text += QStringLiteral("         Axis %1: %2\n").arg(axis).arg(axes.at(axis));
    }
    return text;
}

int CAbstractSystemController::requestTssDataConnection(const QString& channelName, const QString& channelSpecifier)
{
    if (!connectedWithHandle())
        return NoTssConnection;
    const QByteArray channel = channelName.toUtf8();
    const QByteArray specifier = channelSpecifier.toUtf8();
    int id = NoTssConnection;
    const int result = RequestTssDataConnection(getControllerHandle(), channel.constData(), specifier.constData(), &id);
    if (result == 0)
        return id;
    CCALMessageHandler::instance()->appendKovlinkError(
        result, this, QStringLiteral("TLV_CAL::CAbstractSystemController::requestTssDataConnection()"),
        QStringLiteral("RequestTssDataConnection"));
    return NoTssConnection;
}

bool CAbstractSystemController::cancelTssDataConnection(int connectionId)
{
    const SystemControllerConnectionState state = getConnectionState();
    if ((state != Connected && state != Disconnecting) || getControllerHandle() == TLV_INVALID_HANDLE_VALUE
        || connectionId == NoTssConnection)
        return false;
    const int result = CancelTssDataConnection(getControllerHandle(), connectionId);
    if (result == 0)
        return true;
    CCALMessageHandler::instance()->appendKovlinkError(
        result, this, QStringLiteral("TLV_CAL::CAbstractSystemController::cancelTssDataConnection()"),
        QStringLiteral("CancelTssDataConnection"));
    return false;
}

} // namespace TLV_CAL
