/*
 * Forms the base of the scene tree: each node holds a matrix relative to its parent, a layer and a
 * lifecycle state, and many operations walk down through the child scene nodes. World matrices are
 * computed on demand by walking up. A shared counter rises when a matrix or a parent changes, so
 * that results derived from world matrices can be checked for age. A changed parent swaps the
 * connections through processParentChanged. Removal marks the subtree as Deleting before it is
 * taken apart, which keeps the counter still and the destructor from doing the work again.
 */
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include "TLV_Common/graphics3d/GLViewport.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/shell/ActionSlotRunner.h"

#include <Qt3DCore/QComponent>
#include <Qt3DRender/QLayer>

#include <QMetaType>
#include <QWidget>

#include <atomic>

namespace {

// Starts at 1, so a stamp of 0 can stand for a result not yet computed. Relaxed order is enough
// for a bare count but makes no other data visible to a second thread.
std::atomic<quint64> s_worldTransformationGeneration {1};

void worldTransformationChanged()
{
    s_worldTransformationGeneration.fetch_add(1, std::memory_order_relaxed);
}

void registerMetaType()
{
    // The static local makes the registration run once, however many nodes are built; queued
    // signals that carry the pointer type need it.
    static const int id = qRegisterMetaType<CVectorEditorSceneNode*>();
    Q_UNUSED(id)
}

QString matrixRows(const QMatrix4x4& matrix)
{
    QString rows;
    for (int row = 0; row < 4; ++row) {
        // Breaks go between rows and not after the last, so splitting the text gives exactly four
        // lines.
        if (row > 0)
            rows += QLatin1Char('\n');
        rows += QStringLiteral("     row %1 = %2 %3 %4 %5")
                    .arg(row)
                    .arg(double(matrix(row, 0)))
                    .arg(double(matrix(row, 1)))
                    .arg(double(matrix(row, 2)))
                    .arg(double(matrix(row, 3)));
    }
    return rows;
}

} // namespace

CVectorEditorSceneNode::CVectorEditorSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner, false)
{
}

CVectorEditorSceneNode::CVectorEditorSceneNode(Qt3DCore::QNode* parent, QObject* owner, bool isClone)
    : Qt3DCore::QEntity(parent)
    , m_owner(owner)
    , m_parentSceneNode(qobject_cast<CVectorEditorSceneNode*>(parent))
    , m_clone(isClone)
{
    registerMetaType();
    // A node made without a parent never follows later parent changes.
    if (!parent)
        return;
    // Taken over directly, as there are no children yet to pass it to.
    if (m_parentSceneNode)
        m_layer = m_parentSceneNode->layer();
    connect(this, &Qt3DCore::QNode::parentChanged, this, &CVectorEditorSceneNode::processParentChanged);
    if (m_parentSceneNode)
        createParentConnections(m_parentSceneNode);
}

CVectorEditorSceneNode::~CVectorEditorSceneNode()
{
    if (m_state == Deleting)
        return;
    markBeingDeleted();
    if (!m_detached) {
        // Virtual calls reach only this class here.
        CVectorEditorSceneNode::setLayer(nullptr);
        detachFromParent();
    }
}

CVectorEditorSceneNode* CVectorEditorSceneNode::parentSceneNode() const
{
    // Asks for the parent as it is now; m_parentSceneNode remembers the one the connections were
    // made to and lags until processParentChanged runs.
    return qobject_cast<CVectorEditorSceneNode*>(parentNode());
}

void CVectorEditorSceneNode::setCreatedState()
{
    // Moves forward only: a late call does not take an Added, Registered or Deleting node back.
    if (m_state == Constructed)
        m_state = Created;
}

// Marks the whole subtree before its nodes are detached, so the parent changes that follow do not
// raise the world counter. A node already marked ends the walk, its children being taken as marked
// too.
void CVectorEditorSceneNode::markBeingDeleted()
{
    if (m_state == Deleting)
        return;
    m_state = Deleting;
    for (CVectorEditorSceneNode* child : childSceneNodes())
        child->markBeingDeleted();
}

