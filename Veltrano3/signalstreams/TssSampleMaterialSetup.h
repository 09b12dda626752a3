#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>

namespace Qt3DRender {
class QBlendEquation;
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QLineWidth;
class QMaterial;
class QParameter;
class QPointSize;
class QRenderPass;
class QRenderState;
class QShaderProgram;
class QTechnique;
} // namespace Qt3DRender

// What the signal-stream sample materials build alike.
namespace TssSampleMaterialSetup {

// Fixed point size 1 until the display settings set theirs.
void setUpPointSize(Qt3DRender::QPointSize* pointSize);
// Smooth lines of width 1.
void setUpLineWidth(Qt3DRender::QLineWidth* lineWidth);
// Source-alpha blending, so that transparent fragments leave the background.
void setUpBlending(Qt3DRender::QBlendEquation* equation, Qt3DRender::QBlendEquationArguments* arguments);

// Puts the program and the render states (in their order) into the pass, the
// pass and filter key into an OpenGL 3.2 core technique, the technique and the
// parameters (in their order) into the effect, and the effect into the material.
void assemble(Qt3DRender::QMaterial* material, Qt3DRender::QEffect* effect, Qt3DRender::QTechnique* technique,
              Qt3DRender::QRenderPass* pass, Qt3DRender::QFilterKey* filterKey, Qt3DRender::QShaderProgram* program,
              std::initializer_list<Qt3DRender::QRenderState*> states,
              std::initializer_list<Qt3DRender::QParameter*> parameters);

// One line of a material's debug dump: a colour as "#RRGGBB", a number in
// general format with six significant digits.
void dumpLine(const QString& label, const QString& value);
// The empty line that ends a dump.
void endDump();
QString colorText(const QColor& color);
QString numberText(double value);

} // namespace TssSampleMaterialSetup
