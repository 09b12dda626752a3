/*
 * Turns the curves and points of an IGES file into raw-lines words. Reading comes first: each
 * 80-column record goes to the section object its letter names. Then the gathered entities are
 * processed, transformation matrices before everything else, and each drawable one is flattened to
 * straight pieces, moved by its matrix and added to pylData. The add functions return whether the
 * entity could be used, and countEntity() turns that into the statistics that decide the result
 * and the messages. The members filled on the way belong to one file and are reset at the start of
 * convertFile().
 */
#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/vectorfiles/FloatEpsilon.h"
#include "QorWidgets/vectorfiles/NurbsCurve.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/util/MathUtil.h"
#include "Vectane/document/RawLines.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <numeric>

using TLV_Common::CMathUtil;

namespace {

// Guards the drawing against infinite or undefined coordinates that flattening may yield. An empty
// list passes.
bool finitePoints(const QList<QVector3D>& points)
{
    for (const QVector3D& p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            return false;
    return true;
}

// Sum over the types: {100: 2, 110: 5} gives 7.
int total(const QMap<int, int>& counts)
{
    return std::accumulate(counts.cbegin(), counts.cend(), 0);
}

} // namespace

CPylFromIgs::CPylFromIgs(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
{
}

CPylFromIgs::~CPylFromIgs() = default;

// Runs in three phases: reset, read the records into the sections, draw the entities. The second
// phase must be complete before the third, because an entity may refer to directory entries,
// matrices and composite curves that stand anywhere in the file. The return value, not the content
// of data, tells whether the import succeeded.
bool CPylFromIgs::convertFile(const QString& fileName, QByteArray& data)
{
    pylData = std::make_unique<Vectane::CRawLines>();
    knownEntities.clear();
    unknownEntities.clear();
    leftOutEntities.clear();
    refusedEntities.clear();
    nonNumbers = 0;
    transformationMatrices.clear();
    // The sections are members and outlive a conversion; without this the entities of the previous
    // file would be drawn again.
    for (CIgesBaseSectionData* section : std::initializer_list<CIgesBaseSectionData*>{
             &startSection, &globalSection, &directorySection, &parameterSection, &terminateSection})
        section->clear();
    m_messages.clear();
    m_messages << fileNameLine(fileName);
    // The budget is shared by the curves of one file, so it starts afresh here.
    resetCurvePointBudget();

    QFile file(fileName);
    if (!file.exists()) {
        m_messages << QStringLiteral("   File not found.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_messages << QStringLiteral("   Error opening file.");
        return false;
    }
    try {
        QTextStream stream(&file);
        QString line;
        int lineNumber = 0;
        while (stream.readLineInto(&line)) {
            ++lineNumber;
            // Short lines are skipped without a message, in keeping with the rule of the section
            // classes.
            if (line.size() < 80)
                continue;
            // Blanks after column 80 do not matter, since the sections read by column and look no
            // further than 80.
            if (line.size() == 80 || line.midRef(80).trimmed().isEmpty()) {
                if (!readRecord(line))
                    return false;
                continue;
            }
            // Some writers put the records back to back without line ends;
            // a record never ends in white space.
            int length = line.size();
            while (length > 0 && line.at(length - 1).isSpace())
                --length;
            // After the trailing blanks are gone, 240 characters are three records. With 250 the
            // column positions of at least one record are unknown, so the import stops instead of
            // reading shifted fields.
            if (length % 80 != 0) {
                m_messages << QStringLiteral("   The records are not 80 columns wide: line %1 holds %2 characters.")
                                  .arg(lineNumber)
                                  .arg(line.size());
                return false;
            }
            for (int at = 0; at < length; at += 80)
                if (!readRecord(line.mid(at, 80)))
                    return false;
        }
    } catch (...) {
        m_messages << QStringLiteral("   Error parsing sections.");
        return false;
    }
    file.close();

    try {
        // Matrices first, so that an entity may refer to one defined later.
        for (const CIgesParameterData& entity : parameterSection.records())
            if (entity.entityTypeNumber == 124)
                countEntity(124, addTransformationMatrix(entity));
        const QVector<CIgesParameterData> records = parameterSection.records();
        QSet<int> parameterSpace;
        QSet<int> modelSpace;
        // Needs the complete record list, because a surface curve may stand before or after the
        // curves it names.
        curvesOnSurfaces(records, parameterSpace, modelSpace);
        for (const CIgesParameterData& entity : records) {
            const int type = entity.entityTypeNumber;
            if (type == 124)
                continue;
            // Curves in the parameter space of a surface are in its parameter
            // units, not in model space: drawn they would be stray geometry.
            // A model-space curve of a curve on a surface is drawn whatever its
            // flag says (some writers mark its members as parameter-space).
            const bool flaggedParameterSpace = directorySection.entry(entity.directoryPointer).entityUseFlag == 5
                                            && !modelSpace.contains(entity.directoryPointer);
            if (flaggedParameterSpace || parameterSpace.contains(entity.directoryPointer)) {
                // Counted by type apart from refused entities, so that the final message can tell
                // the two reasons for an empty drawing apart.
                ++leftOutEntities[type];
                continue;
            }
            // The types listed here, together with 124, must match the set in countEntity();
            // otherwise a failed entity would be reported as unknown instead of refused.
            switch (type) {
            case 100: countEntity(type, addCircularArcData(entity)); break;
            case 104: countEntity(type, addConicArcData(entity)); break;
            case 106: countEntity(type, addCopiousData(entity)); break;
            case 110: countEntity(type, addLineData(entity)); break;
            case 116: countEntity(type, addPointData(entity)); break;
            case 126: countEntity(type, addBSplineData(entity)); break;
            default: countEntity(type, false); break;
            }
        }
    } catch (...) {
        m_messages << QStringLiteral("   Error processing parameter sections.");
        return false;
    }
    // Curves met after the budget ran out are absent from the drawing, so the geometry is
    // discarded as a whole rather than handed over with gaps.
    if (curvePointBudgetExhausted()) {
        pylData.reset();
        m_messages << curvePointBudgetMessage();
        return false;
    }

    std::vector<unsigned short> words;
    // The drawing is complete here; it is serialized to 16-bit words, which the helper then writes
    // to data.
    pylData->serialize(words);
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, data);
    pylData.reset();

    m_messages << QStringLiteral("   Total Entities in the file: %1").arg(directorySection.count());
    appendStatistics(QStringLiteral("   Known entities in the file: %1"), knownEntities);
    appendStatistics(QStringLiteral("   Unknown entities in the file: %1"), unknownEntities);
    // The next three figures appear just when they are not zero; the totals above them are
    // reported even when they are 0.
    if (total(refusedEntities) > 0)
        appendStatistics(QStringLiteral("   Known entities whose data could not be drawn: %1"), refusedEntities);
    if (total(leftOutEntities) > 0)
        appendStatistics(QStringLiteral("   Left out as parameter-space curves of surfaces: %1"), leftOutEntities);
    if (nonNumbers > 0)
        m_messages << QStringLiteral("   Values that are not numbers, read as 0: %1").arg(nonNumbers);
    // One usable entity is enough for success; refused and unknown ones beside it show up in the
    // statistics alone.
    if (total(knownEntities) > 0)
        return true;
    // Why nothing was drawn.
    const int read = total(unknownEntities) + total(refusedEntities) + total(leftOutEntities);
    // The order of the tests matters. Missing parameter data comes first, as it also makes the
    // count 0. Refused data is named before unsupported types, so a file with one broken line and
    // ten surfaces is reported as having bad data. Parameter-space curves are blamed when nothing
    // was refused or unknown.
    if (directorySection.count() > 0 && parameterSection.records().isEmpty())
        m_messages << QStringLiteral("   Import refused. The file has no parameter data for its entities: it is cut "
                                     "short or its parameter section is missing.");
    else if (read == 0)
        m_messages << QStringLiteral("   Import refused. The file holds no entities.");
    else if (total(refusedEntities) > 0)
        m_messages << QStringLiteral("   Import refused. No curve or point of the file could be drawn: the data of "
                                     "those it holds is out of range or incomplete.");
    else if (total(unknownEntities) == 0)
        m_messages << QStringLiteral("   Import refused. The file's curves are all parameter-space curves of "
                                     "surfaces, which are not drawn.");
    else
        m_messages << QStringLiteral("   Import refused. The file holds no curve or point of the kinds this import "
                                     "draws (100, 104, 106, 110, 116, 126).");
    return false;
}

// Hands one record to its section. False stops the import, which happens for the compressed form
// alone. The record must have at least 73 characters; the caller passes 80 or more.
bool CPylFromIgs::readRecord(const QString& record)
{
    // Index 72 is column 73, the section letter. A letter that is not listed is skipped without a
    // message.
    switch (record.at(72).toLatin1()) {
    case 'C':
    case 'c':
        m_messages << QStringLiteral("   Compressed IGES file are not supported.\n");
        return false;
    case 'S':
    case 's': startSection.parseLine(record); break;
    case 'G':
    case 'g': globalSection.parseLine(record); break;
    case 'D':
    case 'd': directorySection.parseLine(record); break;
    case 'T':
    case 't': terminateSection.parseLine(record); break;
    case 'P':
    case 'p':
        // The delimiters are handed over with the first P line, when the G lines ahead of it have
        // been read. They have to be set before parseLine(), which splits off the type number by
        // them.
        if (parameterSection.isEmpty()) {
            parameterSection.setParameterDelimiter(globalSection.parameterDelimiter());
            parameterSection.setRecordDelimiter(globalSection.recordDelimiter());
        }
        parameterSection.parseLine(record);
        break;
    default: break;
    }
    return true;
}

// Names for the statistics. They have no influence on what is drawn: a type may have a name here
// and still be unsupported.
QString CPylFromIgs::entityTypeName(int type)
{
    switch (type) {
    case 0: return QStringLiteral("Null Entity");
    case 100: return QStringLiteral("Circular Arc");
    case 102: return QStringLiteral("Composite Curve");
    case 104: return QStringLiteral("Conic Arc");
    case 106: return QStringLiteral("Copious Data");
    case 108: return QStringLiteral("Plane");
    case 110: return QStringLiteral("Line");
    case 112: return QStringLiteral("Parametric Spline Curve");
    case 114: return QStringLiteral("Parametric Spline Surface");
    case 116: return QStringLiteral("Point");
    case 118: return QStringLiteral("Ruled Surface");
    case 120: return QStringLiteral("Surface of Revolution");
    case 122: return QStringLiteral("Tabulated Cylinder");
    case 123: return QStringLiteral("Direction");
    case 124: return QStringLiteral("Transformation Matrix");
    case 125: return QStringLiteral("Flash Entity");
    case 126: return QStringLiteral("Rational B - Spline Curve");
    case 128: return QStringLiteral("Rational B - Spline Surface");
    case 130: return QStringLiteral("Offset Curve");
    case 132: return QStringLiteral("Connect Point Entity");
    case 134: return QStringLiteral("Node Entity");
    case 136: return QStringLiteral("Finite Element Entity");
    case 138: return QStringLiteral("Nodal Displacement and Rotation");
    case 140: return QStringLiteral("Offset Surface");
    case 141: return QStringLiteral("Boundary");
    case 142: return QStringLiteral("Curve on a Parametric Surface");
    case 143: return QStringLiteral("Bounded Surface");
    case 144: return QStringLiteral("Trimmed (Parametric) Surface");
    case 146: return QStringLiteral("Nodal Results");
    case 148: return QStringLiteral("Element Results");
    case 150: return QStringLiteral("Block");
    case 152: return QStringLiteral("Right Angular Wedge");
    case 154: return QStringLiteral("Right Circular Cylinder");
    case 156: return QStringLiteral("Right Circular Cone");
    case 158: return QStringLiteral("Sphere");
    case 160: return QStringLiteral("Torus");
    case 162: return QStringLiteral("Solid of Revolution");
    case 164: return QStringLiteral("Solid of Linear Extrusion");
    case 168: return QStringLiteral("Ellipsoid");
    case 180: return QStringLiteral("Boolean Tree");
    case 182: return QStringLiteral("Selected Component");
    case 184: return QStringLiteral("Solid Assembly");
    case 186: return QStringLiteral("Manifold Solid B - Rep Object");
    case 190: return QStringLiteral("Plane Surface");
    case 192: return QStringLiteral("Right Circular Cylindrical Surface");
    case 194: return QStringLiteral("Right Circular Conical Surface");
    case 196: return QStringLiteral("Spherical Surface");
    case 198: return QStringLiteral("Toroidal Surface");
    case 202: return QStringLiteral("Angular Dimension");
    case 204: return QStringLiteral("Curve Dimension");
    case 206: return QStringLiteral("Diameter Dimension");
    case 208: return QStringLiteral("Flag Note");
    case 210: return QStringLiteral("General Label");
    case 212: return QStringLiteral("General Note");
    case 213: return QStringLiteral("New General Note");
    case 214: return QStringLiteral("Leader(Arrow)");
    case 216: return QStringLiteral("Linear Dimension");
    case 218: return QStringLiteral("Ordinate Dimension");
    case 220: return QStringLiteral("Point Dimension");
    case 222: return QStringLiteral("Radius Dimension");
    case 228: return QStringLiteral("General Symbol");
    case 230: return QStringLiteral("Sectioned Area");
    case 302: return QStringLiteral("Associativity");
    case 304: return QStringLiteral("Line Font Definition");
    case 306: return QStringLiteral("MACRO Definition");
    case 308: return QStringLiteral("Subfigure Definition");
    case 310: return QStringLiteral("Text Font Definition");
    case 312: return QStringLiteral("Text Display Template");
    case 314: return QStringLiteral("Color Definition");
    case 316: return QStringLiteral("Units Data");
    case 320: return QStringLiteral("Network Subfigure Definition");
    case 322: return QStringLiteral("Attribute Table Definition");
    case 402: return QStringLiteral("Associativity Instance (Form 1)");
    case 404: return QStringLiteral("Drawing");
    case 406: return QStringLiteral("Property");
    case 408: return QStringLiteral("Singular Subfigure");
    case 410: return QStringLiteral("Perspective View");
    case 412: return QStringLiteral("Rectangular Array Subfigure Instance");
    case 414: return QStringLiteral("Circular Array Subfigure Instance");
    case 416: return QStringLiteral("External Reference");
    case 418: return QStringLiteral("Nodal Load / Constraint");
    case 420: return QStringLiteral("Network Subfigure Instance");
    case 422: return QStringLiteral("Attribute Table Instance");
    case 430: return QStringLiteral("Solid Instance");
    case 502: return QStringLiteral("Vertex List, Form 1");
    case 504: return QStringLiteral("Edge List, Form 1");
    case 508: return QStringLiteral("Loop");
    case 510: return QStringLiteral("Face");
    case 514: return QStringLiteral("Shell");
    default: return QStringLiteral("Unknown");
    }
}

// Adds a heading with the sum and then one line per type. The title must contain %1, which takes
// the sum; with a sum of 0 the heading stands alone.
void CPylFromIgs::appendStatistics(const QString& title, const QMap<int, int>& counts)
{
    const int sum = total(counts);
    m_messages << title.arg(sum);
    if (sum <= 0)
        return;
    // QMap runs in key order, so the types are listed by ascending number, for example 100, 110,
    // 126.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        m_messages << QStringLiteral("      %1: %2 (%3)").arg(it.key()).arg(it.value()).arg(entityTypeName(it.key()));
}

// Reports a curve whose flattening failed. The result is fixed at false so that callers can return
// it directly, which makes countEntity() count the entity as refused.
bool CPylFromIgs::refuseCurve(const QString& kind)
{
    // The whole import fails once the budget is spent; that is reported once.
    if (!curvePointBudgetExhausted())
        m_messages << QStringLiteral("      A %1 with values out of range was skipped.").arg(kind);
    return false;
}

// Books an entity under one of three headings: usable, known but refused, or unknown. A line with
// too few values is refused, whereas a type 128 surface is unknown.
void CPylFromIgs::countEntity(int type, bool converted)
{
    // A drawn type that could not be drawn is still a known one.
    static const QSet<int> drawnTypes{100, 104, 106, 110, 116, 124, 126};
    // The reference makes the increment act on the chosen map itself; a type not yet in it starts
    // at 0.
    QMap<int, int>& counts = converted ? knownEntities : drawnTypes.contains(type) ? refusedEntities : unknownEntities;
    ++counts[type];
}

// Reads the parameters of an entity as floats, one value for each field, so positions stay as the
// file has them: "1.5,,2" gives 1.5, 0, 2. The type number was already split off, which makes
// index 0 the first parameter after it. A text field also takes up its place, as a 0 that is
// counted in nonNumbers.
QVector<float> CPylFromIgs::values(const CIgesParameterData& entity)
{
    // Empty parts must be kept; dropping them would shift each later value to a wrong index.
    const QVector<QStringRef> parts =
        entity.parameters.splitRef(QLatin1Char(globalSection.parameterDelimiter()), Qt::KeepEmptyParts);
    QVector<float> result;
    result.reserve(parts.size());
    for (const QStringRef& part : parts) {
        const QStringRef text = part.trimmed();
        // C locale. A number beyond float range reads as infinite, which the
        // curve operations refuse; empty reads 0, the IGES default.
        bool ok = false;
        float value = text.toFloat(&ok);
        if (!ok && !std::isinf(value) && !text.isEmpty()) {
            // Older translators write D (or d) as the exponent letter.
            QString exponent = text.toString();
            // "1.5D3" becomes "1.5E3" and reads as 1500. This is tried after the plain reading has
            // failed, so ordinary numbers do not need the copy.
            exponent.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('E'));
            value = exponent.toFloat(&ok);
            if (!ok && !std::isinf(value)) {
                value = 0.0f;
                // Counted instead of refused: the entity goes on with 0 in this place and the
                // total is reported at the end.
                ++nonNumbers;
            }
        }
        result.append(ok || std::isinf(value) ? value : 0.0f);
    }
    return result;
}

// Sorts the curves that lie on surfaces into two sets of directory pointers: those in the
// parameter space of a surface, to be left out, and those in model space, to be drawn. Starting
// points are the type 142 records; composite curves (102) are followed down to their members. Both
// output sets are replaced.
void CPylFromIgs::curvesOnSurfaces(const QVector<CIgesParameterData>& records, QSet<int>& parameterSpace,
                                   QSet<int>& modelSpace) const
{
    const QChar delimiter = QLatin1Char(globalSection.parameterDelimiter());
    // Reads pointers as integers and not through values(), so large ones keep their exact value
    // and text fields do not raise the count of non-numbers.
    const auto pointers = [delimiter](const CIgesParameterData& entity) {
        QVector<int> result;
        for (const QStringRef& part : entity.parameters.splitRef(delimiter, Qt::KeepEmptyParts))
            result.append(part.trimmed().toInt());
        return result;
    };
    QHash<int, int> composites; // directory pointer of a composite curve -> its record
    QVector<int> parameterPending;
    QVector<int> modelPending;
    for (int i = 0; i < records.size(); ++i) {
        const CIgesParameterData& entity = records.at(i);
        // The first record of a pointer wins, as in the directory look-up.
        if (entity.entityTypeNumber == 102 && !composites.contains(entity.directoryPointer))
            composites.insert(entity.directoryPointer, i);
        if (entity.entityTypeNumber == 142) {
            // Creation flag, surface, parameter-space curve, model-space curve.
            const QVector<int> v = pointers(entity);
            // For "1,5,7,9" the surface is 5, the parameter-space curve 7 and the model-space
            // curve 9. When both fields name the same curve it is not put down for leaving out. A
            // pointer of 0 means no curve.
            if (v.size() >= 4 && v[2] > 0 && v[2] != v[3])
                parameterPending.append(v[2]);
            if (v.size() >= 4 && v[3] > 0)
                modelPending.append(v[3]);
        }
    }
    // A composite curve takes its members with it.
    const auto expand = [&](QVector<int> pending) {
        // Serves as the result and as the list of visited pointers, so composites that contain
        // each other, or a shared member, do not lead to an endless loop.
        QSet<int> result;
        while (!pending.isEmpty()) {
            const int pointer = pending.takeLast();
            if (result.contains(pointer))
                continue;
            result.insert(pointer);
            const auto composite = composites.constFind(pointer);
            if (composite == composites.constEnd())
                continue;
            const QVector<int> v = pointers(records.at(composite.value()));
            // The first value is the member count, limited to the fields that exist: "3,11,13" has
            // two members to read, not three. A negative count gives none.
            const int members = v.isEmpty() ? 0 : std::min(v[0], v.size() - 1);
            for (int i = 1; i <= members; ++i)
                if (v[i] > 0)
                    pending.append(v[i]);
        }
        return result;
    };
    // Must come first, because the set for parameter space is reduced by it.
    modelSpace = expand(modelPending);
    // A curve named as both stays drawn.
    parameterSpace = expand(parameterPending) - modelSpace;
}

// The matrix an entity is to be drawn with. It relies on the first pass of convertFile() having
// stored the matrices; a pointer of 0, or one to a matrix that was not stored, gives the identity,
// so the entity is drawn untransformed.
QMatrix4x4 CPylFromIgs::matrixOf(const CIgesParameterData& entity) const
{
    // The directory field holds the directory number of the matrix entity, the same number
    // addTransformationMatrix() uses as key.
    const int matrix = directorySection.entry(entity.directoryPointer).transformationMatrix;
    if (matrix > 0 && transformationMatrices.contains(matrix))
        return transformationMatrices.value(matrix);
    return QMatrix4x4();
}

// Adds an open run of points as one connected line, each point transformed by the matrix. Fewer
// than two points draw nothing, so callers may pass an empty list or a lone start point.
void CPylFromIgs::drawPolyline(const QList<QVector3D>& points, const QMatrix4x4& matrix)
{
    if (points.size() < 2)
        return;
    // A new line takes its first two points together; the remaining ones continue it, which is why
    // the loop starts at 2.
    pylData->newLine(toPoint(matrix.map(points[0])), toPoint(matrix.map(points[1])));
    for (int i = 2; i < points.size(); ++i)
        pylData->appendLine(toPoint(matrix.map(points[i])));
}

// Stores a matrix under its directory number for matrixOf(). It draws nothing and so works without
// pylData.
bool CPylFromIgs::addTransformationMatrix(const CIgesParameterData& entity)
{
    try {
        const QVector<float> v = values(entity);
        if (v.size() < 12)
            return false;
        // The twelve values are three rows of four, the fourth of each being the shift; the fixed
        // last row completes the matrix. "1,0,0,10,0,1,0,20,0,0,1,0" moves a point by (10, 20, 0).
        transformationMatrices.insert(entity.directoryPointer,
                                      QMatrix4x4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                                 v[11], 0.0f, 0.0f, 0.0f, 1.0f));
        return true;
    } catch (...) {
        // An exception is reported and costs this one entity: the result counts it as refused and
        // convertFile() carries on with the next.
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addTransformationMatrix()"));
        return false;
    }
}