void CVectorEditorSceneNode::setModelMatrix(const QMatrix4x4& matrix)
{
    // An equal matrix costs nothing further: no new generation and no walk through the subtree.
    if (matrix == m_modelMatrix)
        return;
    m_modelMatrix = matrix;
    // A clone's moves reach no other node's world.
    if (!m_clone)
        worldTransformationChanged();
    updateTransformation();
}

QMatrix4x4 CVectorEditorSceneNode::worldModelMatrix() const
{
    const auto* parentNode = qobject_cast<const CVectorEditorSceneNode*>(parent());
    // A parent of another type ends the walk and counts as the identity.
    const QMatrix4x4 parentMatrix = parentNode ? parentNode->worldModelMatrix() : QMatrix4x4();
    // The parent's matrix stands on the left, so a point goes through this node's matrix first.
    // With a scale of 2 here and a move by 10 in the parent, x = 3 becomes 6 and then 16.
    return parentMatrix * m_modelMatrix;
}

quint64 CVectorEditorSceneNode::worldTransformationGeneration()
{
    return s_worldTransformationGeneration.load(std::memory_order_relaxed);
}

QList<CVectorEditorSceneNode*> CVectorEditorSceneNode::childSceneNodes() const
{
    QList<CVectorEditorSceneNode*> nodes;
    // Looks at direct children only; a scene node below a plain Qt3D node is not found by this or
    // by the walks built on it.
    for (QObject* child : children()) {
        if (auto* node = qobject_cast<CVectorEditorSceneNode*>(child))
            nodes.append(node);
    }
    return nodes;
}

QList<CVectorEditorSceneNode*> CVectorEditorSceneNode::allSubSceneNodes() const
{
    QList<CVectorEditorSceneNode*> nodes;
    for (CVectorEditorSceneNode* child : childSceneNodes()) {
        nodes.append(child);
        nodes.append(child->allSubSceneNodes());
    }
    return nodes;
}

bool CVectorEditorSceneNode::isAncestorOf(Qt3DCore::QNode* node) const
{
    if (!node)
        return false;
    // Starts at the parent, so a node is not its own ancestor.
    for (Qt3DCore::QNode* ancestor = node->parentNode(); ancestor; ancestor = ancestor->parentNode()) {
        if (ancestor == this)
            return true;
    }
    return false;
}

Qt3DRender::QCamera* CVectorEditorSceneNode::glCamera() const
{
    auto* camera = qobject_cast<IGLCamera*>(m_owner);
    return camera ? camera->getGLCamera() : nullptr;
}

QRect CVectorEditorSceneNode::viewportRect() const
{
    if (auto* viewport = qobject_cast<IGLViewport*>(m_owner))
        return viewport->getGLViewport();
    if (auto* widget = qobject_cast<QWidget*>(m_owner))
        return widget->rect();
    // With neither a viewport nor a widget as owner, callers still get a rectangle that is not
    // empty.
    return QRect(0, 0, 200, 100);
}

void CVectorEditorSceneNode::detachAndDeleteLater()
{
    // Collected first, since detaching breaks the links that the list is read from.
    const QList<CVectorEditorSceneNode*> subtree = allSubSceneNodes();
    markBeingDeleted();
    if (!m_detached)
        detachFromScene();
    setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    deleteLater();
    // After the detaching the nodes no longer own one another, so each needs its own deferred
    // deletion.
    for (CVectorEditorSceneNode* node : subtree)
        node->deleteLater();
}

QString CVectorEditorSceneNode::sceneNodeDescription(Qt3DCore::QNode* node)
{
    if (!node)
        return QString();
    const QString name =
        node->objectName().isEmpty() ? QString::fromLatin1(node->metaObject()->className()) : node->objectName();
    QString text = QStringLiteral("%1, Id = %2").arg(name).arg(node->id().id());
    auto* sceneNode = qobject_cast<CVectorEditorSceneNode*>(node);
    if (sceneNode && sceneNode->isClone())
        text.prepend(clonePrefix());
    return text;
}

