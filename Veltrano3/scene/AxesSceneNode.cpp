#include "Veltrano3/scene/AxesSceneNode.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

enum Axis { XAxis, YAxis, ZAxis };

} // namespace

CAxesSceneNode::CAxesSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
    , m_masterPageMaterial(new CStandardFlatColorMaterial(this))
    , m_commonAxesMaterial(new CStandardFlatColorMaterial(this))
    , m_masterPageAxis(new CGraphicComponentSceneNode(this, owner))
    , m_commonAxes(new CGraphicComponentSceneNode(this, owner))
{
    m_masterPageAxis->setObjectName(QStringLiteral("MasterPage Axis"));
    m_commonAxes->setObjectName(QStringLiteral("Common Axes"));
    m_masterPageAxis->addComponent(m_masterPageMaterial);
    m_commonAxes->addComponent(m_commonAxesMaterial);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        const QColor color = options->getVectorEditorPageCoordColor()->getValue();
        m_masterPageMaterial->init();
        m_masterPageMaterial->setColor(color);
        m_commonAxesMaterial->init();
        m_commonAxesMaterial->setColor(color);
        connect(options->getVectorEditorPageCoordShow(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CAxesSceneNode::process_veltranoOptionsPageCoordShowChanged);
        connect(options->getVectorEditorPageCoordColor(), &TLV_Common::CColorOption::valueChanged, this,
                &CAxesSceneNode::process_veltranoOptionsPageCoordColorChanged);
    }
}

CAxesSceneNode::~CAxesSceneNode()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        disconnect(options->getVectorEditorPageCoordShow(), nullptr, this, nullptr);
        disconnect(options->getVectorEditorPageCoordColor(), nullptr, this, nullptr);
    }
}

void CAxesSceneNode::setPageData(CPageData* pageData)
{
    if (pageData == m_pageData)
        return;
    destroyPageDataConnections();
    m_pageData = pageData;
    createPageDataConnections();
}

void CAxesSceneNode::destroyPageDataConnections()
{
    if (m_pageData)
        disconnect(m_pageData, nullptr, this, nullptr);
}

void CAxesSceneNode::createPageDataConnections()
{
    if (!m_pageData)
        return;
    connect(m_pageData, &CPageData::changed, this, &CAxesSceneNode::process_pageDataChanged);
    process_pageDataChanged(m_pageData);
}

void CAxesSceneNode::process_pageDataChanged(QObject*)
{
    setObjectName(QStringLiteral("Axes"));
    buildMasterPageAxis();
    buildCommonAxes();
    m_masterPageAxis->commitGeometry();
    m_commonAxes->commitGeometry();
    updateColors();
    updateVisibility();
}

void CAxesSceneNode::buildMasterPageAxis()
{
    m_masterPageAxis->clearGeometry();
    if (!m_pageData || !m_pageData->pageFrame())
        return;
    {
        QWriteLocker locker(m_masterPageAxis->geometryLock());
        m_masterPageAxis->beginAppend();
        addPageFigure(m_masterPageAxis, m_pageData->pageFrame()->pageRect(), QMatrix4x4());
        m_masterPageAxis->endAppend();
    }
    m_masterPageAxis->checkGeometry();
    m_masterPageAxis->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
}

void CAxesSceneNode::buildCommonAxes()
{
    m_commonAxes->clearGeometry();
    if (!m_pageData)
        return;
    {
        QWriteLocker locker(m_commonAxes->geometryLock());
        m_commonAxes->beginAppend();
        const QList<CHeadProperties*>& heads = m_pageData->headPropertiesList();
        for (CPageProperties* page : m_pageData->pagePropertiesList()) {
            const int index = page ? page->headIndex() : -1;
            if (index < 0 || index >= heads.size() || !heads.at(index))
                continue;
            addPageFigure(m_commonAxes, page->pageRect(), heads.at(index)->offsetMatrix() * page->pageMatrix());
        }
        m_commonAxes->endAppend();
    }
    m_commonAxes->checkGeometry();
    m_commonAxes->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
}

