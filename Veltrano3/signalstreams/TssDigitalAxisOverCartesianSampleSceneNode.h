#pragma once

#include "Veltrano3/signalstreams/TssSampleSceneNode.h"

class CTssDigitalAxisOverCartesianSampleMaterial;

// A digital signal sampled together with a position (a combination channel
// such as "TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ"): a circle
// where the signal was switched on, a hatch cross where it was switched off.
class CTssDigitalAxisOverCartesianSampleSceneNode : public CTssSampleSceneNode
{
    Q_OBJECT

public:
    CTssDigitalAxisOverCartesianSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                                TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                                const QString& channelName, const QString& additionalText);

    // The colour of the channel's layer: the default of the stored colour.
    void setLayerColor(const QColor& color) { m_layerColor = color; }
    QColor layerColor() const { return m_layerColor; }
    CTssDigitalAxisOverCartesianSampleMaterial* material() const { return m_material; }

    // Group: the display name; "symbolColor" ("#rrggbbaa"), "symbolRadius".
    // Loading also sets lines 3 pixels wide without smoothing.
    void saveMaterialProperties(QSettings* settings) override;
    void loadMaterialProperties(QSettings* settings) override;

public slots:
    // Empties the channel's ring, so that every symbol disappears.
    void clearDigitalTssDataVectorEditor();

private:
    void applyLineSettings();

    QColor m_layerColor = Qt::black;
    CTssDigitalAxisOverCartesianSampleMaterial* m_material = nullptr;
};
