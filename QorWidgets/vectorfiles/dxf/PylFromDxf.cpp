/*
 * Turns a text DXF drawing into raw-lines words. dxflib parses the file and calls back into the
 * converter, whose callbacks draw into the drawing's model or into the block being defined and
 * note block references for later. Finished collections are written out during the parse to keep
 * the model small. Once parsing ends and all blocks are known, the references are expanded
 * recursively into transformed copies of the block words, which follow the drawing's own geometry
 * in the output. Polylines and splines first gather their points and are drawn when their entity
 * ends.
 */
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"

#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/vectorfiles/FloatEpsilon.h"
#include "QorWidgets/vectorfiles/NurbsCurve.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/util/MathUtil.h"
#include "Vectane/collections/Collection.h"
#include "Vectane/document/RawLines.h"
#include "Vectane/serialization/SerializationState.h"

#include <dl_dxf.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <vector>

using TLV_Common::CMathUtil;
using Vectane::CRawLines;

namespace {

constexpr int maxBlockNesting = 32;
constexpr qint64 maxBlockCopies = 1000000;
// Copies of large blocks pass any memory long before the copy count: the
// elements (lines, dots, moves) all copies place together are bounded too.
constexpr qint64 maxPlacedElements = 4000000;
// Collections the drawing holds before the finished ones are written out.
constexpr size_t streamedCollections = 4096;

// The bound lies just below the largest float, about 3.4e38, so a double that passes can be cast
// to float without becoming infinite. NaN fails as well.
bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38)
            return false;
    return true;
}

// Joins two words, the high one first: 0x3F80 and 0x0000 give 0x3F800000, which is 1.0. The caller
// makes sure that word i + 1 exists.
float wordsFloat(const std::vector<uint16_t>& words, size_t i)
{
    const quint32 bits = (quint32(words[i]) << 16) | words[i + 1];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void setWordsFloat(std::vector<uint16_t>& words, size_t i, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    words[i] = uint16_t(bits >> 16);
    words[i + 1] = uint16_t(bits & 0xFFFF);
}

// Transforms the points of a stream of pen selects, moves, lines and dots in
// place. False for any other command, or when 2D points would leave the
// plane z = 0; the caller then goes through the raw-lines model.
bool transformSimpleWords(std::vector<uint16_t>& words, const QMatrix4x4& t)
{
    // A 2D command has no room for z, so the transform must map z = 0 onto itself. t(2, 2) does
    // not matter here, as it is multiplied by a z of 0. A reference inserted at z = 5 has t(2, 3)
    // = 5 and fails this test.
    const bool keepsPlane = t(2, 0) == 0.0f && t(2, 1) == 0.0f && t(2, 3) == 0.0f;
    size_t i = 0;
    while (i < words.size()) {
        const uint16_t command = words[i];
        const bool is2D = command == 0x5416 || command == 0x5417 || command == 0x541A;
        const bool is3D = command == 0x7426 || command == 0x7427 || command == 0x742A;
        // A pen select takes two words and holds no coordinates, so it is stepped over unchanged.
        if (command == 0x240A && i + 2 <= words.size()) {
            i += 2;
            continue;
        }
        if (!(is2D && keepsPlane) && !is3D)
            return false;
        // Command plus two words per coordinate: 1 + 2 * 2 = 5 in 2D, 1 + 3 * 2 = 7 in 3D. A point
        // cut off by the end of the stream gives false.
        const size_t step = is3D ? 7 : 5;
        if (i + step > words.size())
            return false;
        // The old coordinates are all read before the first one is written back, since each new
        // value depends on all of them.
        const float x = wordsFloat(words, i + 1);
        const float y = wordsFloat(words, i + 3);
        const float z = is3D ? wordsFloat(words, i + 5) : 0.0f;
        setWordsFloat(words, i + 1, t(0, 0) * x + t(0, 1) * y + t(0, 2) * z + t(0, 3));
        setWordsFloat(words, i + 3, t(1, 0) * x + t(1, 1) * y + t(1, 2) * z + t(1, 3));
        if (is3D)
            setWordsFloat(words, i + 5, t(2, 0) * x + t(2, 1) * y + t(2, 2) * z + t(2, 3));
        i += step;
    }
    return true;
}

bool allFinite(const QList<QVector3D>& points)
{
    for (const QVector3D& p : points)
        if (!allFinite({p.x(), p.y(), p.z()}))
            return false;
    return true;
}

// The arbitrary-axis rule: the matrix from the plane of a 2D entity (its
// object coordinate system, given by the extrusion direction) into the
// drawing. The default direction and unusable ones give the identity.
QMatrix4x4 planeOf(const double* direction, bool* tilted)
{
    *tilted = false;
    const double nx = direction[0], ny = direction[1], nz = direction[2];
    if (!allFinite({nx, ny, nz}))
        return QMatrix4x4();
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The negated comparison catches a zero length. A direction such as (0, 0, 2) needs no
    // normalising to be known as the default, and returning the exact identity lets callers skip
    // work through isIdentity().
    if (!(length > 1e-12) || (nx == 0.0 && ny == 0.0 && nz > 0.0))
        return QMatrix4x4();
    // Near the Z axis the cross product with Z would vanish, so Y is used there. Example: (0, 0,
    // -1) gives ax = (-1, 0, 0) and ay = (0, 1, 0), so the point (5, 2, 0) lands on (-5, 2, 0).
    // That plane is mirrored but still parallel to XY and does not count as tilted.
    const QVector3D n(float(nx / length), float(ny / length), float(nz / length));
    const QVector3D ax = (std::fabs(n.x()) < 1.0f / 64.0f && std::fabs(n.y()) < 1.0f / 64.0f
                              ? QVector3D::crossProduct(QVector3D(0, 1, 0), n)
                              : QVector3D::crossProduct(QVector3D(0, 0, 1), n))
                             .normalized();
    const QVector3D ay = QVector3D::crossProduct(n, ax).normalized();
    *tilted = nx != 0.0 || ny != 0.0;
    // The three axes form the columns, so a point's x, y and z are measured along ax, ay and n.
    return QMatrix4x4(ax.x(), ay.x(), n.x(), 0.0f, ax.y(), ay.y(), n.y(), 0.0f, ax.z(), ay.z(), n.z(), 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f);
}

} // namespace

