#pragma once

#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/signalstreams/MaterialPropertiesStorage.h"
#include "Veltrano3/signalstreams/TssSceneNodeData.h"

#include <QColor>

class QSettings;

namespace Qt3DRender {
class QGeometryRenderer;
class QMaterial;
} // namespace Qt3DRender

namespace TLV_CAL {
class CTssAbstractData;
class CTssDataManager;
} // namespace TLV_CAL

// What the scene nodes showing one signal-stream channel share. The channel's
// samples live in a ring-buffer geometry that the data manager owns and fills;
// while the node is enabled two child containers draw that geometry in place,
// the first from the oldest sample to the end of the ring, the second from the
// ring's start up to the oldest sample, so a wrapped ring is drawn without
// copying. The geometry is never owned: disabling or deleting the node hands
// it back (parentless) to the data manager, and only one node at a time can
// draw it. GUI thread only.
class CTssSampleSceneNode : public CVectorEditorSceneNode,
                            public CTssSceneNodeData,
                            public IMaterialPropertiesStorage,
                            public IGeometryInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialPropertiesStorage IGeometryInfo)

public:
    ~CTssSampleSceneNode() override;

    // True when the channel's geometry holds at least one sample.
    bool hasData() override;
    void showGeometryInfo() override;

    CVectorEditorSceneNode* firstPartContainer() const { return m_firstPartContainer; }
    Qt3DRender::QGeometryRenderer* firstPartRenderer() const { return m_firstPartRenderer; }
    CVectorEditorSceneNode* secondPartContainer() const { return m_secondPartContainer; }
    Qt3DRender::QGeometryRenderer* secondPartRenderer() const { return m_secondPartRenderer; }

public slots:
    void processEnabledChanged(bool enabled);
    void processGeometryHasChanged();

protected:
    CTssSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                        unsigned int channelId, const QString& channelName, const QString& additionalText);

    // The constructor's last steps, run by the derived node once it made its
    // material (a child of the node): names the node and the material,
    // disables the node and follows its enabled state.
    void setUpNode(Qt3DRender::QMaterial* material);

    TLV_CAL::CTssDataManager* dataManager() const;
    TLV_CAL::CTssAbstractData* channelGeometry() const;

    // Connects the geometry's signals beyond geometryHasChanged.
    virtual void connectGeometry(TLV_CAL::CTssAbstractData* geometry);
    // What follows "geometry of " in the name the channel's geometry gets.
    virtual QString geometryNameSuffix() const;
    // What precedes " first part container" and " second part container".
    virtual QString partContainerPrefix() const;
    // Whether the node builds its parts for this geometry; without them only
    // the data is requested.
    virtual bool drawsGeometry(TLV_CAL::CTssAbstractData* geometry) const;
    // Runs once the parts exist: the first redraw.
    virtual void partsBuilt();

    void requestTssData();
    void cancelTssData();
    // Sets the renderers' ranges from the ring's oldest sample and count;
    // with 'reset' the ring is emptied once the first vertices are set.
    void updateRendererRanges(bool reset);

    // The colour stored under 'key' as "#rrggbbaa"; the fallback when it is
    // missing or cannot be read.
    static QColor storedColor(QSettings* settings, const QString& key, const QColor& fallback);

    // The number stored under 'key'; the fallback when it is missing or no number.
    static double storedNumber(QSettings* settings, const QString& key, double fallback);

    // "<class name>::<operation>()" for reports.
    QString place(const char* operation) const;

private:
    CVectorEditorSceneNode* createPartContainer(const QString& name, Qt3DRender::QGeometryRenderer** renderer,
                                                TLV_CAL::CTssAbstractData* geometry);
    void removePartContainer(CVectorEditorSceneNode** container, Qt3DRender::QGeometryRenderer** renderer);
    bool hasAllParts() const;

    QString m_className;
    Qt3DRender::QMaterial* m_material = nullptr;
    CVectorEditorSceneNode* m_firstPartContainer = nullptr;
    Qt3DRender::QGeometryRenderer* m_firstPartRenderer = nullptr;
    CVectorEditorSceneNode* m_secondPartContainer = nullptr;
    Qt3DRender::QGeometryRenderer* m_secondPartRenderer = nullptr;
};