void CVectorEditorSceneNode::dumpNodeTree(uint level, QString indent)
{
    // Only the top node prints its own heading; deeper nodes have theirs printed by the parent's
    // loop.
    if (level == 0) {
        debugLine(description());
        dumpComponents(indent);
    }
    QList<Qt3DCore::QNode*> nodes;
    for (QObject* child : children()) {
        auto* node = qobject_cast<Qt3DCore::QNode*>(child);
        if (node && !qobject_cast<Qt3DCore::QComponent*>(node))
            nodes.append(node);
    }
    for (int i = 0; i < nodes.size(); ++i) {
        Qt3DCore::QNode* node = nodes.at(i);
        debugLine(indent + QStringLiteral(" | "));
        debugLine(indent + QStringLiteral(" +-") + sceneNodeDescription(node));
        // The last child gets blanks instead of a bar, so no line runs on below it.
        const QString childIndent = indent + (i == nodes.size() - 1 ? QStringLiteral("   ") : QStringLiteral(" | "));
        if (auto* sceneNode = qobject_cast<CVectorEditorSceneNode*>(node)) {
            sceneNode->dumpComponents(childIndent);
            sceneNode->dumpSceneTree(level + 1, childIndent);
        }
    }
}

void CVectorEditorSceneNode::showTransformations()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CVectorEditorSceneNode::showTransformations()"), [this] {
        const QMatrix4x4 world = worldModelMatrix();
        const bool modelShown = !m_modelMatrix.isIdentity();
        // Below parents that are all the identity, the world matrix equals the model matrix, and
        // printing it again would say nothing new.
        const bool worldShown = !world.isIdentity() && world != m_modelMatrix;
        if (m_modelMatrix.isIdentity() && world.isIdentity())
            return;
        const QString rule = QStringLiteral("-------------------------");
        debugLine(rule);
        debugLine(QStringLiteral("transformations of %1").arg(description()));
        debugLine(rule);
        debugLine(QString());
        if (modelShown) {
            debugLine(QStringLiteral("  modelMatrix : "));
            for (const QString& row : matrixRows(m_modelMatrix).split(QLatin1Char('\n')))
                debugLine(row);
            debugLine(QString());
        }
        if (worldShown) {
            debugLine(QStringLiteral("  worldModelMatrix : "));
            for (const QString& row : matrixRows(world).split(QLatin1Char('\n')))
                debugLine(row);
            debugLine(QString());
        }
    });
}

void CVectorEditorSceneNode::sceneNodeAdded(uint)
{
    m_state = Added;
}

void CVectorEditorSceneNode::sceneNodeRegistered(uint)
{
    m_state = Registered;
}

// The base makes no copy: it logs the class name and returns null, so callers must check the
// result.
CVectorEditorSceneNode* CVectorEditorSceneNode::clone(Qt3DCore::QNode*)
{
    debugLine(QStringLiteral("CVectorEditorSceneNode::clone()"));
    debugLine(QStringLiteral("   ") + QString::fromLatin1(metaObject()->className()));
    return nullptr;
}

void CVectorEditorSceneNode::detachFromScene()
{
    setLayer(nullptr);
    detachFromParent();
}

// The subtree falls apart into parentless nodes.
void CVectorEditorSceneNode::detachFromParent()
{
    const QList<CVectorEditorSceneNode*> children = childSceneNodes();
    setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    // Works on the list taken above, because each child removes itself from children() during the
    // loop.
    for (CVectorEditorSceneNode* child : children)
        child->detachFromScene();
    m_detached = true;
}

void CVectorEditorSceneNode::updateTransformation()
{
    for (CVectorEditorSceneNode* child : childSceneNodes())
        child->updateTransformation();
}

CBox3D CVectorEditorSceneNode::boundingBox()
{
    CBox3D box;
    for (CVectorEditorSceneNode* child : childSceneNodes())
        box.unite(child->boundingBox());
    // Each child's box arrives in this node's coordinates; the node's own matrix, applied once to
    // the union, takes it to the parent's.
    box.transform(m_modelMatrix);
    return box;
}

