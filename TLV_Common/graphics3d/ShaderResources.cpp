/*
 * Shared helpers for the materials' setup. A material's init() first has its technique and filter
 * key configured here, then asks for a shader program, which loads both stages from the
 * compiled-in resources. The program comes back without a parent, so the caller must hand it to a
 * node that takes it over.
 */
#include "TLV_Common/graphics3d/ShaderResources.h"

#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QGraphicsApiFilter>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QUrl>

#include <mutex>

void initShaderResources()
{
    static std::once_flag once;
    // call_once lets threads race here: one registers, the others wait until it has finished.
    std::call_once(once, [] { Q_INIT_RESOURCE(TLV_Common); });
}

Qt3DRender::QShaderProgram* createShaderProgram(const QString& baseName)
{
    // Registration has to come first, since loadSource() reads the qrc: URLs at once.
    initShaderResources();
    auto* program = new Qt3DRender::QShaderProgram();
    const QString url = QStringLiteral("qrc:/shaders/") + baseName;
    program->setVertexShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(url + QStringLiteral(".vert"))));
    program->setFragmentShaderCode(Qt3DRender::QShaderProgram::loadSource(QUrl(url + QStringLiteral(".frag"))));
    return program;
}

void setupForwardGL32CoreTechnique(Qt3DRender::QTechnique* technique, Qt3DRender::QFilterKey* filterKey)
{
    Qt3DRender::QGraphicsApiFilter* api = technique->graphicsApiFilter();
    api->setApi(Qt3DRender::QGraphicsApiFilter::OpenGL);
    api->setMajorVersion(3);
    api->setMinorVersion(2);
    api->setProfile(Qt3DRender::QGraphicsApiFilter::CoreProfile);
    filterKey->setName(QStringLiteral("renderingStyle"));
    filterKey->setValue(QStringLiteral("forward"));
}
