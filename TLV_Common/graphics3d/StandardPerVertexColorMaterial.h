#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <Qt3DRender/QMaterial>

namespace Qt3DRender {
class QBlendEquation;
class QBlendEquationArguments;
class QEffect;
class QFilterKey;
class QRenderPass;
class QTechnique;
} // namespace Qt3DRender

// Takes each vertex's colour (with alpha) from the geometry and blends it over
// what is already drawn. Call init() once before use.
class TLV_COMMON_EXPORT CStandardPerVertexColorMaterial : public Qt3DRender::QMaterial
{
    Q_OBJECT

public:
    explicit CStandardPerVertexColorMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CStandardPerVertexColorMaterial() override;

    void init();

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    // Handed to the render pass by init(); deleted here if init() never ran.
    Qt3DRender::QBlendEquation* m_blendEquation = nullptr;
    Qt3DRender::QBlendEquationArguments* m_blendArguments = nullptr;
};
