#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <dl_creationadapter.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMatrix4x4>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vectane {
class CRawLines;
class CSerializationState;
}

// Reads a DXF drawing through dxflib into raw-lines words: points, lines,
// arcs, circles, ellipses, polylines with bulges, splines and block
// references; every other entity kind is counted and reported.
class CPylFromDxf : public CPylConverterBase, public DL_CreationAdapter
{
    Q_OBJECT

public:
    CPylFromDxf(int byteOrder, QObject* parent);
    ~CPylFromDxf() override;

    // On success 'data' is replaced by the drawing's words in host order; on
    // failure (also when the drawing passes a bound of the reader or memory
    // runs out) it is left as it was.
    bool convertFile(const QString& fileName, QByteArray& data);

    // dxflib pads a spline to the control point count its header announces;
    // the pairs of the file show how many it really holds.
    void processCodeValuePair(unsigned int groupCode, const std::string& groupValue) override;
    void addLayer(const DL_LayerData& data) override;
    void addLinetype(const DL_LinetypeData& data) override;
    void addLinetypeDash(double length) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addTextStyle(const DL_StyleData& data) override;
    void addPoint(const DL_PointData& data) override;
    void addLine(const DL_LineData& data) override;
    void addXLine(const DL_XLineData& data) override;
    void addRay(const DL_RayData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addFitPoint(const DL_FitPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addInsert(const DL_InsertData& data) override;
    void addTrace(const DL_TraceData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;
    void addSolid(const DL_SolidData& data) override;
    void addMText(const DL_MTextData& data) override;
    void addMTextChunk(const std::string& text) override;
    void addText(const DL_TextData& data) override;
    void addArcAlignedText(const DL_ArcAlignedTextData& data) override;
    void addAttribute(const DL_AttributeData& data) override;
    void addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata) override;
    void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) override;
    void addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) override;
    void addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& edata) override;
    void addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) override;
    void addDimAngular3P(const DL_DimensionData& data, const DL_DimAngular3PData& edata) override;
    void addDimOrdinate(const DL_DimensionData& data, const DL_DimOrdinateData& edata) override;
    void addLeader(const DL_LeaderData& data) override;
    void addLeaderVertex(const DL_LeaderVertexData& data) override;
    void addHatch(const DL_HatchData& data) override;
    void addImage(const DL_ImageData& data) override;
    void linkImage(const DL_ImageDefData& data) override;
    void addHatchLoop(const DL_HatchLoopData& data) override;
    void addHatchEdge(const DL_HatchEdgeData& data) override;
    void addDictionary(const DL_DictionaryData& data) override;
    void addDictionaryEntry(const DL_DictionaryEntryData& data) override;
    void endEntity() override;
    void addComment(const std::string& comment) override;
    void setVariableVector(const std::string& key, double v1, double v2, double v3, int code) override;
    void setVariableString(const std::string& key, const std::string& value, int code) override;
    void setVariableInt(const std::string& key, int value, int code) override;
    void setVariableDouble(const std::string& key, double value, int code) override;
    void endSequence() override;

    void processPolyLineData();
    void processSpline();

private:
    bool readFile(const QString& fileName, QByteArray& data);
    void countUnknown(const QString& kind);
    void countKnown(const QString& kind);
    // Draws one subpath; 'plane' maps the points of a 2D entity from its own
    // plane into the drawing.
    void drawPoints(const QList<QVector3D>& points, const QMatrix4x4& plane = QMatrix4x4());
    // The plane of the entity dxflib hands over now, from its extrusion
    // direction; counts entities whose plane is tilted.
    QMatrix4x4 currentPlane();
    void processInserts(const QList<DL_InsertData*>& list, const QMatrix4x4& outer, int depth);
    void placeCopy(const std::vector<uint16_t>& blockWords, const QMatrix4x4& transform);
    std::vector<uint16_t> m_placedWords;
    // Writes the drawing's finished collections into m_output and lets them
    // go, so that a large drawing is not held as a model and as words at
    // once; the last collection stays while an entity may still extend it.
    void streamDrawing(bool everything);
    QByteArray m_output;
    std::vector<uint16_t> m_outputWords;
    std::unique_ptr<Vectane::CSerializationState> m_outputState;

    QMap<QString, int> knownEntities;
    QMap<QString, int> unknownEntities;
    Vectane::CRawLines* pylData;
    Vectane::CRawLines* currentPylData;
    QMap<QString, Vectane::CRawLines*> blocks;
    QMap<QString, QList<DL_InsertData*>*> blockInserts;
    QList<DL_InsertData*> inserts;
    QList<DL_InsertData*>* currentInserts;
    QList<QVector4D> polyLineVertices;
    int polyLineFlags = 0;
    QList<QVector4D> splineControlPoints;
    QList<QVector3D> splineFitPoints;
    QList<float> splineKnots;
    int splineDegree = 2;
    int splineControlPointCount = 0;
    int splineFitPointCount = 0;
    int splineKnotCount = 0;

    QMap<QString, QVector3D> blockBasePoints;
    QHash<const DL_InsertData*, QMatrix4x4> m_insertPlanes; // references not in the XY plane
    QMatrix4x4 m_polyLinePlane;
    int m_tiltedPlaneEntities = 0;

    bool m_inSpline = false;
    int m_splinePairCount = 0;
    int m_lastSplinePairCount = 0;
    int m_fileControlPointCount = 0;

    // Bounds of block placement.
    QStringList m_insertPath;
    qint64 m_copyCount = 0;
    QStringList m_recursiveSkipped;
    QStringList m_tooDeepSkipped;
    bool m_tooManyCopies = false;
    qint64 m_placedElements = 0;
    bool m_tooManyElements = false;
};
