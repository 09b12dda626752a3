#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/scene/MaterialHeader.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QDebug>

CExtendedFlatColorMaterial::CExtendedFlatColorMaterial(Qt3DCore::QNode* parent)
    : Qt3DRender::QMaterial(parent)
    , m_effect(new Qt3DRender::QEffect(this))
    , m_technique(new Qt3DRender::QTechnique(this))
    , m_renderPass(new Qt3DRender::QRenderPass(this))
    , m_filterKey(new Qt3DRender::QFilterKey(this))
    , m_joblinesModelViewProjectionParameter(
          new Qt3DRender::QParameter(QStringLiteral("joblinesModelViewProjection"), QMatrix4x4(), this))
    , m_colorParameter(new Qt3DRender::QParameter(QStringLiteral("color"), QColor::fromRgbF(0.1, 0.9, 0.1, 0.5), this))
{
}

CExtendedFlatColorMaterial::~CExtendedFlatColorMaterial()
{
    disconnect(m_joblinesModelViewProjectionConnection);
    disconnect(m_colorConnection);
}

void CExtendedFlatColorMaterial::initTechnique()
{
    m_joblinesModelViewProjectionConnection =
        connect(m_joblinesModelViewProjectionParameter, &Qt3DRender::QParameter::valueChanged, this,
                [this](const QVariant& value) { emit joblinesModelViewProjectionChanged(value.value<QMatrix4x4>()); });
    m_colorConnection = connect(m_colorParameter, &Qt3DRender::QParameter::valueChanged, this,
                                [this](const QVariant& value) { emit colorChanged(value.value<QColor>()); });
    setupForwardGL32CoreTechnique(m_technique, m_filterKey);
    m_renderPass->setShaderProgram(shaderProgram());
    m_technique->addRenderPass(m_renderPass);
    m_technique->addFilterKey(m_filterKey);
    m_effect->addTechnique(m_technique);
    m_effect->addParameter(m_joblinesModelViewProjectionParameter);
    m_effect->addParameter(m_colorParameter);
    setEffect(m_effect);
}

Qt3DRender::QShaderProgram* CExtendedFlatColorMaterial::shaderProgram()
{
    return CShaderManager::extendedFlatColorProgram();
}

QMatrix4x4 CExtendedFlatColorMaterial::joblinesModelViewProjection() const
{
    return m_joblinesModelViewProjectionParameter->value().value<QMatrix4x4>();
}

QColor CExtendedFlatColorMaterial::color() const
{
    return m_colorParameter->value().value<QColor>();
}

void CExtendedFlatColorMaterial::setJoblinesModelViewProjection(QMatrix4x4 transformation)
{
    if (transformation != joblinesModelViewProjection())
        m_joblinesModelViewProjectionParameter->setValue(transformation);
}

void CExtendedFlatColorMaterial::setColor(QColor colorValue)
{
    if (colorValue != color())
        m_colorParameter->setValue(colorValue);
}

void CExtendedFlatColorMaterial::handleJoblinesModelViewProjectionParameterChanged(QVariant var)
{
    emit joblinesModelViewProjectionChanged(var.value<QMatrix4x4>());
}

void CExtendedFlatColorMaterial::handleColorParameterChanged(QVariant var)
{
    emit colorChanged(var.value<QColor>());
}

void CExtendedFlatColorMaterial::showMaterialInfo()
{
    try {
        showMaterialHeader(this);
        qDebug().noquote() << QStringLiteral("  color         : %1").arg(color().name().toUpper());
        qDebug().noquote() << QStringLiteral("  modelViewProjection : ");
        const QMatrix4x4 matrix = joblinesModelViewProjection();
        for (int row = 0; row < 4; ++row) {
            qDebug().noquote() << QStringLiteral("     row %1 = %2 %3 %4 %5")
                                      .arg(row)
                                      .arg(double(matrix(row, 0)), 0, 'g', QLocale::FloatingPointShortest)
                                      .arg(double(matrix(row, 1)), 0, 'g', QLocale::FloatingPointShortest)
                                      .arg(double(matrix(row, 2)), 0, 'g', QLocale::FloatingPointShortest)
                                      .arg(double(matrix(row, 3)), 0, 'g', QLocale::FloatingPointShortest);
        }
        qDebug().noquote() << QString();
    } catch (...) {
        // A debug dump never disturbs the caller.
    }
}