// Draws a straight line from the first three values to the next three; further values are ignored.
// Each end goes through the matrix by itself.
bool CPylFromIgs::addLineData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 6)
            return false;
        pylData->newLine(toPoint(matrix.map(QVector3D(v[0], v[1], v[2]))),
                         toPoint(matrix.map(QVector3D(v[3], v[4], v[5]))));
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addLineData()"));
        return false;
    }
}

// Draws a dot at the first three values; what follows them is ignored.
bool CPylFromIgs::addPointData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 3)
            return false;
        pylData->newDot(toPoint(matrix.map(QVector3D(v[0], v[1], v[2]))));
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addPointData()"));
        return false;
    }
}

// Draws a circular arc in a plane of constant z. The first value is that height, followed by the x
// and y of the centre, the start and the end. The arc is flattened in its own plane and
// transformed afterwards, so the matrix may tilt it.
bool CPylFromIgs::addCircularArcData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 7)
            return true;
        const QVector3D centre(v[1], v[2], v[0]);
        const QVector3D start(v[3], v[4], v[0]);
        const QVector3D end(v[5], v[6], v[0]);
        // The radius comes from the start point alone; the end point contributes just its
        // direction from the centre.
        const float radius = (start - centre).length();
        // Both angles are measured from the x direction, with the y direction as second reference.
        // For centre (0, 0), start (5, 0) and end (0, 5) the radius is 5 and the two angles lie a
        // quarter turn apart.
        const QVector3D reference(radius, 0.0f, 0.0f);
        const QVector3D up(0.0f, radius, 0.0f);
        const float startAngle = CMathUtil::angleBetweenVectors(reference, start - centre, up);
        const float endAngle = CMathUtil::angleBetweenVectors(reference, end - centre, up);
        QList<QVector3D> points;
        CMathUtil::arcFlatten(centre, radius, startAngle, endAngle, 1, m_flatness, points);
        drawPolyline(points, matrix);
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addCircularArcData()"));
        return false;
    }
}