// currentPylData and currentInserts are the targets of the callbacks. They start at the drawing
// itself, addBlock points them elsewhere and endBlock brings them back; a null target means that
// what arrives is dropped.
CPylFromDxf::CPylFromDxf(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
    , pylData(new CRawLines)
    , currentPylData(pylData)
    , currentInserts(&inserts)
{
}

// The converter owns the drawing, the block models, the lists of references and the references in
// them. m_insertPlanes uses reference pointers as mere keys, and the current targets are aliases,
// so neither is deleted here.
CPylFromDxf::~CPylFromDxf()
{
    delete pylData;
    qDeleteAll(blocks);
    for (QList<DL_InsertData*>* list : qAsConst(blockInserts)) {
        qDeleteAll(*list);
        delete list;
    }
    qDeleteAll(inserts);
}

// Wraps readFile so that exceptions end as a message and false. This includes the bad_alloc that
// streamDrawing throws when the output would outgrow a byte array.
bool CPylFromDxf::convertFile(const QString& fileName, QByteArray& data)
{
    // Whatever the drawing asks for, a failure stays an answer of this call.
    try {
        return readFile(fileName, data);
    } catch (const std::bad_alloc&) {
        m_messages << QStringLiteral("   Import refused. Not enough memory to read the drawing.");
    } catch (...) {
        m_messages << QStringLiteral("   Import refused. The drawing could not be read.");
    }
    return false;
}

bool CPylFromDxf::readFile(const QString& fileName, QByteArray& data)
{
    knownEntities.clear();
    unknownEntities.clear();
    m_tiltedPlaneEntities = 0;
    m_messages.clear();
    m_messages << fileNameLine(fileName);
    // The budget covers the curve points of one import, so it is renewed before parsing and
    // examined after it.
    resetCurvePointBudget();
    QFile file(fileName);
    if (!file.exists()) {
        m_messages << QStringLiteral("   File not found.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages << QStringLiteral("   Error opening file.");
        return false;
    }
    // dxflib reads text DXF only: a binary one starts with this sentinel.
    if (file.peek(18) == "AutoCAD Binary DXF") {
        m_messages << QStringLiteral("   Binary DXF files are not supported; save the drawing as text (ASCII) DXF.");
        return false;
    }
    // dxflib reads any text without complaint; a DXF file starts with a
    // group code.
    bool startsWithGroupCode = false;
    // The peek above did not move the read position, so this looks at the first line that is not
    // blank. "  0" passes as a number, "hello" does not; a file with no such line leaves the flag
    // false and is refused below.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(256).trimmed();
        if (line.isEmpty())
            continue;
        line.toInt(&startsWithGroupCode);
        break;
    }
    file.close();

    // The words are written as the drawing is read: one writer state from
    // the first collection to the last, as one write of the whole model.
    m_output = QByteArray();
    m_outputWords.clear();
    // Collections are serialised through this state into m_outputWords. The state outlives the
    // single calls of streamDrawing, so what it remembers carries over from one batch to the next.
    m_outputState = std::make_unique<Vectane::CSerializationState>(m_outputWords);
    DL_Dxf reader;
    // A file without a leading group code never reaches dxflib. Otherwise this call runs the whole
    // parse, and the callbacks below fire from inside it.
    if (!startsWithGroupCode || !reader.in(fileName.toUtf8().toStdString(), this)) {
        m_messages << QStringLiteral("   Dxf file could not be opened. \n");
        return false;
    }

    m_insertPath.clear();
    m_copyCount = 0;
    m_recursiveSkipped.clear();
    m_tooDeepSkipped.clear();
    m_tooManyCopies = false;
    m_placedElements = 0;
    m_tooManyElements = false;
    m_placedWords.clear();
    // Checked before any block is expanded, so a drawing with too many curve points is refused
    // without placing copies.
    if (curvePointBudgetExhausted()) {
        m_messages << curvePointBudgetMessage();
        return false;
    }
    // References are expanded only now, because a block may be defined after the point where it is
    // referenced. The top level starts with the identity and depth 1.
    processInserts(inserts, QMatrix4x4(), 1);
    if (m_tooManyElements) {
        m_placedWords = {};
        m_messages << QStringLiteral("   Import refused. The block references place more than %1 elements.")
                          .arg(maxPlacedElements);
        return false;
    }
    // The drawing's own collections go out first, which leaves the model empty before the copies
    // are pasted into it. The second call then writes those copies behind them.
    streamDrawing(true);
    if (!m_placedWords.empty())
        pylData->paste(m_placedWords);
    m_placedWords = {};
    streamDrawing(true);
    // The state works on m_outputWords, so it ends before that vector is emptied for good.
    m_outputState.reset();
    m_outputWords = {};
    // The refusals above return before this point and leave the caller's data as it was.
    data = m_output;
    m_output = QByteArray();

    int known = 0;
    int unknown = 0;
    for (int count : qAsConst(knownEntities))
        known += count;
    for (int count : qAsConst(unknownEntities))
        unknown += count;
    // The totals count callbacks, not drawn shapes: three lines, one layer and two header
    // variables give 3 known, 3 unknown and 6 in total.
    m_messages << QStringLiteral("   Total Entities in the file: %1").arg(known + unknown);
    m_messages << QStringLiteral("   Known entities in the file: %1").arg(known);
    for (auto it = knownEntities.cbegin(); it != knownEntities.cend(); ++it)
        m_messages << QStringLiteral("      %1: %2").arg(it.key()).arg(it.value());
    m_messages << QStringLiteral("   Unknown entities in the file: %1").arg(unknown);
    for (auto it = unknownEntities.cbegin(); it != unknownEntities.cend(); ++it)
        m_messages << QStringLiteral("      %1: %2").arg(it.key()).arg(it.value());
    for (const QString& name : qAsConst(m_recursiveSkipped))
        m_messages << QStringLiteral("   Recursive block reference skipped: %1").arg(name);
    for (const QString& name : qAsConst(m_tooDeepSkipped))
        m_messages << QStringLiteral("   Block nesting deeper than 32 skipped: %1").arg(name);
    if (m_tooManyCopies)
        m_messages << QStringLiteral("   Too many block copies - further copies skipped.");
    if (m_tiltedPlaneEntities > 0)
        m_messages << QStringLiteral("   Entities in a plane not parallel to the XY plane, converted in their own plane "
                                     "and placed in 3D: %1")
                          .arg(m_tiltedPlaneEntities);
    return true;
}

void CPylFromDxf::streamDrawing(bool everything)
{
    Vectane::CRawLines::TCollections& collections = pylData->getCollections();
    // During the parse the last collection stays in the model, because the next element may still
    // join it, as consecutive dots do. With everything set, nothing is held back.
    const size_t kept = everything ? 0 : 1;
    if (!m_outputState || collections.size() <= kept)
        return;
    while (collections.size() > kept) {
        // The pointer takes ownership and the front entry is removed at once, so the model cannot
        // delete the collection a second time, even if serialize throws.
        std::unique_ptr<Vectane::CCollection> collection(collections.front());
        collections.pop_front();
        collection->serialize(*m_outputState);
    }
    // Host order, as the words are handed out.
    const size_t bytes = m_outputWords.size() * sizeof(uint16_t);
    // The byte array's size is an int. Subtracting on the right avoids a sum that could wrap, and
    // convertFile turns the exception into a message.
    if (bytes > size_t(std::numeric_limits<int>::max()) - size_t(m_output.size()))
        throw std::bad_alloc();
    m_output.append(reinterpret_cast<const char*>(m_outputWords.data()), int(bytes));
    m_outputWords.clear();
}

void CPylFromDxf::countUnknown(const QString& kind)
{
    ++unknownEntities[kind];
}

void CPylFromDxf::countKnown(const QString& kind)
{
    ++knownEntities[kind];
}

// The first two points open a new subpath and the others extend it, so five points make one
// newLine and three appendLine calls. Fewer than two points, or one that is not finite, draw
// nothing at all. The check comes before the plane is applied.
void CPylFromDxf::drawPoints(const QList<QVector3D>& points, const QMatrix4x4& plane)
{
    if (!currentPylData || points.size() < 2 || !allFinite(points))
        return;
    currentPylData->newLine(toPoint(plane.map(points.at(0))), toPoint(plane.map(points.at(1))));
    for (int i = 2; i < points.size(); ++i)
        currentPylData->appendLine(toPoint(plane.map(points.at(i))));
}

// Counts a tilted plane on each call, so an entity should ask once; a second call would raise the
// number in the final message.
QMatrix4x4 CPylFromDxf::currentPlane()
{
    bool tilted = false;
    const QMatrix4x4 plane = planeOf(getExtrusion()->getDirection(), &tilted);
    if (tilted)
        ++m_tiltedPlaneEntities;
    return plane;
}

void CPylFromDxf::processCodeValuePair(unsigned int groupCode, const std::string& groupValue)
{
    // Group code 0 opens the next entity, which makes it the moment between two entities when
    // finished collections can leave the model.
    if (groupCode == 0) {
        if (pylData->getCollections().size() > streamedCollections)
            streamDrawing(false);
        // Saved before the reset, because addSpline is called for the finished entity only after
        // this pair has been seen. A spline with four group 10 pairs, the x values of its control
        // points, leaves 4 here.
        if (m_inSpline)
            m_lastSplinePairCount = m_splinePairCount;
        m_inSpline = QByteArray::fromStdString(groupValue).trimmed() == "SPLINE";
        m_splinePairCount = 0;
    } else if (groupCode == 10 && m_inSpline) {
        ++m_splinePairCount;
    }
}

void CPylFromDxf::addLayer(const DL_LayerData&) { countUnknown(QStringLiteral("Layer")); }
void CPylFromDxf::addLinetype(const DL_LinetypeData&) { countUnknown(QStringLiteral("Linetype")); }
void CPylFromDxf::addLinetypeDash(double) { countUnknown(QStringLiteral("LinetypeDash")); }

void CPylFromDxf::addBlock(const DL_BlockData& data)
{
    const QString name = QString::fromStdString(data.name);
    if (name.toLower().startsWith(QLatin1String("*d"))) {
        // Dimension graphics: neither drawn nor counted.
        currentPylData = nullptr;
        return;
    }
    // The first definition wins. Without a null target the geometry of the second would be added
    // to whatever was current, and its references would be placed as if they stood in the drawing.
    if (blocks.contains(name)) {
        // A second definition draws nothing, so its geometry never lands in
        // the drawing itself.
        qDebug() << "";
        currentPylData = nullptr;
        currentInserts = nullptr;
        countKnown(QStringLiteral("Block"));
        return;
    }
    // The model goes into the map straight away, which makes the destructor responsible for it.
    auto* block = new CRawLines;
    blocks.insert(name, block);
    // A base point that is not finite is left out; processInserts then reads the map's default,
    // the origin.
    if (allFinite({data.bpx, data.bpy, data.bpz}))
        blockBasePoints.insert(name, QVector3D(float(data.bpx), float(data.bpy), float(data.bpz)));
    currentPylData = block;
    auto* list = new QList<DL_InsertData*>;
    blockInserts.insert(name, list);
    currentInserts = list;
    countKnown(QStringLiteral("Block"));
}

// Restores the drawing as target after skipped blocks too, where one or both pointers were null.
void CPylFromDxf::endBlock()
{
    currentPylData = pylData;
    currentInserts = &inserts;
}

void CPylFromDxf::addTextStyle(const DL_StyleData&) { countUnknown(QStringLiteral("TextStyle")); }

// A point with coordinates that are not finite is counted but not drawn. The line, arc, circle and
// ellipse callbacks do the same, while inside a skipped block they neither draw nor count.
void CPylFromDxf::addPoint(const DL_PointData& data)
{
    if (!currentPylData)
        return;
    if (allFinite({data.x, data.y, data.z}))
        currentPylData->newDot(Vectane::TPoint(float(data.x), float(data.y), float(data.z)));
    countKnown(QStringLiteral("Point"));
}

void CPylFromDxf::addLine(const DL_LineData& data)
{
    if (!currentPylData)
        return;
    if (allFinite({data.x1, data.y1, data.z1, data.x2, data.y2, data.z2}))
        currentPylData->newLine(Vectane::TPoint(float(data.x1), float(data.y1), float(data.z1)),
                                Vectane::TPoint(float(data.x2), float(data.y2), float(data.z2)));
    countKnown(QStringLiteral("Line"));
}

void CPylFromDxf::addXLine(const DL_XLineData&) { countUnknown(QStringLiteral("XLineData")); }
void CPylFromDxf::addRay(const DL_RayData&) { countUnknown(QStringLiteral("RayData")); }

void CPylFromDxf::addArc(const DL_ArcData& data)
{
    if (!currentPylData)
        return;
    if (allFinite({data.cx, data.cy, data.cz, data.radius, data.angle1, data.angle2})) {
        float start = CMathUtil::degreeToRadian(float(data.angle1));
        const float end = CMathUtil::degreeToRadian(float(data.angle2));
        const float twoPi = float(2.0 * CMathUtil::pi());
        // Angles far beyond one turn are taken modulo a turn, so the loop ends.
        if (start - end > 4.0f * twoPi)
            start = end + std::fmod(start - end, twoPi);
        // Lowers the start until the sweep runs upwards: an arc from 350 to 10 degrees becomes -10
        // to 10, a sweep of 20 degrees instead of -340.
        while (start > end)
            start -= twoPi;
        QList<QVector3D> points;
        CMathUtil::arcFlatten(QVector3D(float(data.cx), float(data.cy), float(data.cz)), float(data.radius), start,
                              end, 1, m_flatness, points);
        // Centre and angles are given in the entity's own plane, so the arc is flattened there and
        // the finished points are mapped into the drawing.
        drawPoints(points, currentPlane());
    }
    countKnown(QStringLiteral("Arc"));
}

// Flattened as an arc over one full turn, with the same plane handling as addArc.
void CPylFromDxf::addCircle(const DL_CircleData& data)
{
    if (!currentPylData)
        return;
    if (allFinite({data.cx, data.cy, data.cz, data.radius})) {
        QList<QVector3D> points;
        CMathUtil::arcFlatten(QVector3D(float(data.cx), float(data.cy), float(data.cz)), float(data.radius), 0.0f,
                              float(2.0 * CMathUtil::pi()), 1, m_flatness, points);
        drawPoints(points, currentPlane());
    }
    countKnown(QStringLiteral("Circle"));
}

void CPylFromDxf::addEllipse(const DL_EllipseData& data)
{
    if (!currentPylData)
        return;
    if (allFinite({data.cx, data.cy, data.cz, data.mx, data.my, data.mz, data.ratio, data.angle1, data.angle2})) {
        const QVector3D c(float(data.cx), float(data.cy), float(data.cz));
        const QVector3D m =
            QVector3D(float(data.cx + data.mx), float(data.cy + data.my), float(data.cz + data.mz)) - c;
        // The major axis is given as a vector from the centre and the minor one as a ratio. An
        // axis of (3, 4, 0) with ratio 0.5 gives a = 5 and b = 2.5, and the rotation is the angle
        // of that axis against X.
        const float a = m.length();
        const float b = a * float(data.ratio);
        const float rotation = CMathUtil::angleBetweenVectors(QVector3D(a, 0, 0), m, QVector3D(0, a, 0));
        // DXF gives these two values in radians, so they are not converted as the angles of an arc
        // are.
        float t1 = float(data.angle1);
        const float t2 = float(data.angle2);
        const float twoPi = float(2.0 * CMathUtil::pi());
        if (t1 - t2 > 4.0f * twoPi)
            t1 = t2 + std::fmod(t1 - t2, twoPi);
        while (t1 > t2)
            t1 -= twoPi;
        const QVector3D p1 = CMathUtil::pointAtEllipse(c, a, b, t1, rotation);
        const QVector3D p2 = CMathUtil::pointAtEllipse(c, a, b, t2, rotation);
        // The list already holds the start point when the flattening adds to it.
        QList<QVector3D> points{p1};
        CMathUtil::ellipticalArcFlatten(c, a, b, t1, t2, rotation, p1, p2, m_flatness, points);
        // No plane is applied, since DXF stores the centre and axis of an ellipse in drawing
        // coordinates.
        drawPoints(points);
    }
    countKnown(QStringLiteral("Ellipse"));
}

// Only the header arrives here. The vertices follow one by one through addVertex, and endEntity
// draws them, so flags and plane have to be kept until then.
void CPylFromDxf::addPolyline(const DL_PolylineData& data)
{
    polyLineVertices.clear();
    polyLineFlags = data.flags;
    // dxflib resets the direction for the vertices that follow.
    m_polyLinePlane = currentPylData ? currentPlane() : QMatrix4x4();
    countKnown(QStringLiteral("Polyline"));
}

// The bulge travels as the fourth component and belongs to the segment that starts at this vertex.
void CPylFromDxf::addVertex(const DL_VertexData& data)
{
    polyLineVertices << QVector4D(float(data.x), float(data.y), float(data.z), float(data.bulge));
}

// Empties the lists for the points and knots that follow and keeps the announced counts, against
// which processSpline checks what really arrived.
void CPylFromDxf::addSpline(const DL_SplineData& data)
{
    splineControlPoints.clear();
    splineFitPoints.clear();
    splineKnots.clear();
    splineDegree = int(data.degree);
    splineControlPointCount = int(data.nControl);
    splineFitPointCount = int(data.nFit);
    splineKnotCount = int(data.nKnots);
    // dxflib ends an entity when it meets the next one's first pair.
    m_fileControlPointCount = m_lastSplinePairCount;
    countKnown(QStringLiteral("Spline"));
}

// The weight is kept apart in w; processSpline multiplies it into the coordinates later.
void CPylFromDxf::addControlPoint(const DL_ControlPointData& data)
{
    splineControlPoints << QVector4D(float(data.x), float(data.y), float(data.z), float(data.w));
}

void CPylFromDxf::addFitPoint(const DL_FitPointData& data)
{
    splineFitPoints << QVector3D(float(data.x), float(data.y), float(data.z));
}

void CPylFromDxf::addKnot(const DL_KnotData& data)
{
    splineKnots << float(data.k);
}

// The data is copied because the reference is needed after the parse, and the list owns the copy.
// Its plane is stored under the copy's address, and only if it is not the identity, which is also
// what a lookup without an entry returns.
void CPylFromDxf::addInsert(const DL_InsertData& data)
{
    if (currentInserts) {
        currentInserts->append(new DL_InsertData(data));
        const QMatrix4x4 plane = currentPlane();
        if (!plane.isIdentity())
            m_insertPlanes.insert(currentInserts->last(), plane);
    }
    countKnown(QStringLiteral("Insert"));
}

// From here on the callbacks only count, even inside skipped blocks. The parts of an entity count
// separately: a hatch with one loop of four edges adds 1 + 1 + 4 = 6 to the unknown entities.
void CPylFromDxf::addTrace(const DL_TraceData&) { countUnknown(QStringLiteral("Trace")); }
void CPylFromDxf::add3dFace(const DL_3dFaceData&) { countUnknown(QStringLiteral("3dFace")); }
void CPylFromDxf::addSolid(const DL_SolidData&) { countUnknown(QStringLiteral("Solid")); }
void CPylFromDxf::addMText(const DL_MTextData&) { countUnknown(QStringLiteral("MText")); }
void CPylFromDxf::addMTextChunk(const std::string&) { countUnknown(QStringLiteral("MTextChunk")); }
void CPylFromDxf::addText(const DL_TextData&) { countUnknown(QStringLiteral("Text")); }
void CPylFromDxf::addArcAlignedText(const DL_ArcAlignedTextData&) { countUnknown(QStringLiteral("ArcAlignedText")); }
void CPylFromDxf::addAttribute(const DL_AttributeData&) { countUnknown(QStringLiteral("Attribute")); }
void CPylFromDxf::addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) { countUnknown(QStringLiteral("DimAlign")); }
void CPylFromDxf::addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) { countUnknown(QStringLiteral("DimLinear")); }
void CPylFromDxf::addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) { countUnknown(QStringLiteral("DimRadial")); }
void CPylFromDxf::addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) { countUnknown(QStringLiteral("DimDiametric")); }
void CPylFromDxf::addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) { countUnknown(QStringLiteral("DimAngular")); }
void CPylFromDxf::addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) { countUnknown(QStringLiteral("DimAngular3P")); }
void CPylFromDxf::addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) { countUnknown(QStringLiteral("DimOrdinate")); }
void CPylFromDxf::addLeader(const DL_LeaderData&) { countUnknown(QStringLiteral("Leader")); }
void CPylFromDxf::addLeaderVertex(const DL_LeaderVertexData&) { countUnknown(QStringLiteral("LeaderVertex")); }
void CPylFromDxf::addHatch(const DL_HatchData&) { countUnknown(QStringLiteral("Hatch")); }
void CPylFromDxf::addImage(const DL_ImageData&) { countUnknown(QStringLiteral("Image")); }
void CPylFromDxf::linkImage(const DL_ImageDefData&) { countUnknown(QStringLiteral("linkImage")); }
void CPylFromDxf::addHatchLoop(const DL_HatchLoopData&) { countUnknown(QStringLiteral("HatchLoop")); }
void CPylFromDxf::addHatchEdge(const DL_HatchEdgeData&) { countUnknown(QStringLiteral("HatchEdge")); }
void CPylFromDxf::addDictionary(const DL_DictionaryData&) { countUnknown(QStringLiteral("Dictionary")); }
void CPylFromDxf::addDictionaryEntry(const DL_DictionaryEntryData&) { countUnknown(QStringLiteral("DictionaryEntry")); }
void CPylFromDxf::addComment(const std::string&) { countUnknown(QStringLiteral("Comment")); }
void CPylFromDxf::setVariableVector(const std::string&, double, double, double, int) { countUnknown(QStringLiteral("VariableVector")); }
void CPylFromDxf::setVariableString(const std::string&, const std::string&, int) { countUnknown(QStringLiteral("VariableString")); }
void CPylFromDxf::setVariableInt(const std::string&, int, int) { countUnknown(QStringLiteral("VariableInt")); }
void CPylFromDxf::setVariableDouble(const std::string&, double, int) { countUnknown(QStringLiteral("VariableDouble")); }
void CPylFromDxf::endSequence() { countUnknown(QStringLiteral("Sequence")); }