void CAxesSceneNode::addPageFigure(CGraphicComponentSceneNode* node, const QRectF& rect, const QMatrix4x4& matrix)
{
    const float x = float(rect.x()), y = float(rect.y()), w = float(rect.width()), h = float(rect.height());
    const float xMin = std::min(x, x + w), xMax = std::max(x, x + w);
    const float yMin = std::min(y, y + h), yMax = std::max(y, y + h);
    const float size = ((yMax - yMin) + (xMax - xMin)) * 0.5f;
    const float ay = (yMin <= 0.0f && 0.0f <= yMax) ? 0.0f : yMin;
    const float ax = (xMin <= 0.0f && 0.0f <= xMax) ? 0.0f : xMin;

    node->newSegment();
    for (const QVector3D& p : {QVector3D(x, y + h, 0), QVector3D(x, y, 0), QVector3D(x + w, y, 0),
                               QVector3D(x + w, y + h, 0), QVector3D(x, y + h, 0)})
        node->addIndexedVertex(matrix.map(p));
    addArrow(node, matrix, QVector3D(xMin, ay, 0), QVector3D(xMax, ay, 0), XAxis, ax, ay);
    addArrow(node, matrix, QVector3D(ax, yMin, 0), QVector3D(ax, yMax, 0), YAxis, ax, ay);
    addArrow(node, matrix, QVector3D(ax, ay, -size / 2), QVector3D(ax, ay, size / 2), ZAxis, ax, ay);
}

void CAxesSceneNode::addArrow(CGraphicComponentSceneNode* node, const QMatrix4x4& matrix, const QVector3D& start,
                              const QVector3D& tip, int axis, float ax, float ay)
{
    const auto stroke = [node, &matrix](std::initializer_list<QVector3D> points) {
        node->newSegment();
        for (const QVector3D& p : points)
            node->addIndexedVertex(matrix.map(p));
    };
    stroke({start, tip});

    const float a = m_arrowheadFactor * (tip - start).length();
    const QVector3D direction = (tip - start).normalized();
    const QVector3D back = tip - direction * a;
    // X and Y arrowheads turn about z, the Z arrowhead about y.
    const QVector3D turnAxis = axis == ZAxis ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
    for (float angle : {-45.0f, 45.0f}) {
        QMatrix4x4 turn;
        turn.translate(tip);
        turn.rotate(angle, turnAxis);
        turn.translate(-tip);
        stroke({tip, turn.map(back)});
    }

    const float d = a * float(std::cos(M_PI / 4.0));
    const float hl = 0.33f * d;
    switch (axis) {
    case XAxis: {
        const QVector3D c(tip.x() - 2 * d, ay - d, 0);
        stroke({c + QVector3D(-hl, -hl, 0), c + QVector3D(hl, hl, 0)});
        stroke({c + QVector3D(-hl, hl, 0), c + QVector3D(hl, -hl, 0)});
        break;
    }
    case YAxis: {
        const QVector3D c(ax - d, tip.y() - 2 * d, 0);
        stroke({c + QVector3D(-hl, hl, 0), c});
        stroke({c + QVector3D(hl, hl, 0), c, c + QVector3D(0, -1.5f * hl, 0)});
        break;
    }
    default: {
        const QVector3D c(ax - d, 0, tip.z() - 2 * d);
        stroke({c + QVector3D(-hl, 0, hl), c + QVector3D(hl, 0, hl), c + QVector3D(-hl, 0, -hl),
                c + QVector3D(hl, 0, -hl)});
        break;
    }
    }
}

void CAxesSceneNode::updateColors()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!onGuiThread() || !options)
        return;
    const QColor color = options->getVectorEditorPageCoordColor()->getValue();
    if (m_pageData && m_pageData->pageFrame()) {
        m_commonAxesMaterial->setColor(Qt::darkGray);
        m_masterPageMaterial->setColor(color);
    } else {
        m_commonAxesMaterial->setColor(color);
    }
}

void CAxesSceneNode::updateVisibility()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!onGuiThread() || !options)
        return;
    const bool show = options->getVectorEditorPageCoordShow()->getValue();
    m_commonAxes->setEnabled(show);
    m_masterPageAxis->setEnabled(show && m_pageData && m_pageData->pageFrame());
}

void CAxesSceneNode::process_veltranoOptionsPageCoordShowChanged(QObject*, bool, bool)
{
    updateVisibility();
}

void CAxesSceneNode::process_veltranoOptionsPageCoordColorChanged(QObject*, QColor, QColor)
{
    updateColors();
}