// Draws a list of points, as single dots or as one polyline. The form number in the directory
// decides which of the two; the first parameter decides how the coordinates are laid out.
bool CPylFromIgs::addCopiousData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        // The form stands in the directory entry, not among the parameters.
        const int form = directorySection.entry(entity.directoryPointer).formNumber;
        const bool dots = form == 1 || form == 2 || form == 3;
        if (!dots && form != 11 && form != 12 && form != 13 && form != 63) {
            m_messages << QStringLiteral("      Processing copious data, skipping unsupported form %1.").arg(form);
            return false;
        }
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 2)
            return false;
        // Counts from the file are limited before any cast; a count beyond what
        // the values can hold fails the size checks below.
        const auto whole = [](float value) {
            // Casting a float beyond the integer range is undefined, hence the limits; infinite
            // and undefined values count as 0. With n at most 1e9, the 64-bit products in the size
            // checks cannot overflow.
            return std::isfinite(value) ? qint64(std::max(-1e9f, std::min(1e9f, value))) : qint64(0);
        };
        const qint64 ip = whole(v[0]);
        const qint64 n = std::max<qint64>(0, whole(v[1]));
        QList<QVector3D> points;
        if (ip == 1) {
            // Layout 1 has one z for all points at index 2, then pairs of x and y. Two points need
            // 2 * 2 + 3 = 7 values, the last being index 6. The check also proves that index 2
            // exists when n is 0.
            if (v.size() < 2 * n + 3)
                return false;
            for (int i = 0; i < n; ++i)
                points << QVector3D(v[3 + 2 * i], v[4 + 2 * i], v[2]);
        } else if (ip == 2) {
            // Layout 2 has triples from index 2 on: two points need 8 values.
            if (v.size() < 3 * n + 2)
                return false;
            for (int i = 0; i < n; ++i)
                points << QVector3D(v[2 + 3 * i], v[3 + 3 * i], v[4 + 3 * i]);
        } else if (ip == 3) {
            // Layout 3 has six values per point, of which the first three are the position; the
            // other three are skipped. Two points need 14 values.
            if (v.size() < 6 * n + 2)
                return false;
            for (int i = 0; i < n; ++i)
                points << QVector3D(v[2 + 6 * i], v[3 + 6 * i], v[4 + 6 * i]);
        }
        if (dots) {
            for (const QVector3D& point : qAsConst(points))
                pylData->newDot(toPoint(matrix.map(point)));
        } else {
            drawPolyline(points, matrix);
        }
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addCopiousData()"));
        return false;
    }
}

