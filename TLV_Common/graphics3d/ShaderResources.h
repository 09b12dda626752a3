#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QString>

namespace Qt3DRender {
class QFilterKey;
class QShaderProgram;
class QTechnique;
} // namespace Qt3DRender

// Registers the library's resource collection (the shaders under ":/shaders").
// A program linking the library statically would otherwise drop it.
TLV_COMMON_EXPORT void initShaderResources();

// A shader program without parent, with "qrc:/shaders/<baseName>.vert" and
// ".frag" as its vertex and fragment code.
Qt3DRender::QShaderProgram* createShaderProgram(const QString& baseName);

// Makes the technique one for OpenGL 3.2 core chosen by the forward renderer
// (filter key "renderingStyle" = "forward").
TLV_COMMON_EXPORT void setupForwardGL32CoreTechnique(Qt3DRender::QTechnique* technique, Qt3DRender::QFilterKey* filterKey);
