/*
 * Keeps a component's vertex selection as a flag inside the custom vertex data and changes it
 * through lists, picks, regions, segments and key steps. A change first makes sure the selected
 * count is known, then writes flags and count in step, and ends in one selectionChanged() call
 * that marks the geometry modified and drops the cached selection box. The current vertex is the
 * anchor from which ranges grow and shrink. Bounding box, selection box and picking bounds are
 * computed on demand and cached, each behind its own lock.
 */
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/VertexKind.h"
#include "Veltrano3/shell/ActionSlotRunner.h"

#include <QDebug>
#include <QMatrix4x4>
#include <QMutexLocker>
#include <QPointF>
#include <QReadLocker>
#include <QStringList>
#include <QWriteLocker>

#include <cfloat>
#include <cmath>
#include <set>

namespace {

// The flag lives in z and is written as 1.0 or 0.0; the threshold halfway between them makes the
// test independent of exact float equality.
bool isSelectedFlag(const QVector4D& custom)
{
    return custom.z() > 0.5f;
}

// The vertex kind is stored in y. Values below 2 mark vertices that are not drawn as lines, which
// the region, toggle, invert and select-all operations pass over.
bool isLineVertex(const QVector4D& custom)
{
    return custom.y() >= 2.0f;
}

// Kinds 2 to 4 contribute points to the picking blocks; other kinds leave the block's box as it
// is.
bool isMeasuredKind(int kind)
{
    return kind >= 2 && kind <= 4;
}

// Grows one box point by point through three states: Empty until the first point, then Bounded,
// and Unbounded for good once a coordinate is not finite.
struct BoxBuilder
{
    // The zero corners are placeholders and mean nothing while the state is Empty.
    CPickingBounds::Box box {{0, 0, 0}, {0, 0, 0}, CPickingBounds::Empty, -1, 0, 0};

    void add(const QVector3D& point)
    {
        // Unbounded is final: a later finite point must not turn the box back into a bounded one
        // that leaves out the bad vertex.
        if (box.state == CPickingBounds::Unbounded)
            return;
        // NaN fails every ordering comparison, so minimum and maximum would depend on the order of
        // the points. Such a box gives up its limits instead.
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z())) {
            box.state = CPickingBounds::Unbounded;
            return;
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (box.state == CPickingBounds::Empty) {
                box.minimum[axis] = point[axis];
                box.maximum[axis] = point[axis];
            } else {
                box.minimum[axis] = qMin(box.minimum[axis], point[axis]);
                box.maximum[axis] = qMax(box.maximum[axis], point[axis]);
            }
        }
        // Set only after all three axes are done. Set inside the loop, a first point (5, 6, 7)
        // would store x = 5 but then merge y and z with the placeholder zeros, giving a minimum of
        // (5, 0, 0).
        box.state = CPickingBounds::Bounded;
    }
};

} // namespace

CExtendedComponentSceneNode::CExtendedComponentSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
{
}

CExtendedComponentSceneNode::~CExtendedComponentSceneNode() = default;

// The base class drops the geometry first, then the state derived from it follows. The count
// becomes a known 0, not an unknown one, so no recount is needed.
void CExtendedComponentSceneNode::clearGeometry()
{
    CGraphicComponentSceneNode::clearGeometry();
    m_selectedCount = 0;
    m_currentVertex = NoVertex;
    // The new generation makes pickingBounds() rebuild even if the next geometry happens to have
    // exactly the same array sizes.
    ++m_geometryGeneration;
    QWriteLocker locker(&m_selectionLock);
    m_selectionBounds = CBox3D();
    m_selectionBoundsValid = false;
}

// Returns the box of the line vertices and the child nodes, with this node's model matrix applied.
// On an exception it reports and returns a default-constructed box, so callers get no exception
// from here.
CBox3D CExtendedComponentSceneNode::boundingBox()
{
    try {
        // A write lock from the start, because a cache miss stores the result under the same lock.
        // It stays held while the children compute their boxes.
        QWriteLocker locker(&boundingBoxLock());
        if (isBoundingBoxCached())
            return cachedBoundingBox();
        const QVector<QVector3D>& positions = vertices();
        const QVector<QVector4D>& customs = customVertices();
        // The two arrays can differ in length; only vertices that have both a position and custom
        // data count.
        const int count = qMin(positions.size(), customs.size());
        CBox3D box;
        for (int i = 0; i < count; ++i) {
            if (isLineVertex(customs.at(i)))
                box.unite(positions.at(i));
        }
        // The children's boxes join before the transform below, so they are taken as given in this
        // node's coordinates and move along with its own vertices.
        for (CVectorEditorSceneNode* child : childSceneNodes())
            box.unite(child->boundingBox());
        box.transform(modelMatrix());
        storeBoundingBox(box);
        return box;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("CExtendedComponentSceneNode::boundingBox()"));
        return CBox3D();
    }
}

