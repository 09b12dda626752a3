#pragma once

#include "TLV_CAL/nodes/NodeReaders.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/scene/IVectorEditorOverlayList.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/UsePenSceneNode.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMatrix4x4>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <memory>

class CAbstractPickingManager;
class CExtendedComponentSceneNode;
class CGraphicNodesMaterial;
class CUsePenPropertyContainer;

// The marking lines of one job node. A node that is a line-data source asks
// the controller for its lines, decodes the raw-lines packages into its
// geometry (one vertex per command, strips split by the restart index) and
// asks again when a variable that shapes its lines changes. It follows the
// pens that enclosing UsePen and PenMap nodes impose, takes part in
// selection, highlight and picking, and writes its strips into SVG exports.
class CGraphicSceneNode : public CJobSceneNode,
                          public IMarkableObject,
                          public ISelectableObject,
                          public IVectorEditorOverlayList
{
    Q_OBJECT
    Q_INTERFACES(IMarkableObject ISelectableObject IVectorEditorOverlayList)
    Q_PROPERTY(int lastVisibleVertex READ lastVisibleVertex WRITE setLastVisibleVertex)

public:
    // Vertex kinds of the custom vertices' y.
    enum VertexKind
    {
        VVT_UNDEFINED = 0,
        VVT_SELECT_PEN = 1,
        VVT_MOVE_TO = 2,
        VVT_LINE_TO = 3,
        VVT_DOT = 4
    };

    static constexpr int PenCount = 33;
    static constexpr quint16 NoPen = 65535;

    CGraphicSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CGraphicSceneNode() override;

    CExtendedComponentSceneNode* geometryComponent() const { return m_geometry; }
    CGraphicNodesMaterial* material() const { return m_material; }

    // Line data.
    bool isLineDataSource() const;
    void updateLineData(uint operationId, bool includesSubnodes);
    void addJobLinesPacket(int includesSubnodes, int currentpackage, int lastPackage, const QByteArray& lineData);
    void addJobLinesPacket(int includesSubnodes, int currentpackage, int lastPackage, const quint16* words,
                           int byteCount);
    void appendFromBuffer(const quint16* words, int byteCount, bool lastPackage);
    int vertexCount() const;
    bool lineDataComplete() const { return m_lineDataComplete; }
    // True when every line request still running on the controller was made
    // by one of the nodes (none running: true). The controller can only stop
    // all its line transfers at once.
    static bool allLineRequestsMadeBy(TLV_CAL::CAbstractSystemController* controller,
                                      const QSet<const QObject*>& nodes);
    // The operation identifier of the latest line request (0: none or unnumbered).
    uint lineRequestOperationId() const { return m_lineRequestOperationId; }
    bool hasPenSelections() const { return m_hasPenSelections; }
    int lastVisibleVertex() const { return m_lastVisibleVertex; }

    // Appearance: each acts only on the GUI thread and only on a change.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setManipulated(bool manipulated) { m_manipulated = manipulated; }
    bool isManipulated() const { return m_manipulated; }
    // Set by the selection manager before it asks for a transformation: false
    // for a node whose parent is a transform node.
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isSelectable() const { return m_selectable; }
    void setExtraTransformation(const QMatrix4x4& transformation);
    QMatrix4x4 extraTransformation() const { return m_extraTransformation; }
    bool useExtraTransformation() const { return m_useExtraTransformation; }

    // IMarkableObject
    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }
    // ISelectableObject
    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override;
    bool isNearRay(const CRay3D& ray, double tolerance) override;
    bool isOnSelection(const CRay3D& ray, double tolerance) override;
    // IVectorEditorOverlayList
    QObject* findOverlay(const QMetaObject* type) override;
    bool hasOverlayLike(QObject* overlay) override;
    bool hasOverlay(const QMetaObject* type) override;
    void addOverlay(QObject* overlay) override;
    void removeOverlay(QObject* overlay) override;
    QList<QObject*> overlays() override { return m_overlays; }

    // Pens, per pen number 0 to 32.
    const QVector<QColor>& penColors() const { return m_penColors; }
    const QVector<float>& penSizes() const { return m_penSizes; }
    const QVector<int>& penUnits() const { return m_penUnits; }
    const QVector<int>& penMapUse() const { return m_penMapUse; }
    CUsePenSceneNode* usePenNode() const { return m_usePenNode; }
    CPenMapSceneNode* penMapNode() const { return m_penMapNode; }
    CUsePenPropertyContainer* penProperties(const QString& penName) const { return m_penProperties.value(penName); }

    QList<QObject*> jobLinesModifyingVariables() const { return m_jobLinesModifyingVariables; }
    void connectJobLinesModifyingVariables(const QList<QObject*>& variables);
    void disconnectJobLinesModifyingVariables(QList<QObject*>& variables);

    // Scene node and job scene node overrides.
    void sceneNodeAdded(uint operationId) override;
    void sceneNodeRegistered(uint operationId) override;
    // A flat-coloured stand-in drawing this node's geometry; null off the GUI thread.
    CVectorEditorSceneNode* clone(Qt3DCore::QNode* parent) override;
    void detachFromScene() override;
    void updateTransformation() override;
    CBox3D boundingBox() override;
    void dumpComponents(QString indent) override;
    QList<QObject*> relevantVariables() override;
    void jobNodeChanged() override;
    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void writeSvgBegin(QString& svg, uint level) override;

    void writeLineSceneToSvg(QString& svg, uint level);
    void writeLineSegmentToSvg(QString& svg, uint level, uint start, uint count);

    virtual void updateLineData(uint operationId);
    virtual void updateBoundingBox();
    virtual void setLastVisibleVertex(int lastVisibleVertex);
    virtual void clearLines();
    virtual void updateJoblinesMatrices();

