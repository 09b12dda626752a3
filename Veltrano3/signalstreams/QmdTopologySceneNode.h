#pragma once

#include "Veltrano3/signalstreams/TssSampleSceneNode.h"

class CQmdTopologyMaterial;

// The height map of the Qmd measuring device: the points of a payload
// channel's topology data, coloured by height. Keeps the material's automatic
// range at the data's z bounds and tells the scene manager when it moved, so
// that the legend follows.
class CQmdTopologySceneNode : public CTssSampleSceneNode
{
    Q_OBJECT

public:
    // The node's key and settings group.
    static const QString StaticName;

    CQmdTopologySceneNode(Qt3DCore::QNode* parent, QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                          unsigned int channelId, const QString& channelName, const QString& additionalText);
    ~CQmdTopologySceneNode() override;

    CQmdTopologyMaterial* material() const { return m_material; }

    // Group "QMD_Topology": "sampleSize", "manualScaling", "manualZMinValue",
    // "manualZMaxValue". The automatic bounds are not stored.
    void saveMaterialProperties(QSettings* settings) override;
    void loadMaterialProperties(QSettings* settings) override;

    void dumpSceneTree(uint level, QString indent) override;

signals:
    void boundsChanged(QObject* pSender);

public slots:
    void processBoundsChanged();
    void processMaxSampleCountOverflow();
    void processVeltranoOptionsVePaintModeChanged(QObject* sender, int newValue, int oldValue);

protected:
    void connectGeometry(TLV_CAL::CTssAbstractData* geometry) override;
    QString geometryNameSuffix() const override;
    QString partContainerPrefix() const override;
    bool drawsGeometry(TLV_CAL::CTssAbstractData* geometry) const override;
    void partsBuilt() override;

private:
    CQmdTopologyMaterial* m_material = nullptr;
    QMetaObject::Connection m_paintModeConnection;
};