// Writes the arrays, the segments and the selection as debug lines. The work runs as a lambda
// inside reported(), which gets the method name for its report.
void CExtendedComponentSceneNode::showGeometryInfo()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CExtendedComponentSceneNode::showGeometryInfo()"), [this] {
        const QString rule = QStringLiteral("-------------------------");
        debugLine(rule);
        debugLine(QStringLiteral("%1:").arg(objectName()));
        debugLine(rule);
        debugLine(QStringLiteral("geometryType: %1 = %2").arg(int(geometryType())).arg(geometryTypeName()));
        debugVector(QStringLiteral("%1 vertices:"), vertices());
        debugVector(QStringLiteral("%1 colors:"), colors());
        debugVector(QStringLiteral("%1 texture coordinates:"), textureCoordinates());
        debugVector(QStringLiteral("%1 custom vertices:"), customVertices());
        debugVector(QStringLiteral("%1 indices:"), indices());
        const QVector<CSegmentData>& list = segments();
        debugLine(QStringLiteral("%1 segments:").arg(list.size()));
        for (int i = 0; i < list.size(); ++i)
            debugLine(QStringLiteral("  Segment %1:  start = %2,  count = %3")
                          .arg(i)
                          .arg(list[i].start())
                          .arg(list[i].count()));
        showSelectedIndices();
        debugLine(QString());
    });
}

// Prints nothing when nothing is selected, so the first and last index below are real vertices and
// not NoVertex.
void CExtendedComponentSceneNode::showSelectedIndices()
{
    const QList<uint> selected = selectedVertexIndices();
    if (selected.isEmpty())
        return;
    debugLine(QStringLiteral("%1 selected indices:").arg(selected.size()));
    QStringList numbers;
    numbers.reserve(selected.size());
    for (uint index : selected)
        numbers.append(QString::number(index));
    debugLine(QStringLiteral("(%1)").arg(numbers.join(QStringLiteral(", "))));
    debugLine(QStringLiteral("Index of first selected vertex is %1.").arg(firstSelectedVertexIndex()));
    debugLine(QStringLiteral("Index of last  selected vertex is %1.").arg(lastSelectedVertexIndex()));
}

// ---------------------------------------------------------------------------
// Counting and listing

unsigned CExtendedComponentSceneNode::selectedVertexCount()
{
    // A negative count means unknown. The methods that change flags call this first, since adding
    // 1 to an unknown count would leave a wrong number that looks valid.
    if (m_selectedCount < 0) {
        const QVector<QVector4D>& customs = customVertices();
        const int count = qMin(vertices().size(), customs.size());
        qint32 selected = 0;
        for (int i = 0; i < count; ++i) {
            if (isSelectedFlag(customs.at(i)))
                ++selected;
        }
        m_selectedCount = selected;
    }
    return unsigned(m_selectedCount);
}

// Scans the flags from the front, so the result is in ascending order and free of duplicates
// whatever order the vertices were selected in.
QList<uint> CExtendedComponentSceneNode::selectedVertexIndices() const
{
    QList<uint> result;
    const QVector<QVector4D>& customs = customVertices();
    for (int i = 0; i < customs.size(); ++i) {
        if (isSelectedFlag(customs.at(i)))
            result.append(uint(i));
    }
    return result;
}

// The same ascending scan as selectedVertexIndices(), for callers that need a standard vector.
std::vector<unsigned int> CExtendedComponentSceneNode::selectedVertexIndexVector() const
{
    std::vector<unsigned int> result;
    const QVector<QVector4D>& customs = customVertices();
    for (int i = 0; i < customs.size(); ++i) {
        if (isSelectedFlag(customs.at(i)))
            result.push_back(unsigned(i));
    }
    return result;
}

// Stops at the lowest flagged vertex and gives NoVertex when there is none, which callers must
// test before calculating with the result.
unsigned CExtendedComponentSceneNode::firstSelectedVertexIndex() const
{
    const QVector<QVector4D>& customs = customVertices();
    for (int i = 0; i < customs.size(); ++i) {
        if (isSelectedFlag(customs.at(i)))
            return unsigned(i);
    }
    return NoVertex;
}

// Scans from the back, so the highest flagged vertex ends the search early.
unsigned CExtendedComponentSceneNode::lastSelectedVertexIndex() const
{
    const QVector<QVector4D>& customs = customVertices();
    for (int i = customs.size() - 1; i >= 0; --i) {
        if (isSelectedFlag(customs.at(i)))
            return unsigned(i);
    }
    return NoVertex;
}

// ---------------------------------------------------------------------------
// Segments

unsigned CExtendedComponentSceneNode::vertexAtIndexPosition(uint position) const
{
    const QVector<uint>& list = indexList();
    return position < uint(list.size()) ? list.at(int(position)) : NoVertex;
}

