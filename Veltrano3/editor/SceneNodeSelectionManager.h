#pragma once

#include "TLV_Common/graphics3d/Box3D.h"
#include "Veltrano3/editor/IndexedObjectList.h"
#include "Veltrano3/interfaces/IManipulableObject.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/ISelectionFrameHandler.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"

#include <QAtomicInt>
#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QReadWriteLock>

#include <functional>

class CFrustum;
class CGenericManipulator;
class CGraphicSceneNode;
class CInputOptions;
class CJobSceneNode;
class CRay3D;
class CVectorEditorSceneNode;
class IMarkableObject;
class ISelectableObject;
class QMouseEvent;

namespace TLV_CAL {
class CAbstractNode;
}

// The selection of the vector editor view. The selected state lives in the
// scene nodes; the manager follows every selectable node the scene-node
// factory announces, mirrors the selected ones in its selected list, keeps
// the nodes under the mouse ray (marked), answers presses, frames and the
// edit actions, and serves the current 2D manipulator: preview clones of the
// selected job-line nodes while a grip is dragged, and on release one
// request to change the selected job nodes. GUI thread only.
//
// Signals are emitted only after the list locks are let go: listeners that
// are called directly (the manipulator's grips) read the counts again.
class CSceneNodeSelectionManager : public QObject,
                                   public ISelectionDetails,
                                   public ISelectionBoundsrect,
                                   public ISelectionModifier,
                                   public ISelectionFrameHandler,
                                   public IManipulableObject
{
    Q_OBJECT
    Q_INTERFACES(ISelectionDetails ISelectionBoundsrect ISelectionModifier ISelectionFrameHandler IManipulableObject)

public:
    CSceneNodeSelectionManager(QObject* parent, QObject* owner);
    ~CSceneNodeSelectionManager() override;

    QObject* owner() const { return m_owner; }

    // Where the press triggers come from; by default the program's input
    // options. Null means none.
    void setInputOptions(CInputOptions* inputOptions);

    // Mouse input of the view.
    void processMousePressEvent(QMouseEvent* event);
    void processMouseDoubleClickEvent(QMouseEvent* event);
    void updateObjectsNearRay(const CRay3D& ray, float tolerance);
    QList<QObject*> getObjectsNearRay(const CRay3D& ray, double tolerance);
    bool isOnSelection(const CRay3D& ray, double tolerance);
    bool markObject(QObject* object);

    QObject* firstMarkedObject();
    QObject* firstSelectableObject();
    QObject* firstSelectedObject();
    QList<QObject*> selectableObjects();
    QList<QObject*> selectedObjects();
    QList<QObject*> markedObjects() const { return m_marked; }

    int selectableObjectCount();
    int selectedObjectCount();

    // ISelectionDetails
    int selectableCount() override { return selectableObjectCount(); }
    int selectedCount() override { return selectedObjectCount(); }
    int markedObjectCount() override { return m_marked.size(); }
    int selectedObjectIndex() override;
    bool isMarkedObjectSelected() override { return m_markedObjectSelected; }
    bool selectionChangedOnPress() override { return m_selectionChangedOnPress; }

    // ISelectionBoundsrect
    CBox3D selectionBounds() override;
    void invalidateSelectionBounds() override;

    // ISelectionModifier
    void resetSelection() override;
    void selectAll() override;
    void deselectAll() override;
    void invertSelection() override;
    void selectNext() override;
    void selectPrevious() override;
    void deleteSelection() override;

    // ISelectionFrameHandler
    void selectInRect(const QRectF& rect) override;
    void deselectInRect(const QRectF& rect) override;
    void extendInRect(const QRectF& rect) override;
    void toggleInRect(const QRectF& rect) override;
    void selectInFrustum(const CFrustum& frustum) override;
    void deselectInFrustum(const CFrustum& frustum) override;
    void extendInFrustum(const CFrustum& frustum) override;
    void toggleInFrustum(const CFrustum& frustum) override;

    // IManipulableObject
    void setManipulator(CGenericManipulator* manipulator) override;
    bool canManipulate(int transformationMode) override;

    CGenericManipulator* manipulator() const { return m_manipulator; }
    // The preview clones of the running drag, in selected-list order (an
    // entry is null for a node that made none).
    QList<CVectorEditorSceneNode*> clones() const;

    // How many read-lock attempts have given up since construction;
    // nothing on the GUI thread should ever make one wait.
    int lockTimeoutCount() const { return m_lockTimeouts.loadAcquire(); }

signals:
    void selectionChanged(QObject* sender);
    void selectableObjectsChanged(QObject* sender);
    void manipulatorUpdated();
    void performJobNodesTranslate(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                                  QPointF offset);
    void performJobNodesRotate(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                               float angle, QPointF rotationCenter);
    void performJobNodesScale(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                              QPointF scale, QPointF origin);
    void performJobNodesSlant(TLV_CAL::CAbstractNode* pViewedNode, QList<TLV_CAL::CAbstractNode*> nodesToChange,
                              QPointF slantFactors, QPointF slantOrigin);

public slots:
    void process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeSelectionChanged(CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeBoundingBoxChanged(CVectorEditorSceneNode* pSceneNode);

    void process_manipulatorDestroying();
    void process_manipulatorOperationStarted();
    void process_manipulatorOperationFinished();
    void process_manipulatorTransformationChanged(QMatrix4x4 matrix);
    void process_manipulatorPerformTranslate(QPointF offset);
    void process_manipulatorPerformRotate(float angle, QPointF rotationCenter);
    void process_manipulatorPerformScale(QPointF scale, QPointF origin);
    void process_manipulatorPerformSlant(QPointF slantFactors, QPointF slantOrigin);

private:
    // The interfaces of a followed object, looked up once when it is
    // announced (the near-ray walk visits every one on each press), and its
    // world box as last computed: a node that reports changes of its own box
    // keeps it until it reports one or any scene node moves (the scene's
    // transformation generation grows). Other nodes compute it each time.
    struct FollowedObject
    {
        ISelectableObject* selectable = nullptr;
        IMarkableObject* markable = nullptr;
        CVectorEditorSceneNode* sceneNode = nullptr;
        CJobSceneNode* jobSceneNode = nullptr;
        CGraphicSceneNode* jobLineNode = nullptr;
        bool reportsBoxChanges = false;
        quint64 worldBoxGeneration = 0; // 0: not computed
        CBox3D worldBox;
    };
    struct Nothing
    {
    };
    using SelectableList = CIndexedObjectList<FollowedObject>;
    using SelectedList = CIndexedObjectList<Nothing>;

    enum class FrameOperation
    {
        Select,
        Deselect,
        Extend,
        Toggle
    };

    bool selectObject(const QList<QObject*>& objects);
    bool selectNextAtSamePos(const QList<QObject*>& objects);
    bool extendSelection(const QList<QObject*>& objects);
    bool toggleObjects(const QList<QObject*>& objects);
    bool deselectObjects(const QList<QObject*>& objects);

    void connectManipulator(CGenericManipulator* manipulator);
    void disconnectManipulator(CGenericManipulator* manipulator);
    void connectSceneNode(CVectorEditorSceneNode* node);
    void disconnectSceneNode(CVectorEditorSceneNode* node);
    void deleteClones();
    QList<TLV_CAL::CAbstractNode*> clonedJobNodes() const;
    void updateSelectableFlags();
    TLV_CAL::CAbstractNode* viewedNode() const;
    // Hands the request to emit the viewed node and the job nodes of the
    // clones, or drops it when either is missing.
    void performOnJobNodes(const char* place,
                           const std::function<void(TLV_CAL::CAbstractNode*, const QList<TLV_CAL::CAbstractNode*>&)>&
                               emitRequest);

    QVector<SelectableList::Entry> selectableEntries();
    // Applies setSelected per entry with the manager's signals blocked and
    // emits selectionChanged once afterwards.
    void bulkSelect(const std::function<bool(ISelectableObject*)>& wanted);
    void stepSelection(bool forward);
    void frameOperation(FrameOperation operation, const std::function<bool(const CBox3D&)>& inside, bool planeOnly);
    bool selectedListContains(QObject* object);
    void selectionModified();

    static CBox3D worldBox(CVectorEditorSceneNode* node);
    static const CBox3D& cachedWorldBox(FollowedObject& followed);
    static bool isHiddenJobLine(const FollowedObject& followed);
    CInputOptions* inputOptions() const;

    QObject* m_owner = nullptr;
    SelectableList m_selectable;
    SelectedList m_selected;
    mutable QReadWriteLock m_selectableLock {QReadWriteLock::Recursive};
    mutable QReadWriteLock m_selectedLock {QReadWriteLock::Recursive};
    CBox3D m_cachedBounds;
    bool m_boundsValid = false;
    QList<QObject*> m_marked;
    bool m_selectionChangedOnPress = false;
    bool m_markedObjectSelected = false;
    QPointer<CGenericManipulator> m_manipulator;
    QList<QPointer<CVectorEditorSceneNode>> m_clones;
    bool m_inputOptionsSet = false;
    QPointer<CInputOptions> m_inputOptions;
    QAtomicInt m_lockTimeouts {0};
};