// Decides from the gathered points what has just ended. The lists are emptied after use, otherwise
// the end of the next entity, say a plain line, would draw them again.
void CPylFromDxf::endEntity()
{
    if (!polyLineVertices.isEmpty()) {
        int flags = polyLineFlags;
        if (flags & 128) {
            flags = 0;
            polyLineFlags = 0;
        } else if (flags >= 8) {
            polyLineVertices.clear();
            return;
        }
        // Repeating the first vertex adds the closing segment, so four corners give four segments.
        // Its bulge is that of the last original vertex, because each segment reads the bulge at
        // its start.
        if (flags & 1)
            polyLineVertices << polyLineVertices.first();
        processPolyLineData();
        polyLineVertices.clear();
        return;
    }
    if (!splineControlPoints.isEmpty()) {
        processSpline();
        splineControlPoints.clear();
        splineFitPoints.clear();
        splineKnots.clear();
    }
}

// Draws one segment per pair of neighbouring vertices into a single subpath, either straight or as
// a flattened arc. The bulge geometry is worked out in the polyline's own plane, and points are
// mapped by m_polyLinePlane only when they are drawn.
void CPylFromDxf::processPolyLineData()
{
    if (!currentPylData || polyLineVertices.isEmpty())
        return;
    QorWidgets::runGuarded(this, "CPylFromDxf::processPolyLineData()", [this] {
        for (int k = 1; k < polyLineVertices.size(); ++k) {
            const QVector4D& pv = polyLineVertices.at(k - 1);
            const QVector4D& qv = polyLineVertices.at(k);
            const QVector3D p = pv.toVector3D();
            const QVector3D q = qv.toVector3D();
            const float b = pv.w();
            // Leaving here ends the polyline at this segment; the segments before it stay in the
            // drawing.
            if (!allFinite({p.x(), p.y(), p.z(), q.x(), q.y(), q.z()}))
                return;
            const float h = (q - p).length() / 2.0f;
            // A bulge on a zero-length segment has no arc: drawn straight.
            if (std::fabs(b) <= floatEpsilon || !std::isfinite(b) || h <= floatEpsilon) {
                // The first segment opens the subpath, later ones go on from its end and need only
                // their own end point.
                if (k == 1)
                    currentPylData->newLine(toPoint(m_polyLinePlane.map(p)), toPoint(m_polyLinePlane.map(q)));
                else
                    currentPylData->appendLine(toPoint(m_polyLinePlane.map(q)));
                continue;
            }
            // Half the chord times the bulge is the height of the arc, and height and half chord
            // give the radius. From (0, 0) to (2, 0) with bulge 0.5: h = 1, s = 0.5 and r = (0.25
            // + 1) / 1 = 1.25. s cannot be 0, as tiny bulges and chords were handled above.
            const float s = std::fabs(h * b);
            const float r = (s * s + h * h) / (2.0f * s);
            const QVector3D m = (p + q) / 2.0f;
            const QVector3D u = (q - m).normalized();
            // Moves from the chord's middle to the centre, with the sign of the bulge choosing the
            // side. In the example v = (-0.75, 0) turns into (0, 0.75), so the centre is (1, 0.75)
            // and the arc dips to (1, -0.5).
            const QVector3D v = (s - r) * u;
            const QVector3D turned = b > 0 ? QVector3D(v.y(), -v.x(), v.z()) : QVector3D(-v.y(), v.x(), v.z());
            const QVector3D c = m + turned;
            const float start = CMathUtil::angleBetweenVectors(QVector3D(r, 0, 0), p - c, QVector3D(0, r, 0));
            const float end = CMathUtil::angleBetweenVectors(QVector3D(r, 0, 0), q - c, QVector3D(0, r, 0));
            QList<QVector3D> points;
            CMathUtil::arcFlatten(c, r, start, end, b > 0 ? 1 : -1, m_flatness, points);
            if (!allFinite(points))
                return;
            if (k == 1) {
                drawPoints(points, m_polyLinePlane);
            } else {
                // Starts at 1 because the first arc point is the end of the previous segment and
                // is already drawn.
                for (int i = 1; i < points.size(); ++i)
                    currentPylData->appendLine(toPoint(m_polyLinePlane.map(points.at(i))));
            }
        }
    });
}

