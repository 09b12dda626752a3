/*
 * Assembles the render effect of a material from nodes the material has created, and later reads
 * and changes its line settings. buildEffect() has to run first, because it creates the
 * multisample state that lineSmooth() and setLineSmooth() look for under the render pass. The
 * remaining helpers format colours and headers for debug output.
 */
#include "QorWidgets/charts/ChartMaterialSupport.h"

#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QMultiSampleAntiAliasing>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QDebug>
#include <QUrl>

namespace ChartMaterialSupport {

void buildEffect(Qt3DRender::QMaterial* material, const Parts& parts, const QString& baseName,
                 const QVector<Qt3DRender::QParameter*>& parameters)
{
    parts.lineWidth->setSmooth(false);
    parts.lineWidth->setValue(1.0f);

    auto* api = parts.technique->graphicsApiFilter();
    // Geometry shaders belong to core OpenGL from 3.2 on, so the technique asks for that version.
    api->setApi(Qt3DRender::QGraphicsApiFilter::OpenGL);
    api->setMajorVersion(3);
    api->setMinorVersion(2);
    api->setProfile(Qt3DRender::QGraphicsApiFilter::CoreProfile);

    auto* program = new Qt3DRender::QShaderProgram(parts.renderPass);
    const QString base = QStringLiteral("qrc:/shaders/") + baseName;
    program->setVertexShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + ".vert")));
    program->setGeometryShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + ".geom")));
    program->setFragmentShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(base + ".frag")));

    parts.renderPass->setShaderProgram(program);
    parts.renderPass->addRenderState(parts.lineWidth);
    // Must be a direct child of the pass, since smoothing() searches there. Adding it here makes
    // smoothing the initial setting.
    parts.renderPass->addRenderState(new Qt3DRender::QMultiSampleAntiAliasing(parts.renderPass));
    parts.filterKey->setName(QStringLiteral("renderingStyle"));
    parts.filterKey->setValue(QStringLiteral("forward"));
    parts.technique->addRenderPass(parts.renderPass);
    parts.technique->addFilterKey(parts.filterKey);
    parts.effect->addTechnique(parts.technique);
    // Parameters set on the effect reach the shader uniforms of the same name.
    for (auto* parameter : parameters)
        parts.effect->addParameter(parameter);
    material->setEffect(parts.effect);
}

// Yields an invalid QColor when the variant holds nothing convertible to a colour.
QColor colorOf(const QVariant& value)
{
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

namespace {

Qt3DRender::QMultiSampleAntiAliasing* smoothing(const Qt3DRender::QRenderPass* renderPass)
{
    return renderPass ? renderPass->findChild<Qt3DRender::QMultiSampleAntiAliasing*>(QString(),
                                                                                     Qt::FindDirectChildrenOnly)
                      : nullptr;
}

} // namespace

bool lineSmooth(const Qt3DRender::QRenderPass* renderPass)
{
    Qt3DRender::QMultiSampleAntiAliasing* state = smoothing(renderPass);
    // The state object exists whether smoothing is on or off; being in the pass's list is what
    // counts.
    return state && renderPass->renderStates().contains(state);
}

float lineWidth(const Qt3DRender::QLineWidth* lineWidth)
{
    return lineWidth ? lineWidth->value() : 1.0f;
}

void setLineSmooth(Qt3DRender::QRenderPass* renderPass, bool smooth)
{
    Qt3DRender::QMultiSampleAntiAliasing* state = smoothing(renderPass);
    // Without a multisample state there is nothing to switch. An unchanged setting returns early,
    // so the state is not added twice.
    if (!state || lineSmooth(renderPass) == smooth)
        return;
    // Removing a state takes it off the list but leaves it a child of the pass, so it can be found
    // and added again later.
    if (smooth)
        renderPass->addRenderState(state);
    else
        renderPass->removeRenderState(state);
}

void setLineWidth(Qt3DRender::QLineWidth* lineWidth, float width)
{
    // The fuzzy comparison skips updates that differ by float rounding alone.
    if (lineWidth && !qFuzzyCompare(lineWidth->value(), width))
        lineWidth->setValue(width);
}

void showHeader(const QObject* material)
{
    qDebug().noquote() << "-------------------------";
    // The material is dereferenced here and must not be null.
    qDebug().noquote() << material->objectName() + ":";
    qDebug().noquote() << "-------------------------";
    qDebug().noquote() << "";
}

QString colorText(const QColor& color)
{
    // name() leaves out alpha, so opaque and half-transparent red both read #FF0000.
    return color.name().toUpper();
}

} // namespace ChartMaterialSupport
