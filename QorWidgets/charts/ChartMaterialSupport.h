#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QLineWidth;
class QMaterial;
class QParameter;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// What the chart and slider materials share: their OpenGL 3.2 core effect with
// a vertex, geometry and fragment stage, and the parameter dump.
namespace ChartMaterialSupport {

struct Parts
{
    Qt3DRender::QEffect* effect;
    Qt3DRender::QTechnique* technique;
    Qt3DRender::QRenderPass* renderPass;
    Qt3DRender::QFilterKey* filterKey;
    Qt3DRender::QLineWidth* lineWidth;
};

// Smooth lines of width 1; program "qrc:/shaders/<baseName>.vert/.geom/.frag";
// technique chosen by the forward renderer ("renderingStyle" = "forward").
void buildEffect(Qt3DRender::QMaterial* material, const Parts& parts, const QString& baseName,
                 const QVector<Qt3DRender::QParameter*>& parameters);

QColor colorOf(const QVariant& value);
// Smoothing is multisampling, a render state the pass holds while it is on:
// GL_LINE_SMOOTH stays off, since Mesa's software line-smoothing stage garbles
// the strips a geometry shader emits (wrong colours and vertices). It shows on
// multisampled surfaces only.
bool lineSmooth(const Qt3DRender::QRenderPass* renderPass);
void setLineSmooth(Qt3DRender::QRenderPass* renderPass, bool smooth);
float lineWidth(const Qt3DRender::QLineWidth* lineWidth);
void setLineWidth(Qt3DRender::QLineWidth* lineWidth, float width);

// "-------------------------", "<name>:", "-------------------------", "".
void showHeader(const QObject* material);
QString colorText(const QColor& color);

} // namespace ChartMaterialSupport