// Draws a conic arc. The kind of curve is worked out from the coefficients, not taken from the
// form number, and the arc is then passed to the function for that kind. Coefficients that fit
// none of the three kinds are reported and refused.
bool CPylFromIgs::addConicArcData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        const int form = directorySection.entry(entity.directoryPointer).formNumber;
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 11)
            return false;
        CIgesConicArcData conic;
        conic.A = v[0];
        conic.B = v[1];
        conic.C = v[2];
        conic.D = v[3];
        conic.E = v[4];
        conic.F = v[5];
        // With exactly eleven values both points share the height at index 6, followed by two
        // pairs of x and y. With more, each point brings its own z.
        if (v.size() == 11) {
            conic.Z1 = conic.Z2 = v[6];
            conic.X1 = v[7];
            conic.Y1 = v[8];
            conic.X2 = v[9];
            conic.Y2 = v[10];
        } else {
            conic.X1 = v[6];
            conic.Y1 = v[7];
            conic.Z1 = v[8];
            conic.X2 = v[9];
            conic.Y2 = v[10];
            conic.Z2 = v[11];
        }
        conic.dump(QString());
        const float A = conic.A, B = conic.B, C = conic.C, D = conic.D, E = conic.E, F = conic.F;
        // Determinant of the symmetric matrix with the rows (A, B/2, D/2), (B/2, C, E/2) and (D/2,
        // E/2, F). It is 0 when the equation describes a degenerate case such as a pair of lines.
        const float q1 = float(A * (C * F - E * E / 4.0f) - B / 2.0f * (B / 2.0f * F - E / 2.0f * D / 2.0f) +
                               D / 2.0f * (B / 2.0f * E / 2.0f - C * D / 2.0f));
        // The sign tells the kind: positive for an ellipse, negative for a hyperbola, zero for a
        // parabola.
        const float q2 = float(A * C - B * B / 4.0f);
        const float q3 = A + C;
        const QString formMismatch =
            QStringLiteral("      The calculated form does not match the one in the directory section");
        // x² + y² - 25 = 0 has q1 = -25, q2 = 1 and q3 = 2: the product -50 is negative, so it is
        // a real ellipse. With + 25 the product is 50, no real point satisfies the equation, and
        // it ends up as unknown below.
        if (q2 > 0.0f && q1 * q3 < 0.0f) {
            // A mismatch is reported without changing the outcome. Form 0 is accepted for each
            // kind, and here form 1 as well.
            if (form >= 2)
                m_messages << formMismatch;
            return addEllipseData(conic, matrix);
        }
        if (q2 < 0.0f && q1 != 0.0f) {
            if (form > 0 && form != 2)
                m_messages << formMismatch;
            return addHyperbolaData(conic, matrix);
        }
        // x² - 4y = 0 has A = 1 and E = -4, which gives q1 = -4 and q2 = 0. The comparison with 0
        // is exact, so a slight rounding in the coefficients selects one of the other kinds.
        if (q2 == 0.0f && q1 != 0.0f) {
            if (form > 0 && form != 3)
                m_messages << formMismatch;
            return addParabolaData(conic, matrix);
        }
        m_messages << QStringLiteral("      Ignoring conic arc, type = unknown");
        return false;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addConicArcData()"));
        return false;
    }
}