QString CVectorEditorSceneNode::description()
{
    return sceneNodeDescription(this);
}

void CVectorEditorSceneNode::dumpSceneTree(uint level, QString indent)
{
    if (level == 0) {
        debugLine(description());
        dumpComponents(indent);
    }
    const QList<CVectorEditorSceneNode*> children = childSceneNodes();
    for (int i = 0; i < children.size(); ++i) {
        CVectorEditorSceneNode* child = children.at(i);
        debugLine(indent + QStringLiteral(" | "));
        debugLine(indent + QStringLiteral(" +-") + child->description());
        const QString childIndent =
            indent + (i == children.size() - 1 ? QStringLiteral("   ") : QStringLiteral(" | "));
        child->dumpComponents(childIndent);
        child->dumpSceneTree(level + 1, childIndent);
    }
}

void CVectorEditorSceneNode::dumpComponents(QString indent)
{
    const Qt3DCore::QComponentVector list = components();
    if (list.isEmpty())
        return;
    debugLine(indent + QStringLiteral(" ~ components:"));
    for (Qt3DCore::QComponent* component : list) {
        const QString name = component->objectName().isEmpty()
                                 ? QString::fromLatin1(component->metaObject()->className())
                                 : component->objectName();
        debugLine(indent + QStringLiteral("    + %1, Id = %2").arg(name).arg(component->id().id()));
    }
}

void CVectorEditorSceneNode::createParentConnections(Qt3DCore::QNode* parent)
{
    if (!parent)
        return;
    connect(parent, &Qt3DCore::QNode::enabledChanged, this, &CVectorEditorSceneNode::parentEnabledChanged);
    // Signal to signal, so updated climbs the tree one parent at a time.
    if (auto* sceneNode = qobject_cast<CVectorEditorSceneNode*>(parent))
        connect(this, &CVectorEditorSceneNode::updated, sceneNode, &CVectorEditorSceneNode::updated);
}

// Must mirror createParentConnections, or a moved node would go on reporting to its old parent.
void CVectorEditorSceneNode::destroyParentConnections(Qt3DCore::QNode* parent)
{
    if (!parent)
        return;
    disconnect(parent, &Qt3DCore::QNode::enabledChanged, this, &CVectorEditorSceneNode::parentEnabledChanged);
    if (auto* sceneNode = qobject_cast<CVectorEditorSceneNode*>(parent))
        disconnect(this, &CVectorEditorSceneNode::updated, sceneNode, &CVectorEditorSceneNode::updated);
}

bool CVectorEditorSceneNode::setLayer(Qt3DRender::QLayer* layer)
{
    // A node that has this layer already ends the walk, so its subtree is not visited; true means
    // the layer changed.
    if (layer == m_layer)
        return false;
    m_layer = layer;
    for (CVectorEditorSceneNode* child : childSceneNodes())
        child->setLayer(layer);
    return true;
}

bool CVectorEditorSceneNode::hasData()
{
    return false;
}

void CVectorEditorSceneNode::processParentChanged(QObject* parent)
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CVectorEditorSceneNode::processParentChanged()"), [&] {
        auto* newParent = qobject_cast<CVectorEditorSceneNode*>(parent);
        if (newParent == m_parentSceneNode)
            return;
        // m_parentSceneNode still names the old parent here, the one to disconnect from; null is
        // accepted.
        destroyParentConnections(m_parentSceneNode);
        m_parentSceneNode = newParent;
        // A subtree on its way out moves nobody that stays.
        if (!m_clone && m_state != Deleting)
            worldTransformationChanged();
        createParentConnections(newParent);
        emit sceneNodeParentChanged(newParent);
    });
}

void CVectorEditorSceneNode::debugLine(const QString& line)
{
    // The text is an argument and not the format, so a percent sign in an object name prints as it
    // is.
    qDebug("%s", line.toLocal8Bit().constData());
}
