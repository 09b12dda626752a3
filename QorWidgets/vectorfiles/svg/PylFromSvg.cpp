/*
 * Turns an SVG element tree into raw-lines words: a file is read into a tree, the root gives the
 * scale, and a recursive walk draws each supported element. Coordinates are brought to millimetres
 * first and then mapped by the matrix gathered from the enclosing groups, so dotsPerMm has to be
 * set before the walk starts. Curves are flattened to point lists. Polyline points and path points
 * arrive through directly connected signals and pass through members that hold the current
 * element's state. The first exception or path refusal is kept in m_pathRefusal; it stops the walk
 * and makes the file conversion fail without handing out data.
 */
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"

#include "QorWidgets/vectorfiles/FloatEpsilon.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "QorWidgets/vectorfiles/svg/SvgPathProcessor.h"
#include "QorWidgets/vectorfiles/svg/SvgPolylineDataParser.h"
#include "QorWidgets/vectorfiles/svg/SvgTransformDataParser.h"
#include "TLV_Common/util/MathUtil.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using TLV_Common::CMathUtil;

namespace {

// Deeper group nesting is not walked: it would only exhaust the stack.
constexpr int maximumNesting = 256;

} // namespace

// Factors from a unit to millimetres, matched by suffix in readLength: "2in" gives 2 * 25.4 =
// 50.8. A non-null message marks a unit whose factor rests on an assumed font size, for example em
// as 12 * 0.352778 = 4.233333; whoever uses the length passes that message on.
const CPylFromSvg::SUnit CPylFromSvg::units[] = {
    {"mm", 1.0f, nullptr},
    {"cm", 10.0f, nullptr},
    {"in", 25.4f, nullptr},
    {"pc", 4.233333f, nullptr},
    {"pt", 0.352778f, nullptr},
    {"px", 0.282222f, nullptr},
    {"em", 4.233333f, "Unit em - assuming 1 em = 12 pt"},
    {"ex", 2.822222f, "Unit ex - assuming 1 ex = 8 pt"},
};

namespace {

// Flattens to z = 0 both before and after mapping, so a matrix with a z part cannot lift the
// drawing out of the plane.
Vectane::TPoint mappedFlatPoint(const QMatrix4x4& matrix, const QVector3D& point)
{
    const QVector3D mapped = matrix.map(QVector3D(point.x(), point.y(), 0.0f));
    return Vectane::TPoint(mapped.x(), mapped.y(), 0.0f);
}

} // namespace

CPylFromSvg::CPylFromSvg(int byteOrder, QObject* parent)
    : CSvgConverterBase(byteOrder, parent)
{
}

CPylFromSvg::~CPylFromSvg() = default;