// Draws an ellipse arc around the origin with its axes along x and y; B, D and E do not enter the
// calculation. Angles are found for both ends, put in order, and the curve between them is
// flattened.
bool CPylFromIgs::addEllipseData(const CIgesConicArcData& conic, const QMatrix4x4& matrix)
{
    // From A x² + C y² = -F: with A = 1, C = 4 and F = -16 the half axes are a = 4 and b = 2.
    // Signs that do not allow an ellipse give a value that is not finite, which is caught below.
    const float a = std::sqrt(-conic.F / conic.A);
    const float b = std::sqrt(-conic.F / conic.C);
    // The arc keeps the height it is defined at.
    const QVector3D p1(conic.X1, conic.Y1, conic.Z1);
    const QVector3D p2(conic.X2, conic.Y2, conic.Z1);
    const QVector3D centre(0.0f, 0.0f, conic.Z1);
    if ((p1 - centre).length() < 5.9604645e-7f) {
        m_messages << QStringLiteral("      Start point of conic arc equals to center point, aborting");
        return false;
    }
    if ((p2 - centre).length() < 5.9604645e-7f) {
        m_messages << QStringLiteral("      End point of conic arc equals to center point, aborting");
        return false;
    }
    if (!std::isfinite(a) || !std::isfinite(b))
        return true;
    // Rounding may put a point slightly outside the axes: the ratios are kept
    // within [-1, 1] so that the angles stay defined.
    const auto onAxes = [&](const QVector3D& p) {
        // Used for the angles alone; flattening still receives the given end points.
        return QVector3D(std::max(-a, std::min(a, p.x())), std::max(-b, std::min(b, p.y())), p.z());
    };
    const float t1 = CMathUtil::getAngleForPointAtEllipse(centre, a, b, onAxes(p1));
    float t2 = CMathUtil::getAngleForPointAtEllipse(centre, a, b, onAxes(p2));
    const float fullTurn = float(2.0 * CMathUtil::pi());
    // Equal ends mean the whole ellipse. Without the extra turn the arc would have no length.
    if ((p2 - p1).length() < floatEpsilon && std::fabs(t2 - t1) < floatEpsilon)
        t2 += fullTurn;
    // Counter-clockwise from start to end, like circular arcs.
    while (t2 < t1)
        t2 += fullTurn;
    // The start point is put in by hand and flattening adds to the list after it, here as in the
    // other conic functions.
    QList<QVector3D> points{p1};
    CMathUtil::ellipticalArcFlatten(centre, a, b, t1, t2, 0.0f, p1, p2, m_flatness, points);
    if (finitePoints(points))
        drawPolyline(points, matrix);
    return true;
}

