#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Qt3DRender {
class QShaderProgram;
}

// The one source of the program's own GLSL 3.2 programs (resources under
// "qrc:/Shaders/"). Every call builds a new program without parent for the
// caller's render pass; the first log of each program name is reported once.
class CShaderManager : public QObject
{
    Q_OBJECT

public:
    // Created on first use; a child of the application object from then on.
    static CShaderManager* instance();

    static Qt3DRender::QShaderProgram* coordinateAxesProgram();
    static Qt3DRender::QShaderProgram* extendedFlatColorProgram();
    static Qt3DRender::QShaderProgram* flatTextureProgram();
    static Qt3DRender::QShaderProgram* gradientLegendProgram();
    static Qt3DRender::QShaderProgram* graphicNodeProgram();
    // The same without the markers (start squares, end arrows, grips), which
    // Mesa's software renderer draws the lines with much faster.
    static Qt3DRender::QShaderProgram* graphicNodeLinesAndDotsProgram();
    static Qt3DRender::QShaderProgram* previewNodeProgram();
    static Qt3DRender::QShaderProgram* scanfieldCorrectionPointProgram();
    static Qt3DRender::QShaderProgram* scanfieldCorrectionSolidProgram();
    static Qt3DRender::QShaderProgram* scanfieldCorrectionWireframeProgram();
    static Qt3DRender::QShaderProgram* tssCartesianSampleMaterialProgram();
    static Qt3DRender::QShaderProgram* tssDigitalAxisOverCartesianSampleMaterialProgram();
    static Qt3DRender::QShaderProgram* tssTemperatureOverCartesianSampleMaterialProgram();
    static Qt3DRender::QShaderProgram* qmdTopologyMaterialProgram();

    // Registers the resource collection of the shader sources; the program
    // links it from a static library, whose registration the linker would
    // otherwise drop.
    static void initResources();

public slots:
    void onShaderProgramLogChanged(const QString& log);

private:
    explicit CShaderManager(QObject* parent = nullptr);

    // A program named 'objectName' from "qrc:/Shaders/<sourceName>GL32Shader"
    // with the stages ".vert", optionally ".geom", and ".frag".
    static Qt3DRender::QShaderProgram* createProgram(const QString& objectName, const QString& sourceName,
                                                     bool withGeometryStage);

    QStringList m_reportedPrograms;
};