// Checks the gathered spline, builds a rational curve from it and draws the flattened result.
// Every failed check leaves with a debug message and draws nothing, yet the spline has already
// been counted as known.
void CPylFromDxf::processSpline()
{
    if (!currentPylData)
        return;
    const char* error = nullptr;
    // Both the points received and the group 10 pairs counted in the file must match the announced
    // number. A spline that announces five control points but has four such pairs is dropped.
    if (splineControlPoints.size() != splineControlPointCount || m_fileControlPointCount != splineControlPointCount)
        error = "CPylFromDxf::processSpline() error - splineControlPoints.count() does not match expected size";
    else if (splineFitPoints.size() != splineFitPointCount)
        error = "CPylFromDxf::processSpline() error - splineFitPoints.count() does not match expected size";
    else if (splineKnots.size() != splineKnotCount)
        error = "CPylFromDxf::processSpline() error - splineKnots.count() does not match expected size";
    else if (splineDegree <= 0)
        error = "CPylFromDxf::processSpline() error - splineDegree has to be greater than zero";
    else if (splineFitPoints.size() == 1 || splineFitPoints.size() == 2)
        error = "CPylFromDxf::processSpline() error - splineFitPoints.count() has to be 3 at least";
    if (error) {
        qDebug().noquote() << error;
        return;
    }
    // A curve of degree 3 needs at least four control points. The 64-bit sum keeps a huge degree
    // from overflowing, and passing this test means that degree + 1 fits an int below.
    if (splineControlPoints.size() < qint64(splineDegree) + 1) {
        qDebug().noquote() << QStringLiteral("CPylFromDxf::processSpline() error - splineControlPoints has to be ")
                                  + QString::number(qint64(splineDegree) + 1) + QStringLiteral(" at least");
        return;
    }

    QorWidgets::runGuarded(this, "CPylFromDxf::processSpline()", [this] {
        const int order = splineDegree + 1;
        const int n = splineControlPoints.size();
        QList<float> knots = splineKnots;
        // DXF stores one more knot at either end than the curve class takes. A cubic with four
        // control points has 4 + 4 = 8 knots in the file and keeps 6.
        if (knots.size() >= 2) {
            knots.removeFirst();
            knots.removeLast();
        }
        CNurbsCurve curve;
        bool valid = curve.create(true, order, n);
        for (int i = 0; valid && i < n; ++i) {
            const QVector4D& cp = splineControlPoints.at(i);
            const float w = cp.w();
            // Written as a negation so that a NaN weight fails along with one close to zero.
            if (!(std::fabs(w) > floatEpsilon) || !allFinite({cp.x(), cp.y(), cp.z(), w})) {
                valid = false;
                break;
            }
            // The curve takes weighted coordinates, so the point (2, 3, 0) with weight 0.5 is
            // passed as (1, 1.5, 0, 0.5). With a weight of about 1 the product would change
            // nothing of note.
            if (std::fabs(w - 1.0f) <= floatEpsilon)
                valid = curve.setCV(i, cp);
            else
                valid = curve.setCV(i, QVector4D(cp.x() * w, cp.y() * w, cp.z() * w, w));
        }
        if (!valid) {
            qDebug().noquote() << "CPylFromDxf::processSpline() error - invalid weights";
            return;
        }
        // Missing knots, or a number that does not suit the order and control points, do not
        // reject the spline: evenly spaced knots take their place.
        if (knots.isEmpty() || knots.size() != CNurbsCurve::knotCount(order, n)) {
            curve.makeClampedUniformKnotVector(1.0);
        } else {
            for (int i = 0; i < knots.size(); ++i)
                curve.setKnot(i, double(knots.at(i)));
        }
        // Catches unusable knots taken from the file before the curve is evaluated.
        if (!curve.isValid()) {
            qDebug().noquote() << "CPylFromDxf::processSpline() error - invalid knots";
            return;
        }
        double t0 = 0.0;
        double t1 = 0.0;
        curve.domain(t0, t1);
        const QVector3D p0 = curve.pointAt(t0);
        const QVector3D p1 = curve.pointAt(t1);
        // The start point is put in first and flattening adds the rest. If that fails, nothing has
        // been drawn yet, so no partial curve is left behind.
        QList<QVector3D> points{p0};
        if (!flattenNurbsCurve(p0, p1, curve, float(t0), float(t1), points) || !allFinite(points)) {
            qDebug().noquote() << "CPylFromDxf::processSpline() error - invalid weights";
            return;
        }
        // Spline points are drawing coordinates in DXF, so no plane is applied.
        drawPoints(points);
    });
}