// Draws one branch of a hyperbola around the origin, opening along x or along y according to the
// signs of A, C and F. Each end is expressed by an angle t, with one coordinate growing as 1 /
// cos(t) and the other as tan(t). B, D and E are not used.
bool CPylFromIgs::addHyperbolaData(const CIgesConicArcData& conic, const QMatrix4x4& matrix)
{
    const float A = conic.A, C = conic.C, F = conic.F;
    // The recomputed coordinate keeps the sign of the given one, so an arc on
    // the negative branch stays there.
    const auto branch = [](float given, double value) { return float(given < 0.0f ? -value : value); };
    QList<QVector3D> points;
    // Opens along x: x² - y² - 4 = 0 has A * F = -4 and C * F = 4, which gives a = 2 and b = 2.
    if (A * F < 0.0f && C * F > 0.0f) {
        const float a = std::sqrt(-F / A);
        const float b = std::sqrt(F / C);
        // y = b * tan(t) is solved for t. The result lies between minus and plus a quarter turn,
        // where the cosine is positive, so a / cos(t) is positive and the sign has to come from
        // branch().
        const double t1 = std::atan(double(conic.Y1) / double(b));
        const double t2 = std::atan(double(conic.Y2) / double(b));
        // x is computed anew from y so that the end lies on the curve: with a = b = 2 and y = 2, t
        // is an eighth of a turn and x about 2.83. The x of the file contributes its sign.
        const QVector3D p1(branch(conic.X1, a / std::cos(t1)), conic.Y1, conic.Z1);
        const QVector3D p2(branch(conic.X2, a / std::cos(t2)), conic.Y2, conic.Z2);
        points << p1;
        // The sign of a selects the branch for the points in between. It is taken from the start
        // point, so both ends are expected on the same branch.
        if (!flattenHyperbolaX(p1, p2, float(t1), float(t2), conic.X1 < 0.0f ? -a : a, b, points))
            return refuseCurve(QStringLiteral("conic arc"));
    } else if (A * F > 0.0f && C * F < 0.0f) {
        // Opens along y: the same calculation with x and y, and a and b, in exchanged roles.
        const float a = std::sqrt(F / A);
        const float b = std::sqrt(-F / C);
        const double t1 = std::atan(double(conic.X1) / double(a));
        const double t2 = std::atan(double(conic.X2) / double(a));
        const QVector3D p1(conic.X1, branch(conic.Y1, b / std::cos(t1)), conic.Z1);
        const QVector3D p2(conic.X2, branch(conic.Y2, b / std::cos(t2)), conic.Z2);
        points << p1;
        if (!flattenHyperbolaY(p1, p2, float(t1), float(t2), a, conic.Y1 < 0.0f ? -b : b, points))
            return refuseCurve(QStringLiteral("conic arc"));
    }
    // When neither sign pattern applied the list is empty and drawPolyline() adds nothing.
    if (finitePoints(points))
        drawPolyline(points, matrix);
    return true;
}

