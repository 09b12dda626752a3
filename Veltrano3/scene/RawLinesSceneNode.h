#pragma once

#include "Veltrano3/interfaces/IEditableObject.h"
#include "Veltrano3/interfaces/IManipulableObject.h"
#include "Veltrano3/interfaces/IRawLinesModifier.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/ISelectionFrameHandler.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/scene/GraphicSceneNode.h"

#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "Veltrano3/scene/GenericManipulator.h"

#include <QByteArray>
#include <QList>
#include <QMatrix4x4>
#include <QPoint>
#include <QPointer>
#include <QVector3D>

#include <memory>
#include <vector>

namespace TLV_CAL {
class CBinVariableNode;
} // namespace TLV_CAL

namespace Vectane {
class CRawLines;
}

// The lines of a "RawLines" job node, which keeps its words in its own "data"
// variable instead of answering a job-lines request. In edit mode the node
// holds an editable model of those words; every edit is shown at once and
// written back as one undoable step, and the controller's echo of that write
// is recognised and not decoded again. The vertex selection (vertex index =
// opcode index) is mirrored in the job's "opt.selectedOpcodeIndices", so that
// other views and other running instances select the same vertices.
class CRawLinesSceneNode : public CGraphicSceneNode,
                           public IEditableObject,
                           public ISelectionDetails,
                           public ISelectionBoundsrect,
                           public ISelectionModifier,
                           public ISelectionFrameHandler,
                           public IRawLinesModifier,
                           public IManipulableObject
{
    Q_OBJECT
    Q_INTERFACES(IEditableObject ISelectionDetails ISelectionBoundsrect ISelectionModifier ISelectionFrameHandler
                     IRawLinesModifier IManipulableObject)

public:
    static QString selectedOpcodeIndicesName() { return QStringLiteral("selectedOpcodeIndices"); }
    static constexpr int DefaultSelectionVariableWaitMs = 330;

    CRawLinesSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CRawLinesSceneNode() override;

    using CGraphicSceneNode::updateLineData;

    // How long an instance polls its cache for the selection variable that it
    // or another instance created.
    void setSelectionVariableWaitMs(int milliseconds) { m_selectionVariableWaitMs = milliseconds; }

    // Scene node and job-line node overrides.
    void sceneNodeAdded(uint operationId) override;
    void sceneNodeRegistered(uint operationId) override;
    QList<QObject*> relevantVariables() override;
    void createVariableConnections() override;
    void destroyVariableConnections() override;
    void updateLineData(uint operationId) override;
    void updateBoundingBox() override;
    bool isOnSelection(const CRay3D& ray, double tolerance) override;

    // The edit model; exists exactly while editing.
    Vectane::CRawLines* rawLines() const { return m_rawLines.get(); }
    // Writes the edited model back: new geometry at once, the selection
    // carried over to the new numbering, one command on the undo stack.
    void commitRawLines(const QString& description);
    // Refills the model from "data".
    void loadRawLines();
    QList<uint> selectedVertexList();
    std::vector<uint> selectedVertexVector();
    TLV_CAL::CStringVariableNode* selectedOpcodeIndexVariable() const { return m_selectedOpcodeIndexVariable; }

    QPoint mousePosition() const { return m_mousePosition; }
    QVector3D mouseObjectPosition() const;
    CRay3D mouseRay() const;
    float mouseWorldExtend() const;
    QMatrix4x4 parentWorldMatrix() const;
    QString jobNodeFullName() const;
    static QString formatNumber(float value);

    // Picking as the vector editor does it: updatePickedVertices with the
    // press's ray, then the press.
    QList<uint> pickVertices(const CRay3D& ray, float tolerance);
    void updatePickedVertices(const CRay3D& ray, float tolerance);
    QList<uint> pickedVertices() const { return m_pickedVertices; }
    bool isManipulatorAllowed(int type);
    CGenericManipulator* manipulator() const { return m_manipulator; }

    // IEditableObject
    bool isEditing() override { return m_editing; }
    void setEditing(bool editing) override;
    QList<int> getObjectsNearRay(const CRay3D& ray, double tolerance) override;
    void updateObjectsNearRay(const CRay3D& ray, float tolerance) override;
    void processMousePressEvent(QMouseEvent* event, float tolerance, const CRay3D& ray) override;
    void processMousePressEvent(QMouseEvent* event);
    void processMouseMoveEvent(QMouseEvent* event) override;
    void processMouseReleaseEvent(QMouseEvent* event) override;
    void processMouseDoubleClickEvent(QMouseEvent* event) override;

    // ISelectionDetails
    int selectableCount() override;
    int selectedCount() override;
    int markedObjectCount() override;
    int selectedObjectIndex() override;
    bool isMarkedObjectSelected() override { return m_pickHitSelected; }
    bool selectionChangedOnPress() override { return m_selectionChangedByPress; }

    // ISelectionBoundsrect
    CBox3D selectionBounds() override;
    void invalidateSelectionBounds() override;

    // ISelectionModifier (the rest are the raw-lines operations of the same name)
    void resetSelection() override;
    void selectAll() override;
    void deselectAll() override;
    void selectNext() override;
    void selectPrevious() override;

    // ISelectionFrameHandler
    void selectInRect(const QRectF& rect) override;
    void deselectInRect(const QRectF& rect) override;
    void extendInRect(const QRectF& rect) override;
    void toggleInRect(const QRectF& rect) override;
    void selectInFrustum(const CFrustum& frustum) override;
    void deselectInFrustum(const CFrustum& frustum) override;
    void extendInFrustum(const CFrustum& frustum) override;
    void toggleInFrustum(const CFrustum& frustum) override;

    // IRawLinesModifier. Every change of the lines ends in one commit; an
    // operation that does not fit the selection or the pick shows a toast and
    // changes nothing.
    quint32 permissionMask() override { return 0xFFFFFFFFu; }
    void selectAllVertices() override;
    void deselectAllVertices() override;
    void invertSelection() override;
    void selectNextVertex() override;
    void selectPreviousVertex() override;
    void selectNextPath() override;
    void selectPreviousPath() override;
    void selectPath() override;
    void deselectPath() override;
    void editSelection() override;
    void deleteSelection() override;
    void clipboardCut() override;
    void clipboardCopy() override;
    void clipboardPaste() override;
    void addDot() override;
    void insertVertex() override;
    void deleteVertex() override;
    void newLine() override;
    void prependLine() override;
    void appendLine() override;
    void split() override;
    void join() override;
    void open() override;
    void connect() override;
    void pathMakeFirst() override;
    void pathMoveUp() override;
    void pathMoveDown() override;
    void pathMakeLast() override;
    void pathReverse() override;
    void pathClose() override;
    void pathSetStartPoint() override;
    void createFromSubnodes() override;
    void fill() override;
    void optimize() override;
    void shuffle() override;
    void setPenId() override;
    void addOffset() override;

    // Shift with the arrow keys: step or extend the selection along the path.
    bool processKeyUp();
    bool processKeyDown();

    // The mouse position of the operations that act on what lies under the
    // mouse; the view sets it with every press and release.
    void setMousePosition(const QPoint& position) { m_mousePosition = position; }

    // IManipulableObject
    void setManipulator(CGenericManipulator* manipulator) override;
    bool canManipulate(int transformationMode) override { return isManipulatorAllowed(transformationMode); }

signals:
    // Declared for the editor; the node's vertices never change by themselves.
    void selectableObjectsChanged(QObject* sender);

public slots:
    void process_manipulatorOperationStarted();
    void process_manipulatorOperationFinished();
    void process_manipulatorTransformationChanged(QMatrix4x4 matrix);
    // The end of a drag: one transformation of the selected points, given in
    // world coordinates (only x and y count).
    void process_manipulatorPerformTranslate(QVector3D offset);
    void process_manipulatorPerformRotate(float angle, QVector3D rotationCenter);
    void process_manipulatorPerformScale(QVector3D scale, QVector3D origin);
    void process_manipulatorPerformSlant(QVector3D slantFactors, QVector3D slantOrigin);
    void process_selectionChanged(CVectorEditorSceneNode* sender);
    void selectedOpcodeIndexValueChanged(QObject* sender);
    void selectedOpcodeIndexNodeDestroying(QObject* sender);

private:
    TLV_CAL::CBinVariableNode* dataVariable() const;
    void connectSelectedOpcodeIndexVariable();
    void disconnectSelectedOpcodeIndexVariable();
    void connectManipulator(CGenericManipulator* manipulator);
    void disconnectManipulator();
    // Emits selectionChanged and commits the geometry when `changed`.
    void selectionStep(bool changed);
    bool selectPicked(const QList<uint>& picked);
    int pathOfPick();

    // Editing helpers (RawLinesSceneNodeEditing.cpp).
    bool canEdit() const { return m_editing && m_rawLines && geometryComponent(); }
    QList<uint> pickAtMouse();
    // The first vertex of the path that the pick identifies, or -1 when the
    // pick names no single path.
    int pickedPath();
    // The path (segment) of a vertex; -1 for a dot or another element that
    // lies on no path.
    int pathOfVertex(uint vertex) const;
    // The mouse point mapped into the node's coordinates.
    QVector3D mouseNodePosition() const;
    QMatrix4x4 inverseParentWorldMatrix() const;
    // Reports a refused model call and drops whatever it changed.
    void reportFailedCall(const char* operation, const char* call);
    // Puts the selected words on the clipboard; false after a reported failure.
    bool copySelectionToClipboard(const QList<uint>& selection, const char* operation);
    void showToast(const char* text, const char* disambiguation);
    void replaceSelection(uint deselect, uint select);
    void deselectAfterEdit(const QList<uint>& vertices);
    bool transformSelection(const QList<uint>& points, const QMatrix4x4& worldTransformation, const char* operation,
                            const QString& description);
    bool transformPointsInNode(const QList<uint>& points, const QMatrix4x4& nodeTransformation);
    void runPathOperation(const char* operation, bool (Vectane::CRawLines::*call)(uint32_t), const char* callName,
                          const char* description, const char* toast, const char* disambiguation, bool needsFirst);
    void joinOrConnect(bool connect);

    bool m_editing = false;
    std::unique_ptr<Vectane::CRawLines> m_rawLines;
    quint16 m_dataChecksum = 0;
    // The value (controller order) behind m_dataChecksum: a different value
    // with an equal checksum is still shown.
    QByteArray m_dataValue;
    bool m_dataKnown = false;
    // Values of this node's writes whose echo has not come yet, oldest first:
    // the echo of an earlier write, arriving after a later edit, is no news.
    QList<QByteArray> m_pendingWrites;
    QPointer<TLV_CAL::CStringVariableNode> m_selectedOpcodeIndexVariable;
    QPoint m_mousePosition {-1, -1};
    QList<uint> m_pickedVertices;
    bool m_pickHitSelected = false;
    bool m_selectionChangedByPress = false;
    QPointer<CGenericManipulator> m_manipulator;
    int m_selectionVariableWaitMs = DefaultSelectionVariableWaitMs;
};
