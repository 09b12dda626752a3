#pragma once

#include "Veltrano3/signalstreams/TssSampleSceneNode.h"

class CTssTemperatureOverCartesianSampleMaterial;

// A temperature sampled together with a position: round points coloured along
// a gradient between two temperatures.
class CTssTemperatureOverCartesianSampleSceneNode : public CTssSampleSceneNode
{
    Q_OBJECT

public:
    CTssTemperatureOverCartesianSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                                TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                                const QString& channelName, const QString& additionalText);

    CTssTemperatureOverCartesianSampleMaterial* material() const { return m_material; }

    // Group: the display name; "startTemperature", "endTemperature",
    // "startColor", "endColor" ("#rrggbbaa") and "pointSize".
    void saveMaterialProperties(QSettings* settings) override;
    void loadMaterialProperties(QSettings* settings) override;

private:
    CTssTemperatureOverCartesianSampleMaterial* m_material = nullptr;
};