// Places the copies for one list of references and calls itself for the references inside each
// block, handing down the combined transform. m_insertPath holds the names of the blocks being
// expanded, from the outermost inwards. A reference that cannot be placed is skipped and the next
// one is tried.
void CPylFromDxf::processInserts(const QList<DL_InsertData*>& list, const QMatrix4x4& outer, int depth)
{
    for (const DL_InsertData* insert : list) {
        const QString name = QString::fromStdString(insert->name);
        const auto found = blocks.constFind(name);
        if (found == blocks.cend()) {
            qDebug().noquote() << name << "not found!";
            continue;
        }
        // A block that contains itself, directly or through others, would never end. If A holds B
        // and B holds A, the inner A is skipped, and its name is noted once however often this
        // happens.
        if (m_insertPath.contains(name)) {
            if (!m_recursiveSkipped.contains(name))
                m_recursiveSkipped << name;
            continue;
        }
        if (depth > maxBlockNesting) {
            if (!m_tooDeepSkipped.contains(name))
                m_tooDeepSkipped << name;
            continue;
        }
        // Such a reference is passed over silently, although it was counted when it was read.
        if (!allFinite({insert->ipx, insert->ipy, insert->ipz, insert->sx, insert->sy, insert->sz, insert->angle,
                        insert->colSp, insert->rowSp}))
            continue;

        // The block's words once; every copy is read back from them.
        Vectane::TWords blockWords;
        (*found)->serialize(blockWords);
        // Covers the block's own elements only; those of nested blocks are added when the
        // recursion places them.
        const qint64 blockElements = (*found)->getOpcodeCount();
        const QList<DL_InsertData*>* nested = blockInserts.value(name);
        const QVector3D base = blockBasePoints.value(name);
        m_insertPath << name;
        // Columns times rows gives the copies, so 3 by 2 places six, and a count of zero or less
        // places none.
        for (int c = 0; c < insert->cols && !m_tooManyCopies && !m_tooManyElements; ++c) {
            for (int r = 0; r < insert->rows && !m_tooManyElements; ++r) {
                // Nested references to blocks without geometry multiply without adding an element,
                // so the copies need a bound of their own. Reaching it keeps what has been placed,
                // whereas too many elements make readFile refuse the import.
                if (m_copyCount >= maxBlockCopies) {
                    m_tooManyCopies = true;
                    break;
                }
                // Tested before the copy is made: a block of 1000 elements fits exactly 4000
                // times, and the next copy sets the flag.
                if (m_placedElements + blockElements > maxPlacedElements) {
                    m_tooManyElements = true;
                    break;
                }
                ++m_copyCount;
                m_placedElements += blockElements;
                // The block's base point lands on the insertion point, in the
                // plane of the reference.
                QMatrix4x4 t = outer * m_insertPlanes.value(insert);
                // QMatrix4x4 multiplies from the right, so the step written last acts on a point
                // first. In the first row and column, with base (1, 0), scale 2, no rotation and
                // insertion at (10, 0), the point (3, 0) goes to 2, then 4, then 14. Changing the
                // order would move the copies.
                t.translate(float(insert->ipx), float(insert->ipy), float(insert->ipz));
                t.rotate(float(insert->angle), 0.0f, 0.0f, 1.0f);
                t.scale(float(insert->sx), float(insert->sy), float(insert->sz));
                t.translate(float(c * insert->colSp), float(r * insert->rowSp), 0.0f);
                t.translate(-base);
                if (!blockWords.empty())
                    placeCopy(blockWords, t);
                // Nested references are positioned in the block's coordinates, so they start from
                // this copy's full transform, base point included.
                if (nested && !nested->isEmpty())
                    processInserts(*nested, t, depth + 1);
            }
        }
        // Only blocks still being expanded count as recursion; once removed, the same block may be
        // placed again by a later reference.
        m_insertPath.removeLast();
        if (m_tooManyCopies || m_tooManyElements)
            return;
    }
}

// Appends one transformed copy to m_placedWords, which readFile pastes into the model in one go.
// The block's words are copied first because further copies start from them.
void CPylFromDxf::placeCopy(const std::vector<uint16_t>& blockWords, const QMatrix4x4& transform)
{
    std::vector<uint16_t> words = blockWords;
    if (!transform.isIdentity() && !transformSimpleWords(words, transform)) {
        // Starts again from blockWords, not words: transformSimpleWords may have changed the first
        // points before it met a command it could not handle, and those would be transformed
        // twice.
        CRawLines copy(blockWords);
        Vectane::TTransform affine;
        // The bottom row is left out, as the matrices built here from moves, rotations and scales
        // keep it at 0, 0, 0, 1.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                affine(row, col) = transform(row, col);
        copy.transform(affine);
        words.clear();
        copy.serialize(words);
    }
    m_placedWords.insert(m_placedWords.end(), words.begin(), words.end());
}