// Returns true with data replaced by the finished words. On each failing path data keeps what the
// caller had in it, and the reason is in m_messages, which is cleared at the start of every call.
bool CPylFromSvg::convertFile(const QString& fileName, QByteArray& data)
{
    m_messages.clear();
    m_messages << fileNameLine(fileName);
    QFile file(fileName);
    if (!file.exists()) {
        m_messages << QStringLiteral("   File not found.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages << QStringLiteral("   Error opening file.");
        return false;
    }
    CSvgElementTree tree;
    bool read = tree.read(&file);
    if (!read && tree.refusedPrefixedEntityMarkup()) {
        // QDomDocument's reader keeps its own bound on what entities expand to.
        QDomDocument document;
        // The first read has already consumed the file, so it must be rewound before the DOM
        // parser can see the content from its beginning.
        if (file.seek(0) && document.setContent(&file)) {
            tree.read(document);
            read = !tree.isEmpty();
        }
    }
    if (!read) {
        m_messages << QStringLiteral("Error on parsing content.");
        if (!tree.error().isEmpty())
            m_messages << QStringLiteral("   %1").arg(tree.error());
        file.close();
        return false;
    }
    file.close();
    processTree(tree);
    // Drawing errors do not come back as a return value; processTree leaves them in m_pathRefusal,
    // which therefore has to be checked before the words are taken.
    if (!m_pathRefusal.isEmpty()) {
        m_messages << QStringLiteral("   Import refused. %1").arg(m_pathRefusal);
        return false;
    }
    data = pylData.bytes();
    return true;
}

// Gives the viewBox units per millimetre. With width="100mm", height="50mm" and viewBox="0 0 200
// 100" both axes give 2, so a plain length of 10 later becomes 5 mm. Lengths are read with
// readLength rather than length(), because length() divides by the dotsPerMm that is still being
// worked out here.
float CPylFromSvg::scalingFactor(const SNode& root)
{
    // One user unit is one millimetre unless the root gives its size in a
    // real length unit together with a viewBox. A size that does not decide
    // the factor is ignored, and so are its units: no message for them.
    if (!CSvgElementTree::hasAttribute(root, QStringLiteral("width")) ||
        !CSvgElementTree::hasAttribute(root, QStringLiteral("height")) ||
        !CSvgElementTree::hasAttribute(root, QStringLiteral("viewBox")))
        return 1.0f;
    const SLength width = readLength(CSvgElementTree::attribute(root, QStringLiteral("width")));
    const SLength height = readLength(CSvgElementTree::attribute(root, QStringLiteral("height")));
    // A null unit covers both plain numbers and percentages, neither of which fixes a physical
    // size. The negated comparisons also turn away NaN, and a zero size is stopped here before it
    // becomes a divisor.
    if (!width.unit || !height.unit || !(width.mm > 0.0f) || !(height.mm > 0.0f))
        return 1.0f;
    const QStringList box = CSvgElementTree::attribute(root, QStringLiteral("viewBox"))
                                .replace(QLatin1Char(','), QLatin1Char(' '))
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (box.size() < 4)
        return 1.0f;
    // Entries 2 and 3 of the viewBox are its width and height; the origin in entries 0 and 1 plays
    // no part in the factor.
    const float xFactor = box[2].toFloat() / width.mm;
    const float yFactor = box[3].toFloat() / height.mm;
    // One factor serves both axes, so they must agree within a relative tolerance. A 100mm by 50mm
    // size with a 200 by 200 viewBox gives 2 and 4 and falls back to 1.
    if (!std::isfinite(xFactor) || !(xFactor > 0.0f) || !(std::fabs(xFactor - yFactor) < floatEpsilon * xFactor))
        return 1.0f;
    // Reported only now that the sizes have decided the factor; with both sizes in em the message
    // appears twice.
    for (const SLength& used : {width, height})
        if (used.unit->message)
            m_messages << QLatin1String(used.unit->message);
    return xFactor;
}

// Entry for a document that is already parsed. The local tree may go out of scope afterwards
// because processTree resets its pointer to it on both the normal and the exception path.
void CPylFromSvg::processSvgFile(QDomDocument& document)
{
    CSvgElementTree tree;
    tree.read(document);
    processTree(tree);
}

// Sets up the state for one drawing and walks it. The order matters: the curve budget and the
// refusal are reset first, then the scale is fixed, and only then are the children visited, since
// every plain length is divided by dotsPerMm. The root's own transform is not applied; the walk
// begins with its children.
void CPylFromSvg::processTree(const CSvgElementTree& tree)
{
    try {
        static const SNode noRoot;
        m_tree = &tree;
        // Bounded by what the output can hold, as the other formats are.
        m_curvePointsLeft = CRawLinesWordWriter::mostPoints(pylData.wordLimit());
        m_pathRefusal.clear();
        const SNode& root = tree.isEmpty() ? noRoot : tree.node(0);
        qDebug() << "Attributes:";
        for (const auto& attribute : root.attributes)
            qDebug() << "  " << attribute.first << attribute.second;
        dotsPerMm = scalingFactor(root);
        const QString factorLine = QStringLiteral("Scaling factor is %1 dots per mm.").arg(double(dotsPerMm), 0, 'g');
        m_messages << factorLine;
        qDebug().noquote() << factorLine;
        qDebug() << "";
        QMatrix4x4 start;
        // SVG's y axis points down, so y is mirrored once at the top of the matrix chain: a point
        // (10, 5) comes out as (10, -5). Everything below can work in SVG orientation.
        start.scale(1.0f, -1.0f, 1.0f);
        processChildNodes(root, start, 0);
        m_tree = nullptr;
    } catch (...) {
        m_tree = nullptr;
        refuseAfterException("processSvgFile", std::current_exception());
    }
}

// Must be called from within a catch block's handling, with the current exception. It is rethrown
// here so that one place sorts it by type into a refusal text; that text being non-empty is what
// stops the walk.
void CPylFromSvg::refuseAfterException(const char* place, std::exception_ptr exception)
{
    // Half a drawing is no success; the first exception ends the drawing.
    if (!m_pathRefusal.isEmpty())
        return;
    m_messages << QStringLiteral("Exception error in CPylFromSvg::%1.").arg(QLatin1String(place));
    try {
        std::rethrow_exception(exception);
    } catch (const CRawLinesWordWriter::Full&) {
        m_pathRefusal = QStringLiteral("The drawing needs more than the %1 words that raw-lines data can hold.")
                            .arg(pylData.wordLimit());
    } catch (const std::bad_alloc&) {
        m_pathRefusal = QStringLiteral("Not enough memory to hold the drawing.");
    } catch (...) {
        m_pathRefusal = QStringLiteral("The drawing could not be read completely.");
    }
}

// When unit is null, mm holds the bare number and not millimetres: "50%" gives 50 with percent
// set, "7" gives 7. Text that is not a number reads as 0.
CPylFromSvg::SLength CPylFromSvg::readLength(QString text)
{
    for (const SUnit& unit : units) {
        const QLatin1String unitText(unit.text); // no QString per unit and attribute
        if (text.endsWith(unitText))
            return {text.remove(unitText).toFloat() * unit.factor, &unit, false};
    }
    if (text.endsWith(QLatin1Char('%')))
        return {text.remove(QLatin1Char('%')).toFloat(), nullptr, true};
    return {text.toFloat(), nullptr, false};
}

// Adds the messages that readLength leaves out. A unitCode of 0 tells the caller that the value is
// still in user units, percentages included.
float CPylFromSvg::lengthToMm(QString text, int& unitCode)
{
    const SLength length = readLength(std::move(text));
    unitCode = length.unit ? 1 : 0;
    if (length.unit && length.unit->message)
        m_messages << QLatin1String(length.unit->message);
    if (length.percent)
        m_messages << QStringLiteral("Unit \"%\" is currently not supported, value is treated as without unit.");
    return length.mm;
}

// Lengths with a real unit are already millimetres and must not be scaled again. With dotsPerMm at
// 2, "10" gives 5 while "10mm" stays 10.
float CPylFromSvg::length(const SNode& element, const QString& name)
{
    int unit = 0;
    const float value = lengthToMm(CSvgElementTree::attribute(element, name), unit);
    return unit == 0 ? value / dotsPerMm : value;
}

// Depth is 0 for the root's children and grows by one per group. Siblings are followed by index
// until it turns negative, and the loop condition also ends every enclosing level once a refusal
// is set.
void CPylFromSvg::processChildNodes(const SNode& node, const QMatrix4x4& parentMatrix, int depth)
{
    for (int index = node.firstChild; index >= 0 && m_pathRefusal.isEmpty();
         index = m_tree->node(index).nextSibling) {
        const SNode& child = m_tree->node(index);
        QMatrix4x4 own;
        parseTransform(child, own);
        // The element's own transform stands on the right, so it is applied to a point first and
        // the parents' transforms after it.
        const QMatrix4x4 matrix = parentMatrix * own;
        const QString& name = child.name;
        if (name == QLatin1String("g") || name == QLatin1String("a")) {
            if (depth >= maximumNesting) {
                if (!m_nestingReported)
                    m_messages << QStringLiteral("Nesting too deep - inner groups skipped.");
                m_nestingReported = true;
                // Leaves out just this group; its following siblings are still drawn.
                continue;
            }
            processChildNodes(child, matrix, depth + 1);
        } else {
            processElement(child, matrix);
        }
    }
}

// If the text cannot be parsed the matrix is left as it was, so the element is still drawn, with
// its parent's transform alone.
void CPylFromSvg::parseTransform(const SNode& element, QMatrix4x4& matrix)
{
    static const QString transform = QStringLiteral("transform");
    if (!CSvgElementTree::hasAttribute(element, transform))
        return;
    const QString text = CSvgElementTree::attribute(element, transform);
    CSvgTransformDataParser parser;
    parser.setData(text);
    parser.setDotsPerMm(dotsPerMm);
    if (parser.parse())
        matrix = matrix * parser.getMatrix();
    else
        m_messages << QStringLiteral("Error parsing the transform %1 ").arg(text);
}

// Elements outside this list, such as defs or a nested svg, end in the unknown message and their
// children are not visited.
void CPylFromSvg::processElement(const SNode& element, const QMatrix4x4& matrix)
{
    const QString& name = element.name;
    if (name == QLatin1String("polyline"))
        processPolyline(element, matrix);
    else if (name == QLatin1String("polygon"))
        processPolygon(element, matrix);
    else if (name == QLatin1String("rect"))
        processRect(element, matrix);
    else if (name == QLatin1String("line"))
        processLine(element, matrix);
    else if (name == QLatin1String("circle"))
        processCircle(element, matrix);
    else if (name == QLatin1String("ellipse"))
        processEllipse(element, matrix);
    else if (name == QLatin1String("path"))
        processPath(element, matrix);
    else if (name == QLatin1String("text"))
        m_messages << QStringLiteral("Text currently not supported!");
    else
        m_messages << QStringLiteral("Unknown Element: %1 ").arg(name);
}

// Receives each point while parsePoints is running. The numbers carry no unit, so they are scaled
// like plain lengths.
void CPylFromSvg::processNewPolylineCoordinate(float xPos, float yPos)
{
    polylinePoints.append(QPointF(xPos / dotsPerMm, yPos / dotsPerMm));
}

// Refills polylinePoints. The direct connection runs the slot inside parse(), so the list is
// filled when this returns; the connection ends with the local parser. After a failure the list
// may hold the points read so far, which is why callers check the result before drawing.
bool CPylFromSvg::parsePoints(const SNode& element)
{
    polylinePoints.clear();
    CSvgPolylineDataParser parser;
    connect(&parser, &CSvgPolylineDataParser::newCoordinate, this, &CPylFromSvg::processNewPolylineCoordinate,
            Qt::DirectConnection);
    parser.setData(CSvgElementTree::attribute(element, QStringLiteral("points")));
    return parser.parse();
}

void CPylFromSvg::processPolyline(const SNode& element, const QMatrix4x4& matrix)
{
    const bool parsed = parsePoints(element);
    const QVector<QPointF> points = polylinePoints;
    polylinePoints.clear();
    if (!parsed) {
        m_messages << QStringLiteral("Parsing the polyline coordinates failed.");
        return;
    }
    if (points.isEmpty())
        return;
    const auto at = [&](int i) { return mappedFlatPoint(matrix, QVector3D(points[i])); };
    // Two points that practically coincide would give a line without length, so they are drawn as
    // one dot. The distance is measured in millimetres before the matrix is applied.
    if (points.size() == 2) {
        const float dx = float(points[1].x()) - float(points[0].x());
        const float dy = float(points[1].y()) - float(points[0].y());
        if (std::sqrt(dx * dx + dy * dy) < floatEpsilon) {
            pylData.newDot(at(0));
            return;
        }
    }
    // The dot sets the start that the appended lines continue from, so a polyline with one point
    // still leaves a visible dot.
    pylData.newDot(at(0));
    for (int i = 1; i < points.size(); ++i)
        pylData.appendLine(at(i));
}

void CPylFromSvg::processPolygon(const SNode& element, const QMatrix4x4& matrix)
{
    const bool parsed = parsePoints(element);
    const QVector<QPointF> points = polylinePoints;
    polylinePoints.clear();
    if (!parsed) {
        m_messages << QStringLiteral("Parsing the polygon coordinates failed.");
        return;
    }
    QList<QVector3D> outline;
    for (const QPointF& p : points)
        outline << QVector3D(p);
    drawOutline(outline, matrix, true);
}

// The first two points open a new line and each further point extends it. With close set, a rect's
// four corners give newLine p0-p1, then p2, p3 and p0 again, which makes four sides. Fewer than
// two points draw nothing.
void CPylFromSvg::drawOutline(const QList<QVector3D>& points, const QMatrix4x4& matrix, bool close)
{
    if (points.size() < 2)
        return;
    pylData.newLine(mappedFlatPoint(matrix, points[0]), mappedFlatPoint(matrix, points[1]));
    for (int i = 2; i < points.size(); ++i)
        pylData.appendLine(mappedFlatPoint(matrix, points[i]));
    if (close)
        pylData.appendLine(mappedFlatPoint(matrix, points[0]));
}

void CPylFromSvg::processRect(const SNode& element, const QMatrix4x4& matrix)
{
    // x and y are positions and may be negative; a negative size or corner
    // radius is an error, and SVG does not draw such a rect.
    const float x = length(element, QStringLiteral("x")), y = length(element, QStringLiteral("y"));
    const char* const sizeNames[] = {"width", "height", "rx", "ry"};
    float sizes[4] = {};
    QStringList negative;
    for (int i = 0; i < 4; ++i) {
        const QString name = QLatin1String(sizeNames[i]);
        sizes[i] = length(element, name);
        if (sizes[i] < 0.0f)
            negative << QStringLiteral("%1=\"%2\"").arg(name, CSvgElementTree::attribute(element, name));
    }
    if (!negative.isEmpty()) {
        const QString id = CSvgElementTree::attribute(element, QStringLiteral("id"));
        const QString named = id.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(id);
        m_messages << QStringLiteral("Rect%1 not drawn: negative %2.").arg(named, negative.join(QStringLiteral(", ")));
        return;
    }
    const float width = sizes[0], height = sizes[1], rx = sizes[2], ry = sizes[3];
    const QVector3D p0(x, y, 0), p1(x + width, y, 0), p2(x + width, y + height, 0), p3(x, y + height, 0);
    if (rx > 0.0f && ry > 0.0f)
        drawOutline(roundedRectPoints(p0, p1, p2, p3, rx, ry), matrix, true);
    else
        drawOutline({p0, p1, p2, p3}, matrix, true);
}

// Corners follow p0 to p3, and each arc starts on the side where the previous one ended, so
// joining the arcs yields the straight sides; the last side comes from the caller closing the
// outline. Angles are in SVG's y-down plane: at p0 the arc goes from pi, the left side, to 1.5 pi,
// the top. For a 40 by 20 rect at the origin with radii 5, the first two centres are (5, 5) and
// (35, 5).
QList<QVector3D> CPylFromSvg::roundedRectPoints(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2,
                                                const QVector3D& p3, float rx, float ry) const
{
    const float pi = float(CMathUtil::pi());
    const struct
    {
        QVector3D centre;
        float start;
        float end;
    } corners[] = {
        {QVector3D(p0.x() + rx, p0.y() + ry, 0), pi, 1.5f * pi},
        {QVector3D(p1.x() - rx, p1.y() + ry, 0), 1.5f * pi, 2.0f * pi},
        {QVector3D(p2.x() - rx, p2.y() - ry, 0), 0.0f, 0.5f * pi},
        {QVector3D(p3.x() + rx, p3.y() - ry, 0), 0.5f * pi, pi},
    };
    QList<QVector3D> points;
    for (const auto& corner : corners) {
        const QVector3D from = CMathUtil::pointAtEllipse(corner.centre, rx, ry, corner.start, 0.0f);
        const QVector3D to = CMathUtil::pointAtEllipse(corner.centre, rx, ry, corner.end, 0.0f);
        CMathUtil::ellipticalArcFlatten(corner.centre, rx, ry, corner.start, corner.end, 0.0f, from, to, m_flatness,
                                        points);
    }
    return points;
}

void CPylFromSvg::processLine(const SNode& element, const QMatrix4x4& matrix)
{
    const QVector3D from(length(element, QStringLiteral("x1")), length(element, QStringLiteral("y1")), 0);
    const QVector3D to(length(element, QStringLiteral("x2")), length(element, QStringLiteral("y2")), 0);
    pylData.newLine(mappedFlatPoint(matrix, from), mappedFlatPoint(matrix, to));
}

void CPylFromSvg::processCircle(const SNode& element, const QMatrix4x4& matrix)
{
    const QVector3D centre(length(element, QStringLiteral("cx")), length(element, QStringLiteral("cy")), 0);
    const float radius = length(element, QStringLiteral("r"));
    QList<QVector3D> points;
    CMathUtil::arcFlatten(centre, radius, 0.0f, 2.0f * float(CMathUtil::pi()), 1, m_flatness, points);
    // Not closed by drawOutline, because the sweep covers the full turn and already comes back to
    // its start.
    drawOutline(points, matrix, false);
}

void CPylFromSvg::processEllipse(const SNode& element, const QMatrix4x4& matrix)
{
    const QVector3D centre(length(element, QStringLiteral("cx")), length(element, QStringLiteral("cy")), 0);
    const float rx = length(element, QStringLiteral("rx"));
    const float ry = length(element, QStringLiteral("ry"));
    const float fullTurn = 2.0f * float(CMathUtil::pi());
    const QVector3D start = CMathUtil::pointAtEllipse(centre, rx, ry, 0.0f, 0.0f);
    QList<QVector3D> points{start};
    CMathUtil::ellipticalArcFlatten(centre, rx, ry, 0.0f, fullTurn, 0.0f, start,
                                    CMathUtil::pointAtEllipse(centre, rx, ry, fullTurn, 0.0f), m_flatness, points);
    drawOutline(points, matrix, false);
}

// Hands one path to the processor, which reports its point lists to processNewCoordinateList
// during process(). Matrix, flatness and limits must therefore be set before that call.
void CPylFromSvg::processPath(const SNode& element, const QMatrix4x4& matrix)
{
    if (!m_pathRefusal.isEmpty())
        return;
    // Created and connected once, then reused. Connecting again for each path would deliver every
    // list several times and draw it repeatedly.
    if (!m_pathProcessor) {
        m_pathProcessor = std::make_unique<CSvgPathProcessor>();
        connect(m_pathProcessor.get(), &CSvgPathProcessor::newCoordinateList, this,
                &CPylFromSvg::processNewCoordinateList, Qt::DirectConnection);
    }
    CSvgPathProcessor& processor = *m_pathProcessor;
    processor.setPathData(CSvgElementTree::attribute(element, QStringLiteral("d")));
    processor.setFlatness(m_flatness);
    processor.setCurvePointBudget(m_curvePointsLeft);
    processor.setCurvePointBound(CRawLinesWordWriter::mostPoints(pylData.wordLimit()));
    pathMatrix = matrix;
    processor.process();
    pathMatrix.setToIdentity();
    // What this path left over becomes the budget of the next one, so the limit holds for the
    // paths of a drawing together and not for each alone.
    m_curvePointsLeft = processor.curvePointBudget();
    // The slot may have set a refusal during process(); that earlier reason is kept over the
    // processor's own.
    if (m_pathRefusal.isEmpty())
        m_pathRefusal = processor.refusal();
}

// Draws one list as a connected line that starts with a dot, using the pathMatrix set by
// processPath. After a refusal, further lists of the same path are ignored.
void CPylFromSvg::processNewCoordinateList(QVector<QPointF> coordinateList)
{
    if (!m_pathRefusal.isEmpty())
        return;
    try {
        bool first = true;
        for (const QPointF& p : qAsConst(coordinateList)) { // no deep copy of the shared list
            const Vectane::TPoint point =
                mappedFlatPoint(pathMatrix, QVector3D(float(p.x()) / dotsPerMm, float(p.y()) / dotsPerMm, 0.0f));
            if (first)
                pylData.newDot(point);
            else
                pylData.appendLine(point);
            first = false;
        }
    } catch (...) {
        refuseAfterException("processNewCoordinateList", std::current_exception());
    }
}
