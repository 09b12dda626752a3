#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CVectorEditorSceneNode;
namespace TLV_CAL {
class CAbstractSystemController;
}

// Builds the signal-stream scene nodes of the viewed controller below the
// layers the view hands it. This form builds none yet: its node list stays
// empty and it has no topology nor legend node.
class CTssSceneManager : public QObject
{
    Q_OBJECT

public:
    explicit CTssSceneManager(QObject* parent = nullptr);
    ~CTssSceneManager() override;

    void setOwner(QObject* owner) { m_owner = owner; }
    void setSampleParentSceneNode(CVectorEditorSceneNode* node) { m_sampleParent = node; }
    void setCombinationParentSceneNode(CVectorEditorSceneNode* node) { m_combinationParent = node; }
    void setTopologyParentSceneNode(CVectorEditorSceneNode* node) { m_topologyParent = node; }
    void setViewportLayerSceneNode(CVectorEditorSceneNode* node) { m_viewportLayer = node; }
    void setViewedController(TLV_CAL::CAbstractSystemController* controller);
    TLV_CAL::CAbstractSystemController* viewedController() const { return m_controller; }

    QList<CVectorEditorSceneNode*> tssSceneNodes() const { return m_nodes; }
    CVectorEditorSceneNode* topologyLegendSceneNode() const { return nullptr; }
    CVectorEditorSceneNode* topologySceneNode() const { return nullptr; }

signals:
    void tssSceneNodesChanged();

private:
    QPointer<QObject> m_owner;
    CVectorEditorSceneNode* m_sampleParent = nullptr;
    CVectorEditorSceneNode* m_combinationParent = nullptr;
    CVectorEditorSceneNode* m_topologyParent = nullptr;
    CVectorEditorSceneNode* m_viewportLayer = nullptr;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QList<CVectorEditorSceneNode*> m_nodes;
};
