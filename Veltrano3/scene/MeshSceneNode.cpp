/*
 * Shows a mesh loaded from a file or resource as a selectable scene node. loadMesh hands the
 * source to the QMesh, and each status change of the mesh drops the cached bounding box. Picking
 * works on that box and not on the triangles: isNearRay tests it against the ray, and
 * isOnSelection also requires the node to be selected. Selection shows only in the material's
 * ambient colour.
 */
#include "Veltrano3/scene/MeshSceneNode.h"

#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "Veltrano3/scene/NearRay.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QMesh>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QThread>

CMeshSceneNode::CMeshSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
    , m_transform(new Qt3DCore::QTransform(this))
    , m_material(new Qt3DExtras::QPhongMaterial(this))
    , m_mesh(new Qt3DRender::QMesh(this))
{
    m_transform->setObjectName(QStringLiteral("MeshTransform"));
    m_material->setObjectName(QStringLiteral("MeshMaterial"));
    m_mesh->setObjectName(QStringLiteral("MeshComponent"));
    // wantedAmbientColor reads the selection flag and the options, so the node has its configured
    // colour from the start.
    m_material->setAmbient(wantedAmbientColor());
    m_material->setDiffuse(QColor::fromRgbF(0.5, 0.5, 0.5, 1.0));
    m_material->setSpecular(QColor::fromRgbF(0.75, 0.75, 0.75, 1.0));
    m_material->setShininess(150.0f);
    addComponent(m_transform);
    addComponent(m_material);
    addComponent(m_mesh);
    // A layer that the base class already holds after its construction is added here; later ones
    // come through setLayer.
    if (Qt3DRender::QLayer* inherited = layer())
        addComponent(inherited);
    connect(m_mesh, &Qt3DRender::QMesh::statusChanged, this, &CMeshSceneNode::processMeshStatusChanged);
}

CMeshSceneNode::~CMeshSceneNode()
{
    // The components are children of this node, so they are only detached here and are deleted by
    // QObject's parent ownership.
    removeComponent(m_mesh);
    removeComponent(m_material);
    removeComponent(m_transform);
}

void CMeshSceneNode::loadMesh(const QUrl& source)
{
    if (source == m_source)
        return;
    // Stored before the source is checked, so a second call with the same unsupported URL returns
    // at once.
    m_source = source;
    QFileInfo file;
    if (source.isLocalFile()) {
        file.setFile(source.toLocalFile());
    } else if (source.scheme() == QLatin1String("qrc")) {
        // "qrc:/a/b.stl" names the resource ":/a/b.stl".
        file.setFile(source.toString().mid(3));
    } else {
        qDebug() << "unsupported mesh source";
        m_name = QStringLiteral("Unknown");
        m_suffix = QStringLiteral("Unknown");
        return;
    }
    // "Part.STL" gives the name "Part" and the suffix "stl", so the case of the extension does not
    // matter. The object name and the mesh source change only when the suffix is in the list.
    m_name = file.baseName();
    m_suffix = file.completeSuffix().toLower();
    static const QStringList supported{QStringLiteral("obj"), QStringLiteral("ply"), QStringLiteral("stl")};
    if (!supported.contains(m_suffix)) {
        qDebug() << m_suffix << "is no supported file type of QMesh.";
        return;
    }
    setObjectName(m_name);
    m_mesh->setSource(source);
}

QColor CMeshSceneNode::wantedAmbientColor() const
{
    QColor wanted = m_defaultAmbientColor;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        const QColor configured = m_selected ? options->getVectorEditorObjectsSelectedColor()->getValue()
                                             : options->getStandardPenColors()->getValueAt(1);
        // An invalid configured colour is passed over and the default ambient colour stays; the
        // same happens when there are no options.
        if (configured.isValid())
            wanted = configured;
    }
    return wanted;
}

void CMeshSceneNode::setSelected(bool selected)
{
    // A call from another thread is ignored without a message, so the selection flag and the
    // material change only on the GUI thread.
    if (!onGuiThread() || selected == m_selected)
        return;
    // Must be set before wantedAmbientColor is called, which picks the selected or the normal
    // colour by this flag.
    m_selected = selected;
    const QColor wanted = wantedAmbientColor();
    if (m_material->ambient() != wanted)
        m_material->setAmbient(wanted);
}

// The box already holds the node's transform, so it is not applied again.
bool CMeshSceneNode::isNearRay(const CRay3D& ray, double tolerance)
{
    return boxIsNearRay(boundingBox(), ray, tolerance);
}

bool CMeshSceneNode::isOnSelection(const CRay3D& ray, double tolerance)
{
    return m_selected && isNearRay(ray, tolerance);
}

void CMeshSceneNode::showGeometryInfo()
{
    const QString rule = QStringLiteral("-------------------------");
    debugLine(rule);
    debugLine(QStringLiteral("%1:").arg(objectName()));
    debugLine(rule);
    debugLine(QString());
    COpenGLUtils::showGeometryRendererInfo(m_mesh, QStringLiteral("   "));
}

CBox3D CMeshSceneNode::boundingBox()
{
    try {
        // The cached box is returned until the next status change of the mesh; before anything has
        // been cached, the box is computed on each call.
        if (m_boundingBoxComputed || !m_mesh)
            return m_boundingBox;
        CBox3D box = COpenGLUtils::geometryRendererBoundingBox(m_mesh);
        // Moves the box from the mesh's own coordinates through the node's transform, as isNearRay
        // expects.
        box.transform(m_transform->matrix());
        // A box asked for while the mesh is still loading is not the mesh's.
        if (m_mesh->status() != Qt3DRender::QMesh::Ready)
            return box;
        m_boundingBox = box;
        m_boundingBoxComputed = true;
        debugLine(QStringLiteral("%1 boundingBox minimum = %2, maximum = %3")
                      .arg(objectName(), pointText(box.minimum()), pointText(box.maximum())));
        return box;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(nullptr, QStringLiteral("CMeshSceneNode::boundingBox()"));
    }
    // Reached only after an exception, which has been reported by then; the caller gets a
    // default-constructed box and nothing is cached.
    return CBox3D();
}

void CMeshSceneNode::processMeshStatusChanged()
{
    // Loading ends with a status change too, so the first boundingBox call after the mesh becomes
    // Ready computes the box from the loaded geometry.
    m_boundingBoxComputed = false;
    m_boundingBox = CBox3D();
}

void CMeshSceneNode::dumpSceneTree(uint level, QString indent)
{
    dumpNodeTree(level, indent);
}

bool CMeshSceneNode::setLayer(Qt3DRender::QLayer* newLayer)
{
    const bool changed = CVectorEditorSceneNode::setLayer(newLayer);
    // The base class decides whether the layer really changed. A null layer can count as a change
    // but is not passed to addComponent, which needs a real component.
    if (changed && newLayer)
        addComponent(newLayer);
    return changed;
}