// A segment stores positions in the index list, not vertex numbers, so its start is looked up
// there. An invalid segment or a start outside the list gives NoVertex.
unsigned CExtendedComponentSceneNode::segmentFirstVertex(int segment) const
{
    if (!isValidSegment(segment))
        return NoVertex;
    const uint first = segments().at(segment).start();
    if (first == RestartIndex || first >= uint(indexCount()))
        return NoVertex;
    return vertexAtIndexPosition(first);
}

unsigned CExtendedComponentSceneNode::segmentLastVertex(int segment) const
{
    if (!isValidSegment(segment))
        return NoVertex;
    const CSegmentData& data = segments().at(segment);
    // An empty segment must be refused here: start + 0 - 1 would name the index before it, which
    // belongs to something else.
    if (data.start() == RestartIndex || data.start() >= uint(indexCount()) || data.count() == 0)
        return NoVertex;
    // With start 10 and count 4 the last position is 13. If the segment claims more indices than
    // the list holds, the lookup gives NoVertex.
    return vertexAtIndexPosition(data.start() + data.count() - 1);
}

// Compares the vertex with the first and last vertex of each segment instead of searching its
// indices. This relies on a segment's vertices being numbered consecutively in ascending order.
// The first match wins, and -1 means no segment.
int CExtendedComponentSceneNode::segmentOfVertex(unsigned vertex) const
{
    if (vertex == NoVertex)
        return -1;
    for (int s = 0; s < segmentCount(); ++s) {
        // A segment that starts outside the index list has no first or last vertex to compare
        // with.
        if (segments().at(s).start() >= uint(indexCount()))
            continue;
        if (segmentFirstVertex(s) <= vertex && vertex <= segmentLastVertex(s))
            return s;
    }
    return -1;
}

// Finds the one segment that holds both vertices, in either order. Vertices of two different
// segments give -1, even if the segments are neighbours.
int CExtendedComponentSceneNode::segmentOfVertexPair(unsigned a, unsigned b) const
{
    if (a == NoVertex || b == NoVertex)
        return -1;
    for (int s = 0; s < segmentCount(); ++s) {
        if (segments().at(s).start() >= uint(indexCount()))
            continue;
        const unsigned first = segmentFirstVertex(s);
        const unsigned last = segmentLastVertex(s);
        if (first <= a && a <= last && first <= b && b <= last)
            return s;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Single vertices and lists

bool CExtendedComponentSceneNode::setSelected(QVector4D* data, unsigned vertex)
{
    if (isSelectedFlag(data[vertex]))
        return false;
    data[vertex].setZ(1.0f);
    ++m_selectedCount;
    // The first vertex selected without an anchor becomes the anchor; later ones leave it where it
    // is.
    if (m_currentVertex == NoVertex)
        m_currentVertex = vertex;
    return true;
}

// Counterpart of setSelected() with the same preconditions. Removing the anchor vertex leaves the
// selection without an anchor until another vertex is selected.
bool CExtendedComponentSceneNode::setDeselected(QVector4D* data, unsigned vertex)
{
    if (!isSelectedFlag(data[vertex]))
        return false;
    data[vertex].setZ(0.0f);
    --m_selectedCount;
    if (m_currentVertex == vertex)
        m_currentVertex = NoVertex;
    return true;
}

// Called once per operation after the flags are written, and only if one really changed. The lock
// covers just the validity flag, which selectionBounds() reads under the same lock.
void CExtendedComponentSceneNode::selectionChanged()
{
    setGeometryModified();
    QWriteLocker locker(&m_selectionLock);
    m_selectionBoundsValid = false;
}

bool CExtendedComponentSceneNode::selectVertex(unsigned vertex)
{
    return selectVertices({vertex});
}

bool CExtendedComponentSceneNode::deselectVertex(unsigned vertex)
{
    return deselectVertices({vertex});
}

// Selects the listed vertices in addition to the present selection. Numbers beyond the custom
// vertices are ignored, and the result tells whether a flag changed.
bool CExtendedComponentSceneNode::selectVertices(const QList<uint>& list)
{
    const unsigned count = unsigned(customVertexCount());
    // Called for its side effect: it recounts if the count is unknown, so that setSelected() can
    // add to it.
    selectedVertexCount();
    bool changed = false;
    for (uint vertex : list) {
        if (vertex < count)
            changed |= setSelected(writableCustomVertices().data(), vertex);
    }
    if (changed)
        selectionChanged();
    return changed;
}

bool CExtendedComponentSceneNode::deselectVertices(const QList<uint>& list)
{
    const unsigned count = unsigned(customVertexCount());
    selectedVertexCount();
    bool changed = false;
    for (uint vertex : list) {
        if (vertex < count)
            changed |= setDeselected(writableCustomVertices().data(), vertex);
    }
    if (changed)
        selectionChanged();
    return changed;
}

// Flips each listed line vertex on its own. A vertex listed twice is flipped twice and ends as it
// was, though the call still reports a change.
bool CExtendedComponentSceneNode::toggleVertices(const QList<uint>& list)
{
    const unsigned count = unsigned(customVertexCount());
    selectedVertexCount();
    bool changed = false;
    for (uint vertex : list) {
        if (vertex >= count)
            continue;
        QVector4D* data = writableCustomVertices().data();
        if (!isLineVertex(data[vertex]))
            continue;
        if (isSelectedFlag(data[vertex]))
            changed |= setDeselected(data, vertex);
        else
            changed |= setSelected(data, vertex);
    }
    if (changed)
        selectionChanged();
    return changed;
}

// ---------------------------------------------------------------------------
// Whole geometry

bool CExtendedComponentSceneNode::selectAllVertices()
{
    const int count = customVertexCount();
    if (count == 0)
        return false;
    selectedVertexCount();
    QVector4D* data = writableCustomVertices().data();
    bool changed = false;
    // The count follows the flags written: hidden vertices stay unselected
    // and are not counted.
    for (int i = 0; i < count; ++i) {
        if (isLineVertex(data[i]) && !isSelectedFlag(data[i])) {
            data[i].setZ(1.0f);
            ++m_selectedCount;
            changed = true;
        }
    }
    // The anchor moves to vertex 0 even if no flag changed, so a following range extension starts
    // from the beginning of the geometry.
    m_currentVertex = 0;
    if (changed)
        selectionChanged();
    return changed;
}

// Clears the flags of the line vertices and forgets the anchor, also when nothing was selected.
// The next selected vertex then becomes the new anchor.
bool CExtendedComponentSceneNode::deselectAllVertices()
{
    const int count = customVertexCount();
    selectedVertexCount();
    QVector4D* data = count > 0 ? writableCustomVertices().data() : nullptr;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (isLineVertex(data[i]) && isSelectedFlag(data[i])) {
            data[i].setZ(0.0f);
            --m_selectedCount;
            changed = true;
        }
    }
    m_currentVertex = NoVertex;
    if (changed)
        selectionChanged();
    return changed;
}

// Flips the line vertices in ascending order, and the anchor follows through the two helpers. With
// line vertices 0 to 3 and only 1 selected as the anchor, 0 is added, 1 is removed and clears the
// anchor, and 2 becomes the new one; the count ends at 3.
bool CExtendedComponentSceneNode::invertVertexSelection()
{
    const int count = customVertexCount();
    if (count == 0)
        return false;
    selectedVertexCount();
    QVector4D* data = writableCustomVertices().data();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (!isLineVertex(data[i]))
            continue;
        if (isSelectedFlag(data[i]))
            setDeselected(data, unsigned(i));
        else
            setSelected(data, unsigned(i));
        changed = true;
    }
    if (changed)
        selectionChanged();
    return changed;
}

