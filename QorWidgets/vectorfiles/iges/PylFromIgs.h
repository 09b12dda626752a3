#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"
#include "QorWidgets/vectorfiles/iges/IgesBSplineData.h"
#include "QorWidgets/vectorfiles/iges/IgesConicArcData.h"
#include "QorWidgets/vectorfiles/iges/IgesDirectorySectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesGlobalSectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesParameterSectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesStartSectionData.h"
#include "QorWidgets/vectorfiles/iges/IgesTerminateSectionData.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMatrix4x4>
#include <QSet>
#include <QVector>
#include <QString>
#include <QVector3D>

#include <memory>

namespace Vectane {
class CRawLines;
}

// Reads an IGES file (80-column text form) into raw-lines words in host order:
// lines, points, circular arcs, copious data, conic arcs and rational
// B-spline curves, with the transformation matrices they refer to. The report counts converted and unknown entities
// per type.
class CPylFromIgs : public CPylConverterBase
{
    Q_OBJECT

public:
    CPylFromIgs(int byteOrder, QObject* parent);
    ~CPylFromIgs() override;

    // True when at least one entity was converted.
    bool convertFile(const QString& fileName, QByteArray& data);

    static QString entityTypeName(int type);

    bool addTransformationMatrix(const CIgesParameterData& entity);
    bool addLineData(const CIgesParameterData& entity);
    bool addPointData(const CIgesParameterData& entity);
    bool addCircularArcData(const CIgesParameterData& entity);
    bool addCopiousData(const CIgesParameterData& entity);
    bool addConicArcData(const CIgesParameterData& entity);
    bool addEllipseData(const CIgesConicArcData& conic, const QMatrix4x4& matrix);
    bool addHyperbolaData(const CIgesConicArcData& conic, const QMatrix4x4& matrix);
    bool addParabolaData(const CIgesConicArcData& conic, const QMatrix4x4& matrix);
    bool addBSplineData(const CIgesParameterData& entity);

private:
    void countEntity(int type, bool converted);
    // Reports a curve that could not be flattened; always false.
    bool refuseCurve(const QString& kind);
    // Reads one record; false when the file must not be read on.
    bool readRecord(const QString& record);
    // The entity's values after its type number; empty or malformed ones read
    // 0, and malformed ones are counted.
    QVector<float> values(const CIgesParameterData& entity);
    // Directory pointers of the curves that entities 142 name as their
    // parameter-space curves, with the members of such composite curves.
    // The parameter-space and the model-space curves named by curves on
    // surfaces (142), composites with their members.
    void curvesOnSurfaces(const QVector<CIgesParameterData>& records, QSet<int>& parameterSpace,
                          QSet<int>& modelSpace) const;
    // The matrix the entity's directory entry refers to, or the identity.
    QMatrix4x4 matrixOf(const CIgesParameterData& entity) const;
    void drawPolyline(const QList<QVector3D>& points, const QMatrix4x4& matrix);
    void appendStatistics(const QString& title, const QMap<int, int>& counts);

    CIgesStartSectionData startSection;
    CIgesGlobalSectionData globalSection;
    CIgesTerminateSectionData terminateSection;
    CIgesDirectorySectionData directorySection;
    CIgesParameterSectionData parameterSection{&directorySection};
    std::unique_ptr<Vectane::CRawLines> pylData;
    QMap<int, int> knownEntities;
    QMap<int, int> unknownEntities;
    QMap<int, int> leftOutEntities;
    // Entities of a drawn type whose data could not be drawn.
    QMap<int, int> refusedEntities;
    int nonNumbers = 0;
    QMap<int, QMatrix4x4> transformationMatrices;
};