// Draws a parabola with its vertex at the origin and its axis along y or x. The equation is
// reduced to one factor, which is all the flattening needs besides the two ends.
bool CPylFromIgs::addParabolaData(const CIgesConicArcData& conic, const QMatrix4x4& matrix)
{
    const QVector3D p1(conic.X1, conic.Y1, conic.Z1);
    const QVector3D p2(conic.X2, conic.Y2, conic.Z2);
    QList<QVector3D> points{p1};
    bool flattened = true;
    // A x² + E y = 0 gives y = -(A / E) * x²; A = 1 and E = -4 make the factor 0.25. The second
    // case is x = -(C / D) * y². Both tests keep the divisor away from 0. If neither holds, the
    // list keeps its single start point and nothing is drawn.
    if (std::fabs(conic.A) > floatEpsilon && std::fabs(conic.E) > floatEpsilon)
        flattened = flattenParabolaX(p1, p2, -conic.A / conic.E, points);
    else if (std::fabs(conic.C) > floatEpsilon && std::fabs(conic.D) > floatEpsilon)
        flattened = flattenParabolaY(p1, p2, -conic.C / conic.D, points);
    if (!flattened)
        return refuseCurve(QStringLiteral("conic arc"));
    if (finitePoints(points))
        drawPolyline(points, matrix);
    return true;
}

