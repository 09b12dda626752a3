#include "Veltrano3/scene/ModelSceneNode.h"

#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "Veltrano3/scene/NearRay.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QSceneLoader>

#include <QCoreApplication>
#include <QThread>

namespace {

QString componentName(const QObject* component)
{
    return component->objectName().isEmpty() ? QString::fromLatin1(component->metaObject()->className())
                                             : component->objectName();
}

} // namespace

CModelSceneNode::CModelSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
    , m_transform(new Qt3DCore::QTransform(this))
{
    m_transform->setObjectName(QStringLiteral("ModelTransform"));
    addComponent(m_transform);
    if (Qt3DRender::QLayer* inherited = layer())
        addComponent(inherited);
}

CModelSceneNode::~CModelSceneNode()
{
    removeComponent(m_transform);
}

void CModelSceneNode::setSelected(bool selected)
{
    if (!onGuiThread())
        return;
    m_selected = selected;
}

// The box already holds the node's transform, so it is not applied again.
bool CModelSceneNode::isNearRay(const CRay3D& ray, double tolerance)
{
    return boxIsNearRay(boundingBox(), ray, tolerance);
}

bool CModelSceneNode::isOnSelection(const CRay3D& ray, double tolerance)
{
    return m_selected && isNearRay(ray, tolerance);
}

void CModelSceneNode::showGeometryInfo()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CModelSceneNode::showGeometryInfo()"), [this] {
        const QString rule = QStringLiteral("-------------------------");
        debugLine(rule);
        debugLine(QStringLiteral("%1:").arg(objectName()));
        debugLine(rule);
        debugLine(QString());
    });
}

void CModelSceneNode::sceneNodeRegistered(uint operationId)
{
    CVectorEditorSceneNode::sceneNodeRegistered(operationId);
    if (Qt3DRender::QLayer* current = layer())
        addLayerToEntities(current);
}

CBox3D CModelSceneNode::boundingBox()
{
    try {
        if (m_boundingBoxComputed)
            return m_boundingBox;
        CBox3D box;
        for (Qt3DCore::QComponent* component : COpenGLUtils::allChildComponents(this)) {
            auto* renderer = qobject_cast<Qt3DRender::QGeometryRenderer*>(component);
            if (!renderer)
                continue;
            const CBox3D part = COpenGLUtils::geometryRendererBoundingBox(renderer);
            if (part.isValid())
                box.unite(part);
        }
        box.transform(m_transform->matrix());
        // A box asked for while the scene is still loading is not the model's.
        if (!loadersReady())
            return box;
        m_boundingBox = box;
        m_boundingBoxComputed = true;
        debugLine(QStringLiteral("%1 boundingBox minimum = %2, maximum = %3")
                      .arg(objectName(), pointText(box.minimum()), pointText(box.maximum())));
        return box;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(nullptr, QStringLiteral("CModelSceneNode::boundingBox()"));
    }
    return CBox3D();
}

bool CModelSceneNode::loadersReady()
{
    bool ready = true;
    for (Qt3DCore::QComponent* component : components()) {
        auto* loader = qobject_cast<Qt3DRender::QSceneLoader*>(component);
        if (!loader)
            continue;
        connect(loader, &Qt3DRender::QSceneLoader::statusChanged, this, &CModelSceneNode::processLoaderStatusChanged,
                Qt::UniqueConnection);
        ready = ready && loader->status() == Qt3DRender::QSceneLoader::Ready;
    }
    return ready;
}

void CModelSceneNode::processLoaderStatusChanged()
{
    m_boundingBoxComputed = false;
    m_boundingBox = CBox3D();
    auto* loader = qobject_cast<Qt3DRender::QSceneLoader*>(sender());
    if (loader && loader->status() == Qt3DRender::QSceneLoader::Ready)
        if (Qt3DRender::QLayer* current = layer())
            addLayerToEntities(current);
}

void CModelSceneNode::dumpSceneTree(uint level, QString indent)
{
    dumpNodeTree(level, indent);
}

void CModelSceneNode::dumpComponents(QString indent)
{
    const Qt3DCore::QComponentVector list = components();
    if (list.isEmpty())
        return;
    debugLine(indent + QStringLiteral(" ~ components:"));
    for (Qt3DCore::QComponent* component : list) {
        debugLine(indent + QStringLiteral("    + %1").arg(componentName(component)));
        if (auto* loader = qobject_cast<Qt3DRender::QSceneLoader*>(component)) {
            for (const QString& entity : loader->entityNames())
                debugLine(indent + QStringLiteral("       + %1").arg(entity));
        }
    }
}

bool CModelSceneNode::setLayer(Qt3DRender::QLayer* newLayer)
{
    const bool changed = CVectorEditorSceneNode::setLayer(newLayer);
    if (changed && newLayer)
        addLayerToEntities(newLayer);
    return changed;
}

void CModelSceneNode::addLayerToEntities(Qt3DRender::QLayer* newLayer)
{
    // Entities that a loader makes later get the layer when it is ready.
    loadersReady();
    addComponent(newLayer);
    for (Qt3DCore::QEntity* entity : COpenGLUtils::allChildEntities(this))
        entity->addComponent(newLayer);
}
