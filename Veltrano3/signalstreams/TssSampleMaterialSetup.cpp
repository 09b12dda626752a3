/*
 * Gives Qt 3D sample materials their common point, line and blending settings, joins their parts
 * and formats their debug output. The functions share no state and create no scene objects.
 * Callers pass in existing ones, which are used without a null test.
 */
#include "Veltrano3/signalstreams/TssSampleMaterialSetup.h"

#include "TLV_Common/graphics3d/ShaderResources.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QLineWidth>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QParameter>
#include <Qt3DRender/QPointSize>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QColor>
#include <QDebug>

namespace TssSampleMaterialSetup {

void setUpPointSize(Qt3DRender::QPointSize* pointSize)
{
    // The value below counts only in this mode; in programmable mode the shader sets the size.
    pointSize->setSizeMode(Qt3DRender::QPointSize::Fixed);
    pointSize->setValue(1.0f);
}

void setUpLineWidth(Qt3DRender::QLineWidth* lineWidth)
{
    lineWidth->setSmooth(true);
    lineWidth->setValue(1.0f);
}

void setUpBlending(Qt3DRender::QBlendEquation* equation, Qt3DRender::QBlendEquationArguments* arguments)
{
    equation->setBlendFunction(Qt3DRender::QBlendEquation::Add);
    // A negative index applies the arguments to all draw buffers.
    arguments->setBufferIndex(-1);
    // With source alpha 0.25, a red of 1.0 over 0.2 gives 0.25 * 1.0 + 0.75 * 0.2 = 0.4. The
    // result depends on drawing order.
    arguments->setSourceRgba(Qt3DRender::QBlendEquationArguments::SourceAlpha);
    arguments->setDestinationRgba(Qt3DRender::QBlendEquationArguments::OneMinusSourceAlpha);
}

void assemble(Qt3DRender::QMaterial* material, Qt3DRender::QEffect* effect, Qt3DRender::QTechnique* technique,
              Qt3DRender::QRenderPass* pass, Qt3DRender::QFilterKey* filterKey, Qt3DRender::QShaderProgram* program,
              std::initializer_list<Qt3DRender::QRenderState*> states,
              std::initializer_list<Qt3DRender::QParameter*> parameters)
{
    setupForwardGL32CoreTechnique(technique, filterKey);
    pass->setShaderProgram(program);
    for (Qt3DRender::QRenderState* state : states)
        pass->addRenderState(state);
    technique->addRenderPass(pass);
    technique->addFilterKey(filterKey);
    effect->addTechnique(technique);
    for (Qt3DRender::QParameter* parameter : parameters)
        effect->addParameter(parameter);
    material->setEffect(effect);
}

void dumpLine(const QString& label, const QString& value)
{
    // The label must contain a place marker such as %1, or the value is not printed.
    qDebug().noquote() << label.arg(value);
}

void endDump()
{
    qDebug().noquote() << QString();
}

QString colorText(const QColor& color)
{
    // name() leaves out alpha, so (255, 128, 0, 64) gives "#FF8000".
    return color.name().toUpper();
}

QString numberText(double value)
{
    // 0.1234567 becomes "0.123457" and 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

} // namespace TssSampleMaterialSetup