// ---------------------------------------------------------------------------
// Picks

bool CExtendedComponentSceneNode::selectPickedVertices(QList<uint> picked)
{
    if (picked.isEmpty())
        return false;
    const uint vertex = picked.first();
    const int count = customVertexCount();
    if (vertex >= uint(count))
        return false;
    selectedVertexCount();
    QVector4D* data = writableCustomVertices().data();
    // Picking a vertex of the selection keeps the selection.
    if (isSelectedFlag(data[vertex]))
        return false;
    m_currentVertex = NoVertex;
    for (int i = 0; i < count; ++i) {
        // The picked vertex is left out here and set after the loop, so flag and count change
        // exactly once for it.
        if (uint(i) != vertex && isLineVertex(data[i]) && isSelectedFlag(data[i])) {
            data[i].setZ(0.0f);
            --m_selectedCount;
        }
    }
    data[vertex].setZ(1.0f);
    ++m_selectedCount;
    m_currentVertex = vertex;
    selectionChanged();
    return true;
}

// Makes the selection the range from the anchor to the pick, replacing an earlier range on either
// side. With anchor 5 and range 5 to 8, a pick of 3 leaves 3 to 5 selected.
bool CExtendedComponentSceneNode::extendVertexSelection(QList<uint> picked)
{
    if (picked.isEmpty())
        return false;
    // Without a selection there is nothing to extend, so this acts as a plain pick and sets the
    // anchor.
    if (selectedVertexCount() == 0)
        return selectPickedVertices(picked);
    if (m_currentVertex == NoVertex)
        return false;
    uint target = picked.first();
    // Of two neighbouring picks (both ends of a hit segment), the one farther
    // from the anchor.
    if (picked.size() == 2 && picked.at(1) == picked.at(0) + 1 && m_currentVertex < picked.at(0))
        target = picked.at(1);
    // Only a lone anchor picked again is a no-op. With more vertices selected, picking the anchor
    // must still go on, to shrink the range to the anchor.
    if (m_selectedCount == 1 && picked.size() == 1 && target == m_currentVertex)
        return false;

    const uint current = m_currentVertex;
    const int count = customVertexCount();
    QVector4D* data = writableCustomVertices().data();
    bool changed = false;
    for (int index = 0; index < count; ++index) {
        const uint i = uint(index);
        // The anchor keeps its flag: it lies in neither half of the range test below and would
        // otherwise be deselected.
        if (i == current || !isLineVertex(data[i]))
            continue;
        // One of the halves applies, depending on the side of the target. If target and anchor are
        // equal, both are empty and the other line vertices are deselected.
        const bool inRange = (current < i && i <= target) || (target <= i && i < current);
        if (inRange && !isSelectedFlag(data[i])) {
            data[i].setZ(1.0f);
            ++m_selectedCount;
            changed = true;
        } else if (!inRange && isSelectedFlag(data[i])) {
            data[i].setZ(0.0f);
            --m_selectedCount;
            changed = true;
        }
    }
    if (changed)
        selectionChanged();
    return changed;
}

