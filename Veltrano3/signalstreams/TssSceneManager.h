#pragma once

#include "TLV_CAL/signalstreams/TssDataManager.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QStringList>

class CQmdTopologyLegendSceneNode;
class CQmdTopologySceneNode;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractSystemController;
}

// Decides which signal-stream displays a vector editor has. Follows the
// viewed controller's data manager: while it operates there is one node per
// cartesian channel, one per valid digital-axis or temperature combination,
// and the height map of the first Qmd payload channel with its legend; the
// nodes go again with their channels or when the data manager stops. The
// manager alone creates and deletes the nodes (Qt children of the layer
// nodes the view hands it), and it restores their display settings from the
// option set when it makes them and stores them before it removes them.
// GUI thread only.
class CTssSceneManager : public QObject
{
    Q_OBJECT

public:
    explicit CTssSceneManager(QObject* parent = nullptr);

    // The owner every new node gets, and the parents of the node kinds. Nodes
    // that exist already keep theirs.
    void setOwner(QObject* owner);
    void setSampleParentSceneNode(CVectorEditorSceneNode* node);
    void setCombinationParentSceneNode(CVectorEditorSceneNode* node);
    void setTopologyParentSceneNode(CVectorEditorSceneNode* node);
    void setViewportLayerSceneNode(CVectorEditorSceneNode* node);

    // Follows a new controller; null detaches and removes every node.
    void setViewedController(TLV_CAL::CAbstractSystemController* controller);
    TLV_CAL::CAbstractSystemController* viewedController() const { return m_controller.data(); }

    // A copy of the nodes, in key order.
    QList<CVectorEditorSceneNode*> tssSceneNodes() const;
    CQmdTopologySceneNode* topologySceneNode() const { return m_topologySceneNode; }
    CQmdTopologyLegendSceneNode* topologyLegendSceneNode() const { return m_topologyLegendSceneNode; }

    // The option's combinations followed by the two built-in ones (commanded
    // first) unless listed already.
    static QStringList combinationChannelNames();

signals:
    void tssSceneNodesChanged();

public slots:
    void process_operatingStateChanged(TLV_CAL::DataManagerOperatingState newState);
    void process_channelsChanged(QStringList addedChannels, QStringList removedChannels);
    void process_qmdTopologyBoundsChanged(QObject* pSender);

private:
    enum class NodeKind
    {
        CartesianSample,
        DigitalAxis,
        Temperature,
        Topology,
        TopologyLegend
    };

    void buildSceneNodes();
    // A digital-axis or temperature node, as the combination's data object
    // asks; null for any other data.
    CVectorEditorSceneNode* createCombinationSceneNode(const QString& name, unsigned int channelId);
    void createTopologySceneNodes(const QString& channelName, unsigned int channelId);
    CVectorEditorSceneNode* createSceneNode(NodeKind kind, const QString& key, unsigned int channelId);
    // With an empty key the node is disabled and deleted at once; with a key
    // its map entry goes and it is deleted later.
    void removeSceneNode(CVectorEditorSceneNode* node, const QString& key);
    void removeAllSceneNodes();
    CVectorEditorSceneNode* sceneNode(const QString& key) const;
    bool hasSceneNode(const QString& key) const { return sceneNode(key) != nullptr; }

    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QPointer<TLV_CAL::CTssDataManager> m_dataManager;
    QObject* m_owner = nullptr;
    CVectorEditorSceneNode* m_sampleParentSceneNode = nullptr;
    CVectorEditorSceneNode* m_combinationParentSceneNode = nullptr;
    CVectorEditorSceneNode* m_topologyParentSceneNode = nullptr;
    CVectorEditorSceneNode* m_viewportLayerSceneNode = nullptr;
    QString m_topologyChannelName;
    CQmdTopologySceneNode* m_topologySceneNode = nullptr;
    CQmdTopologyLegendSceneNode* m_topologyLegendSceneNode = nullptr;
    QMap<QString, CVectorEditorSceneNode*> m_sceneNodes;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
};
