#pragma once

#include "TLV_Common/graphics3d/Box3D.h"
#include "Veltrano3/scene/ITransformationInfo.h"

#include <Qt3DCore/QEntity>

#include <QList>
#include <QMatrix4x4>
#include <QRect>
#include <QString>

namespace Qt3DRender {
class QCamera;
class QLayer;
} // namespace Qt3DRender

// The base of every entity in the vector editor's scenes (and the plain group
// node): an owner (the window showing it) through which it finds camera and
// viewport, a layer handed down to its child scene nodes, its own model
// matrix, a bounding box and a lifecycle state driven by the factory and the
// scene managers. GUI thread only.
class CVectorEditorSceneNode : public Qt3DCore::QEntity, public ITransformationInfo
{
    Q_OBJECT
    Q_INTERFACES(ITransformationInfo)

public:
    // The numbers are fixed; Created comes before Added in the lifecycle.
    enum SceneNodeState : qint32
    {
        Constructed = 0,
        Added = 1,
        Registered = 2,
        Created = 3,
        Deleting = 4
    };
    Q_ENUM(SceneNodeState)

    CVectorEditorSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    CVectorEditorSceneNode(Qt3DCore::QNode* parent, QObject* owner, bool isClone);
    ~CVectorEditorSceneNode() override;

    QObject* owner() const { return m_owner; }
    Qt3DRender::QLayer* layer() const { return m_layer; }
    // The live Qt3D parent as a scene node.
    CVectorEditorSceneNode* parentSceneNode() const;
    SceneNodeState sceneNodeState() const { return m_state; }
    bool isBeingDeleted() const { return m_state == Deleting; }
    bool isDetachedFromScene() const { return m_detached; }
    bool isCreationComplete() const { return m_creationComplete; }
    void setCreationComplete(bool complete) { m_creationComplete = complete; }
    void setCreatedState();
    void markBeingDeleted();
    bool isClone() const { return m_clone; }

    QMatrix4x4 modelMatrix() const { return m_modelMatrix; }
    void setModelMatrix(const QMatrix4x4& matrix);
    QMatrix4x4 worldModelMatrix() const;
    // Grows whenever a scene node's model matrix or parent changes (preview
    // clones aside), so that whoever keeps world coordinates of nodes knows
    // when they may have moved. Starts above 0.
    static quint64 worldTransformationGeneration();

    QList<CVectorEditorSceneNode*> childSceneNodes() const;
    // Depth first: each child, then its descendants, then the next child.
    QList<CVectorEditorSceneNode*> allSubSceneNodes() const;
    bool isAncestorOf(Qt3DCore::QNode* node) const;

    Qt3DRender::QCamera* glCamera() const;
    QRect viewportRect() const;

    // Detaching alone leaves the subtree's nodes parentless; every owner that
    // removes a subtree calls this, which marks it, detaches it and deletes
    // every scene node of it once control returns to the event loop.
    void detachAndDeleteLater();

    static QString sceneNodeDescription(Qt3DCore::QNode* node);
    static QString clonePrefix() { return QStringLiteral("clone_of_"); }

    void dumpNodeTree(uint level, QString indent);

    void showTransformations() override;

signals:
    void updated();
    void parentEnabledChanged(bool enabled);
    void sceneNodeParentChanged(CVectorEditorSceneNode* pNewParent);

public slots:
    virtual void sceneNodeAdded(uint operationId);
    virtual void sceneNodeRegistered(uint operationId);
    virtual CVectorEditorSceneNode* clone(Qt3DCore::QNode* parent);
    virtual void detachFromScene();
    virtual void updateTransformation();
    virtual CBox3D boundingBox();
    virtual QString description();
    virtual void dumpSceneTree(uint level, QString indent);
    virtual void dumpComponents(QString indent);
    virtual void createParentConnections(Qt3DCore::QNode* parent);
    virtual void destroyParentConnections(Qt3DCore::QNode* parent);
    virtual bool setLayer(Qt3DRender::QLayer* layer);
    virtual bool hasData();
    virtual void processParentChanged(QObject* parent);

protected:
    static void debugLine(const QString& line);

private:
    void detachFromParent();

    QObject* m_owner = nullptr;
    CVectorEditorSceneNode* m_parentSceneNode = nullptr;
    Qt3DRender::QLayer* m_layer = nullptr;
    SceneNodeState m_state = Constructed;
    bool m_creationComplete = false;
    bool m_detached = false;
    bool m_clone = false;
    QMatrix4x4 m_modelMatrix;
};
