#pragma once

#include "Veltrano3/signalstreams/TssSampleSceneNode.h"

class CTssCartesianSampleMaterial;

// The positions of a cartesian-sample channel (a scanner position, say) as
// round points of one colour.
class CTssCartesianSampleSceneNode : public CTssSampleSceneNode
{
    Q_OBJECT

public:
    CTssCartesianSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                 TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                 const QString& channelName, const QString& additionalText);

    // The colour of the channel's layer: the default of the stored colour.
    void setLayerColor(const QColor& color) { m_layerColor = color; }
    QColor layerColor() const { return m_layerColor; }
    CTssCartesianSampleMaterial* material() const { return m_material; }

    // Group: the display name; "sampleColor" ("#rrggbbaa"), "sampleSize".
    void saveMaterialProperties(QSettings* settings) override;
    void loadMaterialProperties(QSettings* settings) override;

public slots:
    void processMaxSampleCountOverflow();

protected:
    void connectGeometry(TLV_CAL::CTssAbstractData* geometry) override;

private:
    QColor m_layerColor = Qt::black;
    CTssCartesianSampleMaterial* m_material = nullptr;
};
