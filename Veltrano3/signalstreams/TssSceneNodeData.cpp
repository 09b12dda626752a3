/*
 * Keeps a node's channel data as passed in and derives the readable name on demand.
 */
#include "Veltrano3/signalstreams/TssSceneNodeData.h"

CTssSceneNodeData::CTssSceneNodeData(TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                     const QString& channelName, const QString& additionalText)
    : m_controller(controller)
    , m_channelId(channelId)
    , m_channelName(channelName)
    , m_additionalText(additionalText)
{
}

CTssSceneNodeData::~CTssSceneNodeData() = default;

QString CTssSceneNodeData::displayName() const
{
    // replace() changes the string in place, so it works on a copy: "Laser_Power" becomes "Laser
    // Power".
    QString name = m_channelName;
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}