// Cycles through vertices that lie on top of each other. With picks 4, 9, 12 and 9 selected, the
// next call selects 12, and the one after it wraps to 4. Selected vertices outside the picks are
// not touched.
bool CExtendedComponentSceneNode::selectNextAtSamePos(QList<uint> picked)
{
    if (picked.isEmpty() || customVertexCount() == 0)
        return false;
    const QVector<QVector4D>& customs = customVertices();
    std::set<uint> selected;
    // Only the selection state within the picks decides the case; a set keeps a vertex picked
    // twice from counting as two.
    for (uint vertex : qAsConst(picked)) {
        if (vertex < uint(customs.size()) && isSelectedFlag(customs.at(int(vertex))))
            selected.insert(vertex);
    }
    if (selected.size() == 1) {
        const uint vertex = *selected.begin();
        deselectVertex(vertex);
        int next = picked.indexOf(vertex) + 1;
        if (next >= picked.size())
            next = 0;
        selectVertex(picked.at(next));
    } else if (selected.empty()) {
        selectVertex(picked.first());
    } else {
        // Several selected candidates give no clear place to continue from, so the cycle restarts
        // at the first pick.
        for (uint vertex : qAsConst(picked))
            deselectVertex(vertex);
        selectVertex(picked.first());
    }
    return true;
}

// ---------------------------------------------------------------------------
// Regions

template <typename Inside>
bool CExtendedComponentSceneNode::changeInRegion(RegionOperation operation, const Inside& inside)
{
    const QVector<QVector3D>& positions = vertices();
    const int count = qMin(positions.size(), customVertexCount());
    if (count == 0)
        return false;
    selectedVertexCount();
    const QMatrix4x4 world = worldModelMatrix();
    // Checked once before the loop, which saves a matrix multiplication per vertex for nodes that
    // are not moved.
    const bool identity = world.isIdentity();
    QVector4D* data = writableCustomVertices().data();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (!isLineVertex(data[i]))
            continue;
        const bool in = inside(identity ? positions.at(i) : world.map(positions.at(i)));
        const bool selected = isSelectedFlag(data[i]);
        switch (operation) {
        // Select replaces the selection: line vertices outside the region lose their flag, which
        // Extend leaves alone.
        case RegionOperation::Select:
            if (in && !selected)
                changed |= setSelected(data, unsigned(i));
            else if (!in && selected)
                changed |= setDeselected(data, unsigned(i));
            break;
        case RegionOperation::Extend:
            if (in && !selected)
                changed |= setSelected(data, unsigned(i));
            break;
        case RegionOperation::Deselect:
            if (in && selected)
                changed |= setDeselected(data, unsigned(i));
            break;
        case RegionOperation::Toggle:
            if (in)
                changed |= selected ? setDeselected(data, unsigned(i)) : setSelected(data, unsigned(i));
            break;
        }
    }
    if (changed)
        selectionChanged();
    return changed;
}

namespace {

// The 2D view's rectangle takes the vertices in and below the plane z = 0.
struct InRect
{
    const QRectF& rect;
    bool operator()(const QVector3D& point) const
    {
        return point.z() <= FLT_EPSILON && rect.contains(QPointF(double(point.x()), double(point.y())));
    }
};

// Also only a reference to the caller's frustum. The point arrives in world coordinates, so the
// frustum must be given in them too.
struct InFrustum
{
    const CFrustum& frustum;
    bool operator()(const QVector3D& point) const { return frustum.containsPoint(point); }
};

} // namespace