// Draws a rational B-spline curve in four steps: read the values into the struct, check them,
// build a CNurbsCurve, flatten it between its end parameters. A curve that fails a check is
// refused as a whole, so no partial curve reaches pylData.
bool CPylFromIgs::addBSplineData(const CIgesParameterData& entity)
{
    if (!pylData)
        return false;
    try {
        const QMatrix4x4 matrix = matrixOf(entity);
        const QVector<float> v = values(entity);
        if (v.size() < 6)
            return false;
        CIgesBSplineData spline;
        // Limits the value before the cast, so that M + 1 and the index arithmetic below stay
        // within an int. Infinite and undefined values count as 0.
        const auto count = [](float value) {
            return std::isfinite(value) ? int(std::max(-1e6f, std::min(1e6f, value))) : 0;
        };
        spline.K = count(v[0]);
        spline.M = count(v[1]);
        spline.planar = count(v[2]);
        spline.closedCurve = count(v[3]);
        spline.polynomial = count(v[4]);
        spline.periodic = count(v[5]);
        const qint64 K = spline.K, M = spline.M, size = v.size();
        // Each block is read after the size check that covers it, and a block that is cut short
        // ends the reading. For K = 3 and M = 3 the limits are 14 values with the knots, 18 with
        // the weights, 30 with the control points, 32 with the parameter range and 35 with the
        // normal. Missing control points lead to refusal further down.
        if (K >= 0 && M >= 0) {
            int at = 6;
            if (size >= K + M + 8) {
                // K + M + 2 knots: 8 for a cubic curve with four control points.
                for (qint64 i = 0; i < K + M + 2; ++i)
                    spline.knots << v[at++];
                if (size >= 2 * K + M + 9) {
                    for (qint64 i = 0; i <= K; ++i)
                        spline.weights << v[at++];
                    if (size >= 5 * K + M + 12) {
                        for (qint64 i = 0; i <= K; ++i, at += 3)
                            spline.controlPoints << QVector3D(v[at], v[at + 1], v[at + 2]);
                        if (size >= 5 * K + M + 14) {
                            spline.startParameterValue = v[at++];
                            spline.endParameterValue = v[at++];
                            if (size >= 5 * K + M + 17)
                                spline.unitNormal = QVector3D(v[at], v[at + 1], v[at + 2]);
                        }
                    }
                }
            }
        }
        // Printed before the checks, so the debug output also shows the values of a refused curve.
        spline.dump(QString());

        if (spline.M <= 0) {
            qDebug().noquote() << "CPylFromIgs::addBSplineData() error - spline degree has to be greater than zero";
            return false;
        }
        const int n = spline.controlPoints.size();
        // A curve without control points cannot be drawn either.
        if (n < spline.M + 1) {
            qDebug().noquote() << QStringLiteral("CPylFromIgs::addBSplineData() error - controlPoints count has to be "
                                                 "%1 at least")
                                      .arg(spline.M + 1);
            return false;
        }
        if (!spline.weights.isEmpty() && spline.weights.size() != n) {
            qDebug().noquote()
                << "CPylFromIgs::addBSplineData() error - controlPoints count is not equal to weights count";
            return false;
        }
        QVector<float> knots = spline.knots;
        // The curve class works without the outermost knot at either end. 0,0,0,0,1,1,1,1 becomes
        // 0,0,0,1,1,1.
        if (knots.size() > 1) {
            knots.removeFirst();
            knots.removeLast();
        }
        const int order = spline.M + 1;
        CNurbsCurve curve;
        // The first argument is true unless property 3 is 1, the mark for a polynomial curve.
        if (!curve.create(spline.polynomial != 1, order, n))
            return false;
        for (int i = 0; i < n; ++i) {
            const QVector3D& p = spline.controlPoints.at(i);
            const float w = spline.weights.value(i, 1.0f);
            // A weight of 0 has no point; non-finite values none either.
            if (!(std::fabs(w) > floatEpsilon) || !std::isfinite(w) || !finitePoints({p}))
                return false;
            // The control point is stored multiplied by its weight: (2, 4, 0) with weight 0.5
            // becomes (1, 2, 0, 0.5). For a weight close to 1 the multiplication is left out.
            const QVector4D cv = std::fabs(w - 1.0f) > floatEpsilon ? QVector4D(p * w, w) : QVector4D(p, w);
            if (!curve.setCV(i, cv) || !curve.setWeight(i, double(w)))
                return false;
        }
        // The knots of the file are used when their number fits; otherwise an evenly spaced vector
        // replaces them, which keeps the control points but may change the shape between them.
        if (!knots.isEmpty() && knots.size() == CNurbsCurve::knotCount(order, n)) {
            for (int i = 0; i < knots.size(); ++i)
                if (!curve.setKnot(i, double(knots.at(i))))
                    return false;
        } else {
            curve.makeClampedUniformKnotVector(1.0);
        }
        if (!curve.isValid())
            return false;
        double t0 = 0.0, t1 = 0.0;
        curve.domain(t0, t1);
        // A trimmed curve is drawn between its own parameters.
        const double v0 = spline.startParameterValue, v1 = spline.endParameterValue;
        // Applies just when the range runs forward and lies inside the domain. With a domain of 0
        // to 4, the parameters 1 to 3 trim the curve, while 3 to 1 or 1 to 5 leave it whole.
        if (v0 < v1 && v0 >= t0 && v1 <= t1) {
            t0 = v0;
            t1 = v1;
        }
        // Evaluated after trimming, so that these are the ends of the part being drawn. They also
        // serve as a test: ends that are not finite refuse the curve before any flattening.
        const QVector3D start = curve.pointAt(t0);
        const QVector3D end = curve.pointAt(t1);
        if (!finitePoints({start, end}))
            return false;
        QList<QVector3D> points{start};
        // A failure has two causes, values out of range or a spent point budget; refuseCurve()
        // adds its message for the first alone.
        if (!flattenNurbsCurve(start, end, curve, float(t0), float(t1), points))
            return refuseCurve(QStringLiteral("B-spline curve"));
        drawPolyline(points, matrix);
        return true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CPylFromIgs::addBSplineData()"));
        return false;
    }
}
