/*
 * Switches a grid plane between three looks by exchanging one attached material. The constructor
 * prepares the three materials, and setViewStyle() detaches the current one and attaches the one
 * that materialOfStyle() picks.
 */
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"

#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"

CSfcHorizontalPlaneSceneNode::CSfcHorizontalPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
    , m_pointMaterial(new CScanfieldCorrectionPointMaterial(this))
    , m_wireframeMaterial(new CScanfieldCorrectionWireframeMaterial(this))
    , m_solidMaterial(new CScanfieldCorrectionSolidMaterial(this))
{
    m_pointMaterial->init();
    m_pointMaterial->setColor(QColor(Qt::blue));
    m_pointMaterial->setSampleStyle(1);
    m_wireframeMaterial->init();
    m_wireframeMaterial->setColor(QColor(Qt::blue));
    m_solidMaterial->init();
    // The restart index ends one triangle strip and begins the next within a single index buffer;
    // without it the strips would be joined by stray triangles.
    geometryRenderer()->setRestartIndexValue(int(RestartIndex));
    geometryRenderer()->setPrimitiveRestartEnabled(true);
    setEnabled(false);
}

CSfcHorizontalPlaneSceneNode::~CSfcHorizontalPlaneSceneNode()
{
    Qt3DRender::QMaterial* material = materialOfStyle(m_viewStyle);
    if (components().contains(material))
        removeComponent(material);
}

Qt3DRender::QMaterial* CSfcHorizontalPlaneSceneNode::materialOfStyle(int style) const
{
    switch (style) {
    case 2: return m_wireframeMaterial;
    case 3: return m_solidMaterial;
    default: return m_pointMaterial;
    }
}

void CSfcHorizontalPlaneSceneNode::setViewStyle(int style)
{
    if (style == m_viewStyle)
        return;
    // The initial style -1 names the point material, which is not attached yet.
    Qt3DRender::QMaterial* current = materialOfStyle(m_viewStyle);
    if (components().contains(current))
        removeComponent(current);
    // The old material was looked up through m_viewStyle, so the new style is stored only after
    // that one is removed.
    m_viewStyle = style;
    setPrimitiveType(Qt3DRender::QGeometryRenderer::TriangleStrip);
    addComponent(materialOfStyle(style));
    // Going from 0 to 1 removes and re-adds the same point material; just its sample style
    // changes.
    if (style != 2 && style != 3)
        m_pointMaterial->setSampleStyle(style);
}