// Replaces the selection by what lies in the frustum; an empty region therefore deselects the line
// vertices.
bool CExtendedComponentSceneNode::selectVerticesInFrustum(const CFrustum& frustum)
{
    return changeInRegion(RegionOperation::Select, InFrustum {frustum});
}

bool CExtendedComponentSceneNode::selectVerticesInRect(const QRectF& rect)
{
    return changeInRegion(RegionOperation::Select, InRect {rect});
}

// Only adds, so vertices selected earlier outside the frustum stay selected.
bool CExtendedComponentSceneNode::extendVerticesInFrustum(const CFrustum& frustum)
{
    return changeInRegion(RegionOperation::Extend, InFrustum {frustum});
}

bool CExtendedComponentSceneNode::extendVerticesInRect(const QRectF& rect)
{
    return changeInRegion(RegionOperation::Extend, InRect {rect});
}

// Only removes. If the anchor is among the removed vertices, range extension does nothing until a
// new anchor is set.
bool CExtendedComponentSceneNode::deselectVerticesInFrustum(const CFrustum& frustum)
{
    return changeInRegion(RegionOperation::Deselect, InFrustum {frustum});
}

bool CExtendedComponentSceneNode::deselectVerticesInRect(const QRectF& rect)
{
    return changeInRegion(RegionOperation::Deselect, InRect {rect});
}

// Flips the line vertices inside and leaves those outside as they are; repeating the same call
// restores the flags, though not necessarily the anchor.
bool CExtendedComponentSceneNode::toggleVerticesInFrustum(const CFrustum& frustum)
{
    return changeInRegion(RegionOperation::Toggle, InFrustum {frustum});
}

bool CExtendedComponentSceneNode::toggleVerticesInRect(const QRectF& rect)
{
    return changeInRegion(RegionOperation::Toggle, InRect {rect});
}

// ---------------------------------------------------------------------------
// Paths and stepping

bool CExtendedComponentSceneNode::selectSegment(int segment)
{
    if (!isValidSegment(segment) || segments().at(segment).count() == 0)
        return false;
    selectedVertexCount();
    const CSegmentData data = segments().at(segment);
    const uint count = uint(customVertexCount());
    bool changed = false;
    for (uint position = data.start(); position < data.start() + data.count(); ++position) {
        const uint vertex = vertexAtIndexPosition(position);
        // Skips index values that name no custom vertex, which would otherwise write outside the
        // array.
        if (vertex < count)
            changed |= setSelected(writableCustomVertices().data(), vertex);
    }
    if (changed)
        selectionChanged();
    return changed;
}

bool CExtendedComponentSceneNode::deselectSegment(int segment)
{
    if (!isValidSegment(segment) || segments().at(segment).count() == 0)
        return false;
    selectedVertexCount();
    const CSegmentData data = segments().at(segment);
    const uint count = uint(customVertexCount());
    bool changed = false;
    for (uint position = data.start(); position < data.start() + data.count(); ++position) {
        const uint vertex = vertexAtIndexPosition(position);
        if (vertex < count)
            changed |= setDeselected(writableCustomVertices().data(), vertex);
    }
    if (changed)
        selectionChanged();
    return changed;
}

// Moves on from the segment of the highest selected vertex. With 5 segments, 2 leads to 3, and 4
// gives 5, which wraps to 0. A vertex in no segment gives -1 + 1 = 0, so the walk starts at the
// first.
bool CExtendedComponentSceneNode::selectNextSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return false;
    const unsigned highest = lastSelectedVertexIndex();
    int next = highest == NoVertex ? 0 : segmentOfVertex(highest) + 1;
    if (next >= count)
        next = 0;
    return selectOnlySegment(next);
}

// Mirror of selectNextSegment(), from the lowest selected vertex. With 5 segments, 0 gives -1 and
// wraps to 4; a vertex in no segment gives -2 and also ends at 4.
bool CExtendedComponentSceneNode::selectPreviousSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return false;
    const unsigned lowest = firstSelectedVertexIndex();
    int previous = lowest == NoVertex ? count - 1 : segmentOfVertex(lowest) - 1;
    if (previous < 0)
        previous = count - 1;
    return selectOnlySegment(previous);
}

bool CExtendedComponentSceneNode::selectOnlySegment(int chosen)
{
    // The others go first, so that the current vertex ends inside the chosen
    // segment and the arrow keys continue from there.
    bool changed = false;
    for (int s = 0; s < segmentCount(); ++s) {
        if (s != chosen)
            changed |= deselectSegment(s);
    }
    // Selecting last also restores a vertex that the chosen segment shares with one just
    // deselected.
    changed |= selectSegment(chosen);
    return changed;
}

