#pragma once

#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/PickingBounds.h"

#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QRectF>

#include <atomic>
#include <memory>
#include <vector>

class CFrustum;

// The geometry of the job lines of one job node, with the vertex selection
// that vertex editing works on. The selection lives in the vertices' custom
// vertices (x pen, y kind, z selected 1.0 or 0.0, w 0.0), so that the
// job-line shader draws it without further bookkeeping. A vertex of kind 2
// (move), 3 (line end) or 4 (dot) is a line vertex; lower kinds are hidden.
// Selection operations run on the GUI thread.
class CExtendedComponentSceneNode : public CGraphicComponentSceneNode, public ISelectionBoundsrect
{
    Q_OBJECT
    Q_INTERFACES(ISelectionBoundsrect)

public:
    static constexpr uint NoVertex = 0xFFFFFFFFu;

    CExtendedComponentSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CExtendedComponentSceneNode() override;

    CBox3D boundingBox() override;
    void showGeometryInfo() override;

    unsigned vertexCount() const { return unsigned(vertices().size()); }
    const QVector<CSegmentData>& segmentList() const { return segments(); }

    // Counting and listing.
    unsigned selectedVertexCount();
    QList<uint> selectedVertexIndices() const;
    std::vector<unsigned int> selectedVertexIndexVector() const;
    unsigned firstSelectedVertexIndex() const;
    unsigned lastSelectedVertexIndex() const;
    uint currentVertex() const { return m_currentVertex; }

    // Segments, by position in the segment list.
    unsigned segmentFirstVertex(int segment) const;
    unsigned segmentLastVertex(int segment) const;
    int segmentOfVertex(unsigned vertex) const;
    int segmentOfVertexPair(unsigned a, unsigned b) const;

    // Single vertices and lists; these do not test the kind, except toggling.
    bool selectVertex(unsigned vertex);
    bool deselectVertex(unsigned vertex);
    bool selectVertices(const QList<uint>& vertices);
    bool deselectVertices(const QList<uint>& vertices);
    bool toggleVertices(const QList<uint>& vertices);

    // Whole geometry.
    bool selectAllVertices();
    bool deselectAllVertices();
    bool invertVertexSelection();

    // Picks: the vertex indices a pick found, nearest first.
    bool selectPickedVertices(QList<uint> picked);
    bool extendVertexSelection(QList<uint> picked);
    bool selectNextAtSamePos(QList<uint> picked);

    // Regions: a frustum in 3D views, a rectangle in world x/y in the 2D view.
    bool selectVerticesInFrustum(const CFrustum& frustum);
    bool selectVerticesInRect(const QRectF& rect);
    bool extendVerticesInFrustum(const CFrustum& frustum);
    bool extendVerticesInRect(const QRectF& rect);
    bool deselectVerticesInFrustum(const CFrustum& frustum);
    bool deselectVerticesInRect(const QRectF& rect);
    bool toggleVerticesInFrustum(const CFrustum& frustum);
    bool toggleVerticesInRect(const QRectF& rect);

    // Paths and stepping.
    bool selectSegment(int segment);
    bool deselectSegment(int segment);
    bool selectNextSegment();
    bool selectPreviousSegment();
    bool selectNextVertex();
    bool selectPreviousVertex();
    bool processKeyUp();
    bool processKeyDown();

    CBox3D selectionBounds() override;
    void invalidateSelectionBounds() override;

    void showSelectedIndices();

    // The boxes with which picking skips far parts; the caller holds the
    // geometry lock for reading. Rebuilt when the geometry changed.
    std::shared_ptr<const CPickingBounds> pickingBounds() const;

public slots:
    void clearGeometry() override;

private:
    enum class RegionOperation
    {
        Select,
        Extend,
        Deselect,
        Toggle
    };

    template <typename Inside>
    bool changeInRegion(RegionOperation operation, const Inside& inside);

    // Flag changes that keep the count and the current vertex; no end step.
    bool setSelected(QVector4D* data, unsigned vertex);
    bool setDeselected(QVector4D* data, unsigned vertex);
    // After a change: modified geometry and stale selection bounds.
    void selectionChanged();
    int segmentCount() const { return segments().size(); }
    bool isValidSegment(int segment) const { return segment >= 0 && segment < segmentCount(); }
    unsigned vertexAtIndexPosition(uint position) const;
    void stepToLineVertex(unsigned& start, bool forward) const;
    bool selectOnlySegment(int chosen);

    qint32 m_selectedCount = -1;
    uint m_currentVertex = NoVertex;
    CBox3D m_selectionBounds;
    bool m_selectionBoundsValid = false;
    QReadWriteLock m_selectionLock {QReadWriteLock::Recursive};

    // Bumped by every clear: positions change only through a clear and
    // appends, and appends change the counts.
    std::atomic<quint64> m_geometryGeneration {0};
    mutable QMutex m_pickingBoundsMutex;
    mutable std::shared_ptr<const CPickingBounds> m_pickingBounds;
};
