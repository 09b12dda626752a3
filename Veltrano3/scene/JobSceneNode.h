#pragma once

#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/NodeReaders.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
class CVariableNode;
} // namespace TLV_CAL

// The scene node of one job node of a controller: it follows the job node's
// "exec" variable (a skipped node hides its whole subtree), gives subclasses a
// guarded place to connect the job variables that shape them, and writes its
// subtree as an SVG document. Every node of the vector editor's job scene
// derives from it.
class CJobSceneNode : public CVectorEditorSceneNode, public TLV_CAL::INodeHandleReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::INodeHandleReader)

public:
    enum ExecType : qint32
    {
        Neutral = 0,
        Exec = 1,
        Skip = 2
    };
    Q_ENUM(ExecType)

    CJobSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CJobSceneNode() override;

    // The state an "exec" text stands for (case-sensitive).
    static ExecType execTypeOfText(const QString& text);

    void setJobNode(TLV_CAL::CAbstractJobNode* jobNode);
    // Null before setJobNode, after detachFromScene and once the job node has gone.
    TLV_CAL::CAbstractJobNode* jobNode() const { return m_jobNode; }
    TLV_CAL::CAbstractSystemController* jobNodeController() const;
    TLV_CAL::CVariableNode* findJobVariable(const QString& name) const;

    // The node's own state, as its "exec" variable says; Skip until read.
    ExecType ownExecState() const { return m_execState; }
    // Skip when a job scene node above is skipped, else the own state.
    ExecType execState() const;

    // Raised while createVariableConnections runs (on whichever thread); the
    // subclasses' variable slots store values but skip recomputing meanwhile.
    TLV_Common::CThreadSafeCounter* updateCounter() { return &m_updateCounter; }
    bool isUpdating() const { return m_updateCounter.value() != 0; }

    // Parents that are job scene nodes, nearest first, ending before `stop`.
    QList<CJobSceneNode*> ancestorJobSceneNodes(CJobSceneNode* stop = nullptr) const;
    QList<CJobSceneNode*> ancestorPenMapSceneNodes() const;
    QList<CJobSceneNode*> ancestorUsePenSceneNodes() const;
    // From the node itself upwards, the first PenMap (UsePen) node that is
    // not neutral or sits below a skipped parent; null when there is none.
    static CJobSceneNode* activePenMapSceneNode(QObject* node);
    static CJobSceneNode* activeUsePenSceneNode(QObject* node);

    // Asks every job-line node of the subtree that fetches its own lines
    // and is not being manipulated for its lines again.
    static void refreshSubtreeLineData(CVectorEditorSceneNode* node);

    HNodeObject getNodeHandle() const override;

    void detachFromScene() override;
    QString description() override;

    virtual QList<QObject*> relevantVariables();
    virtual void jobNodeChanged();
    virtual void createVariableConnections();
    virtual void destroyVariableConnections();
    virtual void applyExecState(ExecType newState, ExecType oldState);
    virtual void writeSvgBegin(QString& svg, uint level);
    virtual void writeSvgEnd(QString& svg, uint level);

    // SVG user units per millimetre.
    static float svgCoordinateFactor() { return 100.0f; }
    static QString svgIndent(uint level);
    // Text for an SVG attribute value or element content.
    static QString svgEscaped(const QString& text);
    // A name made into a valid XML name for an id attribute.
    static QString svgId(const QString& name);

    // The pen node whose line parameters the node's SVG paths take.
    TLV_CAL::CAbstractNode* svgPenNode() const;
    QColor svgStrokeColor(TLV_CAL::CAbstractNode* pen) const;
    // In millimetres.
    float svgStrokeWidth(TLV_CAL::CAbstractNode* pen) const;
    static QColor svgDefaultStrokeColor() { return QColor(Qt::black); }
    static float svgDefaultStrokeWidth() { return 0.1f; }

    // Appends the SVG document of this node's subtree; `frame` in millimetres
    // gives its size unless it is empty.
    void writeToSVG(QString& svg, const QRectF& frame);

public slots:
    void execVariableChanged(QObject* sender);

private:
    static CJobSceneNode* activeSceneNodeOfClass(QObject* node, const char* className);
    static void writeSvgSubtree(CJobSceneNode* node, QString& svg, uint level);

    QPointer<TLV_CAL::CAbstractJobNode> m_jobNode;
    ExecType m_execState = Skip;
    TLV_Common::CThreadSafeCounter m_updateCounter;
    // The "exec" variable connected, so that it is disconnected even when the
    // controller can no longer look it up.
    QPointer<TLV_CAL::CVariableNode> m_execVariable;
};

Q_DECLARE_METATYPE(CJobSceneNode*)