// Moves start in the given direction, wrapping at the ends, until it stands on a line vertex. It
// accepts a start outside the array: forward goes to 0, backward to the last vertex.
void CExtendedComponentSceneNode::stepToLineVertex(unsigned& start, bool forward) const
{
    const QVector<QVector4D>& customs = customVertices();
    const unsigned count = unsigned(customs.size());
    // At most one round, so geometry without line vertices ends the loop. The start may then rest
    // on a hidden vertex, which is why callers test it again.
    for (unsigned step = 0; step < count; ++step) {
        if (start < count && isLineVertex(customs.at(int(start))))
            return;
        if (forward)
            start = (start >= count - 1) ? 0 : start + 1;
        else
            start = (start == 0 || start >= count) ? count - 1 : start - 1;
    }
}

// Moves the selection to the line vertex after the highest selected one. With 6 line vertices, 2
// to 4 selected gives 5; 5 selected gives 6, which wraps to 0. Without a selection it begins at 0.
bool CExtendedComponentSceneNode::selectNextVertex()
{
    const unsigned count = unsigned(customVertexCount());
    if (count == 0)
        return false;
    bool changed = false;
    unsigned start = 0;
    const unsigned selected = selectedVertexCount();
    if (selected == 1) {
        const unsigned vertex = firstSelectedVertexIndex();
        if (vertex != NoVertex)
            changed |= deselectVertex(vertex);
        start = vertex + 1;
    } else if (selected > 1) {
        // Must be read before the flags are cleared, as the start could not be found afterwards.
        const unsigned highest = lastSelectedVertexIndex();
        changed |= deselectAllVertices();
        start = highest == NoVertex ? NoVertex : highest + 1;
    }
    stepToLineVertex(start, true);
    // Without any line vertex nothing is selected: a hidden vertex never is.
    if (start < count && isLineVertex(customVertices().at(int(start))))
        changed |= selectVertex(start);
    return changed;
}

// Mirror of selectNextVertex(), starting before the lowest selected vertex, or at the end without
// a selection.
bool CExtendedComponentSceneNode::selectPreviousVertex()
{
    const unsigned count = unsigned(customVertexCount());
    if (count == 0)
        return false;
    bool changed = false;
    unsigned start = count - 1;
    const unsigned selected = selectedVertexCount();
    if (selected == 1) {
        const unsigned vertex = firstSelectedVertexIndex();
        if (vertex != NoVertex)
            changed |= deselectVertex(vertex);
        // From vertex 0 the unsigned subtraction wraps to the largest value; stepToLineVertex()
        // takes this as out of range and continues at the last vertex.
        start = vertex - 1;
    } else if (selected > 1) {
        const unsigned lowest = firstSelectedVertexIndex();
        changed |= deselectAllVertices();
        start = lowest - 1;
    }
    stepToLineVertex(start, false);
    if (start < count && isLineVertex(customVertices().at(int(start))))
        changed |= selectVertex(start);
    return changed;
}

// Moves the free end of the range one vertex down; the anchor stays. With anchor 5, a range 3 to 5
// grows to 2 to 5, and a range 5 to 8 shrinks to 5 to 7.
bool CExtendedComponentSceneNode::processKeyUp()
{
    if (selectedVertexCount() == 0 || m_currentVertex == NoVertex)
        return false;
    const unsigned first = firstSelectedVertexIndex();
    const unsigned last = lastSelectedVertexIndex();
    if (first == NoVertex || last == NoVertex)
        return false;
    // A selected vertex below the anchor means that the free end is the lower one. At vertex 0 it
    // stops rather than wrapping.
    if (first < m_currentVertex)
        return first == 0 ? false : extendVertexSelection({first - 1});
    // With vertex 0 the only selected vertex there is nothing below to grow to.
    if (last < m_currentVertex || last == 0)
        return false;
    return extendVertexSelection({last - 1});
}

// Moves the free end one vertex up. With anchor 5, a range 5 to 8 grows to 5 to 9, and a range 3
// to 5 shrinks to 4 to 5.
bool CExtendedComponentSceneNode::processKeyDown()
{
    if (selectedVertexCount() == 0 || m_currentVertex == NoVertex)
        return false;
    const unsigned first = firstSelectedVertexIndex();
    const unsigned last = lastSelectedVertexIndex();
    if (first == NoVertex || last == NoVertex)
        return false;
    if (first < m_currentVertex)
        return extendVertexSelection({first + 1});
    // The range stops at the last vertex here, unlike selectNextVertex(), which wraps around.
    if (last < m_currentVertex || last >= unsigned(customVertexCount()) - 1)
        return false;
    return extendVertexSelection({last + 1});
}

// ---------------------------------------------------------------------------
// Selection bounds

