#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QPointer>
#include <QString>

// What every signal-stream scene node knows of its channel besides its
// scene-node base.
class CTssSceneNodeData
{
public:
    CTssSceneNodeData(TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                      const QString& channelName, const QString& additionalText);
    virtual ~CTssSceneNodeData();

    TLV_CAL::CAbstractSystemController* controller() const { return m_controller.data(); }
    unsigned int channelId() const { return m_channelId; }
    QString channelName() const { return m_channelName; }
    // The channel name with every "_" shown as a blank; everything the user
    // reads and the display settings use it.
    QString displayName() const;
    QString additionalText() const { return m_additionalText; }

private:
    // Not owned; null once the controller is gone.
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    unsigned int m_channelId = 0;
    QString m_channelName;
    QString m_additionalText;
};
