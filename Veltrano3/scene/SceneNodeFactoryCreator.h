#pragma once

#include "TLV_Common/helpers/ThreadSafeBool.h"

#include <QMatrix4x4>
#include <QMetaType>
#include <QList>
#include <QMutex>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>

class CPageData;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractJobNode;
class CDeviceNode;
} // namespace TLV_CAL

// The decoration nodes of the editor's layers.
enum LayerSceneNodeType : int
{
    GridSceneNodeType = 0,
    AxesSceneNodeType = 1,
    MarkRectSceneNodeType = 2,
    MoveRectSceneNodeType = 3,
    ClipRectSceneNodeType = 4,
    JobPreviewSceneNodeType = 5
};

// Test shapes.
enum PrimitiveSceneNodeType : int
{
    CubeSceneNodeType = 0,
    SphereSceneNodeType = 1,
    TorusSceneNodeType = 2,
    CylinderSceneNodeType = 3,
    ConeSceneNodeType = 4,
    PlaneSceneNodeType = 5
};

enum GenericSceneNodeType : int
{
    PlainSceneNodeType = 0
};

Q_DECLARE_METATYPE(LayerSceneNodeType)
Q_DECLARE_METATYPE(PrimitiveSceneNodeType)
Q_DECLARE_METATYPE(GenericSceneNodeType)

// Constructs the scene nodes of the scene-node factory on the GUI thread,
// where Qt3D nodes are made and parented: it picks the class that mirrors a
// job node, builds job subtrees depth first, makes layer decorations, test
// shapes, meshes and machine models, and reports each creation and each
// finished request by signal. Nothing here talks to the controller beyond
// reading the tree; completion is the factory's job-node thread's work.
class CSceneNodeFactoryCreator : public QObject
{
    Q_OBJECT

public:
    explicit CSceneNodeFactoryCreator(QObject* parent = nullptr);
    ~CSceneNodeFactoryCreator() override;

    void abort();
    bool isBusy() const;

    // Called on the thread that owns the nodes before a job request is queued:
    // the tree of a controller that disconnects meanwhile is deleted, and the
    // request must then find its nodes gone rather than dangling.
    void guardJobRequest(uint operationId, QObject* owner, CVectorEditorSceneNode* parent,
                         TLV_CAL::CAbstractJobNode* jobNode);

    // Builds the subtree synchronously (depth first).
    void createJobSceneNode(uint operationId, QObject* owner, CVectorEditorSceneNode* parent,
                            TLV_CAL::CAbstractJobNode* jobNode, CPageData* pageData, uint depth);
    // How long one slice of a job subtree's build may hold the GUI thread.
    void setBuildSliceMs(qint64 ms) { m_buildSliceMs = ms; }
    void attachOverlays(CVectorEditorSceneNode* node);

    // The model name of a URL: a local file's or a resource's base name.
    static QString modelNameOfUrl(const QUrl& source);
    // A name the controller gives that is used as one folder of a path.
    static bool isSinglePathComponent(const QString& name);

signals:
    void layerSceneNodeCreatedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode, CPageData* pPageData);
    void jobSceneNodeCreatedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode,
                                   TLV_CAL::CAbstractJobNode* pDataNode, CPageData* pPageData);
    void primitiveSceneNodeCreatedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void genericSceneNodeCreatedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void modelSceneNodeCreatedSignal(CVectorEditorSceneNode* pSceneNode);
    void operationFinishedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);

public slots:
    void createLayerSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                  LayerSceneNodeType type, CPageData* pPageData);
    void createJobSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData);
    void createPrimitiveSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                      PrimitiveSceneNodeType type);
    void createGenericSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                    GenericSceneNodeType type);
    void createMeshSceneNodeByUrlSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                      QUrl source);
    void createModelSceneNodeByUrlSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                       QUrl source, QMatrix4x4 initialTransform);
    void createModelSceneNodeByDeviceSlot(uint operationId, QObject* pOwner,
                                          CVectorEditorSceneNode* pParentSceneNode, TLV_CAL::CDeviceNode* pDeviceNode);
    void onSceneLoaderStatusChanged();

private:
    struct JobBuild;
    struct JobBuildFrame;
    struct JobRequestGuard
    {
        QPointer<QObject> owner;
        QPointer<CVectorEditorSceneNode> parent;
        QPointer<TLV_CAL::CAbstractJobNode> jobNode;
    };
    // The scene node of one job node, announced; null for none.
    CVectorEditorSceneNode* makeJobSceneNode(uint operationId, QObject* owner, CVectorEditorSceneNode* parent,
                                             TLV_CAL::CAbstractJobNode* jobNode, CPageData* pageData,
                                             bool* leftOut);
    void startNextJobBuild();
    void continueJobBuild();
    void setCurrentOperationId(uint operationId);
    uint currentOperationId() const;

    QStringList m_linePassingExclusions;
    QStringList m_lineMakingExclusions;
    uint m_currentOperationId = 0;
    mutable QMutex m_mutex;
    TLV_Common::CThreadSafeBool m_abort;
    qint64 m_buildSliceMs = 20;
    // The job subtree being built in slices and the requests behind it.
    std::unique_ptr<JobBuild> m_build;
    std::atomic<bool> m_jobBuildActive{false};
    QList<std::shared_ptr<JobBuild>> m_waitingBuilds;
    QHash<uint, JobRequestGuard> m_guardedRequests;
};
