#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QPoint>
#include <QVector3D>
#include <QVector>

// What the correction viewer keeps of a fetched correction grid: counts,
// nominal ranges, the samples of every plane in percent of full scale and the
// selected sample (x column, y row, z plane; -1 for none) with its wrap rules.
// The 3D window owns one and forwards to it; it reacts to the signals, which
// arrive in the order of the rules (selection, then column, row or plane,
// then selectedIndexChanged). GUI thread only.
class CScanfieldCorrectionGridState : public QObject
{
    Q_OBJECT

public:
    // load() results besides 0; any other non-zero value of GetCorrectionGrid
    // passes through the window unchanged.
    static constexpr int NotEnoughMemory = -6;
    static constexpr int MalformedGrid = -1;

    // One raw value to percent: the signed 32-bit range maps to -100 ... 100.
    static float toPercent(qint32 value);

    explicit CScanfieldCorrectionGridState(QObject* parent = nullptr);

    // No grid: counts 0, ranges 0 ... 1, selection (-1, -1, -1), no planes.
    // Emits nothing.
    void reset();

    // 0 when the record holds a usable grid, NotEnoughMemory when its block is
    // missing although it has a size (the library could not allocate it),
    // MalformedGrid for counts below 1, fewer than three values per sample or
    // a block shorter than the counts require.
    static int check(const TLV_CORRECTIONGRID& grid);

    // Resets, then keeps counts, ranges and the decoded samples of a record
    // that passes check(); otherwise stays empty. Returns check()'s answer.
    // The selection stays (-1, -1, -1): the window selects plane 0 once its
    // planes exist.
    int load(const TLV_CORRECTIONGRID& grid);

    int xCount() const { return m_xCount; }
    int yCount() const { return m_yCount; }
    int zCount() const { return m_zCount; }
    float xMin() const { return m_xMin; }
    float xMax() const { return m_xMax; }
    float yMin() const { return m_yMin; }
    float yMax() const { return m_yMax; }
    float zMin() const { return m_zMin; }
    float zMax() const { return m_zMax; }

    int selectedX() const { return m_x; }
    int selectedY() const { return m_y; }
    int selectedZ() const { return m_z; }

    // The decoded planes: plane z holds its samples in vertex order, vertex
    // y * xCount + x for the sample at column x, row y.
    int horizontalPlaneCount() const { return m_planes.size(); }
    const QVector<QVector3D>& horizontalPlane(int z) const { return m_planes.at(z); }
    QVector3D sampleAt(int x, int y, int z) const { return m_planes.at(z).at(y * m_xCount + x); }

    // Triangle strips over a horizontal plane, one per pair of neighbouring
    // rows j, j + 1, listing for every column the vertex of row j + 1, then
    // that of row j.
    QVector<QVector<uint>> horizontalPlaneStrips() const;
    // One polyline per plane z through the samples of column x (rows
    // ascending), or of row y (columns ascending).
    QVector<QVector<QVector3D>> columnPolylines(int x) const;
    QVector<QVector<QVector3D>> rowPolylines(int y) const;

    // Nominal position of the selection in mm.
    float selectedPositionX() const;
    float selectedPositionY() const;
    float selectedPositionZ() const;
    // The selected sample in percent; 0 while z names no loaded plane.
    float selectedSampleX() const;
    float selectedSampleY() const;
    float selectedSampleZ() const;

    // Column and row of vertex number 'vertex' of a horizontal plane.
    QPoint indexOfVertex(int vertex) const;

public slots:
    void setSelectedIndexX(int value);
    void setSelectedIndexY(int value);
    void setSelectedIndexZ(int value);
    void clearSelection();
    // A picked vertex of a horizontal plane selects its column and row.
    void selectVertex(int vertex);

signals:
    // The column and row that the point materials highlight.
    void selectionSet(int x, int y);
    // After setSelectedIndexX: the X plane to enable.
    void columnSelected(int x);
    // After setSelectedIndexY: the Y plane to enable.
    void rowSelected(int y);
    // After setSelectedIndexZ: the horizontal plane to enable.
    void planeSelected(int z);
    void selectedIndexChanged();

private:
    float selectedSample(int component) const;

    int m_xCount = 0;
    int m_yCount = 0;
    int m_zCount = 0;
    float m_xMin = 0.0f;
    float m_xMax = 1.0f;
    float m_yMin = 0.0f;
    float m_yMax = 1.0f;
    float m_zMin = 0.0f;
    float m_zMax = 1.0f;
    int m_x = -1;
    int m_y = -1;
    int m_z = -1;
    QVector<QVector<QVector3D>> m_planes;
};