CBox3D CExtendedComponentSceneNode::selectionBounds()
{
    try {
        QWriteLocker locker(&m_selectionLock);
        if (!m_selectionBoundsValid) {
            const QVector<QVector3D>& positions = vertices();
            const QVector<QVector4D>& customs = customVertices();
            const int count = qMin(positions.size(), customs.size());
            CBox3D box;
            for (int i = 0; i < count; ++i) {
                if (isSelectedFlag(customs.at(i)))
                    box.unite(positions.at(i));
            }
            // The world matrix becomes part of the cached box, so a move of the node or a parent
            // requires invalidateSelectionBounds() before the next call.
            box.transform(worldModelMatrix());
            m_selectionBounds = box;
            m_selectionBoundsValid = true;
        }
        return m_selectionBounds;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("CExtendedComponentSceneNode::selectionBounds()"));
        return CBox3D();
    }
}

// For changes that leave the flags alone but move the result, such as a new transform. The box
// itself is kept and only recomputed when next asked for.
void CExtendedComponentSceneNode::invalidateSelectionBounds()
{
    try {
        QWriteLocker locker(&m_selectionLock);
        m_selectionBoundsValid = false;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("CExtendedComponentSceneNode::invalidateSelectionBounds()"));
    }
}

// ---------------------------------------------------------------------------
// Picking bounds

std::shared_ptr<const CPickingBounds> CExtendedComponentSceneNode::pickingBounds() const
{
    const QVector<QVector3D>& positions = vertices();
    const QVector<QVector4D>& customs = customVertices();
    const QVector<uint>& list = indexList();
    const QVector<CSegmentData>& strips = segments();
    const quint64 generation = m_geometryGeneration.load();

    // Held through the whole build, so callers arriving at the same time wait and share one result
    // instead of each building their own.
    QMutexLocker locker(&m_pickingBoundsMutex);
    // The cache holds only if the generation and all four array sizes still match.
    if (m_pickingBounds && m_pickingBounds->generation == generation
        && m_pickingBounds->vertexCount == positions.size() && m_pickingBounds->customVertexCount == customs.size()
        && m_pickingBounds->indexCount == list.size() && m_pickingBounds->segmentCount == strips.size())
        return m_pickingBounds;

    auto bounds = std::make_shared<CPickingBounds>();
    bounds->generation = generation;
    bounds->vertexCount = positions.size();
    bounds->customVertexCount = customs.size();
    bounds->indexCount = list.size();
    bounds->segmentCount = strips.size();

    const uint vertexCount = uint(positions.size());
    const uint indexTotal = uint(list.size());
    bounds->strips.reserve(strips.size());
    for (const CSegmentData& strip : strips) {
        BoxBuilder builder;
        // Summed in 64 bits because a 32-bit sum could wrap: start 4294967290 plus count 10 would
        // become 4. Here the end is cut to the index total and the loop does not run.
        const quint64 end = qMin(quint64(strip.start()) + strip.count(), quint64(indexTotal));
        for (quint64 position = strip.start(); position < end; ++position) {
            const uint vertex = list.at(int(position));
            // An index that names no vertex, such as a restart marker, adds nothing to the box.
            if (vertex < vertexCount)
                builder.add(positions.at(int(vertex)));
        }
        bounds->strips.append(builder.box);
    }

    const int count = qMin(positions.size(), customs.size());
    // Carried from block to block, because a line end at the start of a block belongs to a line
    // that began in an earlier one.
    int previousLineVertex = -1;
    for (int first = 0; first < count;) {
        // The block ends before the next move or dot, or at the size limit.
        int end = first + 1;
        while (end < count && end - first < CPickingBounds::BlockSize) {
            const int kind = kindOf(customs.at(end));
            if (kind == 2 || kind == 4)
                break;
            ++end;
        }
        BoxBuilder builder;
        int lastLineVertex = -1;
        for (int i = first; i < end; ++i) {
            const int kind = kindOf(customs.at(i));
            if (!isMeasuredKind(kind))
                continue;
            // Needed where the size limit splits a long line: without the earlier vertex, the box
            // would miss the piece that joins the two blocks.
            if (lastLineVertex < 0 && kind == 3) {
                // A line end measures from the previous line vertex; the
                // first one of the geometry from the walk's start point,
                // which lies outside every box.
                if (previousLineVertex >= 0)
                    builder.add(positions.at(previousLineVertex));
                else
                    builder.box.state = CPickingBounds::Unbounded;
            }
            builder.add(positions.at(i));
            lastLineVertex = i;
        }
        // Stays -1 for a block without measured vertices.
        builder.box.lastLineVertex = lastLineVertex;
        builder.box.first = first;
        // One past the block's last vertex, so first and end form a half-open range and the next
        // block begins at end.
        builder.box.end = end;
        // A block without measured vertices keeps the older value, so the next line end still
        // connects to the right vertex.
        if (lastLineVertex >= 0)
            previousLineVertex = lastLineVertex;
        bounds->blocks.append(builder.box);
        first = end;
    }

    // Stored only when complete; if the build throws, the earlier cached bounds remain in place.
    m_pickingBounds = bounds;
    return m_pickingBounds;
}