signals:
    void updateLinesStarted(HNodeObject nodeHandle);
    void updateLinesFinished(HNodeObject nodeHandle);
    void selectionChanged(CVectorEditorSceneNode* sender);
    void boundingBoxChanged(CVectorEditorSceneNode* sender);

public slots:
    void jobLinesModifyingVariableChanged(QObject* sender);
    void jobLinesModifyingVariableDestroying(QObject* sender);
    void processSceneNodeParentChanged(CVectorEditorSceneNode* pNewParent);
    void processPenNameChanged(CJobSceneNode* sender, QString newPenName, QString oldPenName);
    void processForegroundColorChanged(QString penName);
    void processExecStateChanged(CJobSceneNode::ExecType newState, CJobSceneNode::ExecType oldState);
    void processViewMatrixChanged();
    void processProjectionMatrixChanged();
    // The controller's operation of a line request has ended.
    void processLineRequestFinished(uint controllerOperationId, bool success);

protected:
    // Stateless: derived nodes pick their own elements with it too.
    CAbstractPickingManager* pickingManager() const { return m_pickingManager.get(); }

private:
    void initPenTables();
    void reportLineRequestFailed(TLV_CAL::CAbstractSystemController* controller);
    void connectAncestors();
    void disconnectAncestors();
    void setUsePenNode(CUsePenSceneNode* node);
    void setPenMapNode(CPenMapSceneNode* node);
    void acquirePenProperties(const QString& penName, TLV_CAL::CAbstractSystemController* controller);
    // Before the last package a commit is due at most every 100 ms, and not
    // before ten times the last commit's cost has passed, so that a long
    // transfer does not copy everything decoded so far per package.
    bool commitDue(bool lastPackage) const;

    CExtendedComponentSceneNode* m_geometry = nullptr;
    CGraphicNodesMaterial* m_material = nullptr;
    QVector<QColor> m_penColors;
    QVector<float> m_penSizes;
    QVector<int> m_penUnits;
    QVector<int> m_penMapUse;
    bool m_useExtraTransformation = false;
    QMatrix4x4 m_extraTransformation;
    int m_lastVisibleVertex = -1;
    std::unique_ptr<CAbstractPickingManager> m_pickingManager;
    QPointer<CUsePenSceneNode> m_usePenNode;
    QPointer<CPenMapSceneNode> m_penMapNode;
    QList<CJobSceneNode*> m_jobSceneNodeAncestors;
    QList<CJobSceneNode*> m_usePenAncestors;
    QList<CJobSceneNode*> m_penMapAncestors;
    QMap<QString, CUsePenPropertyContainer*> m_penProperties;
    bool m_lineDataComplete = false;
    uint m_lineRequestOperationId = 0;
    // The controller's operation of the request in flight (0: none). A
    // refused request ends with an empty last package, like an empty job:
    // only the operation's result tells them apart.
    uint m_lineRequest = 0;
    bool m_transferHasData = false;
    bool m_hasPenSelections = false;
    bool m_marked = false;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_manipulated = false;
    bool m_selectable = true;
    QList<QObject*> m_jobLinesModifyingVariables;
    QList<QObject*> m_overlays;
    QPointer<QObject> m_camera;
    QElapsedTimer m_sinceCommit;
    qint64 m_lastCommitCostMs = 0;
};

Q_DECLARE_METATYPE(CGraphicSceneNode*)
