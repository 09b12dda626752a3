/*
 * Decodes a correction grid into one list of percent vectors per z plane and keeps the selected x,
 * y and z index. load clears the old state, validates the record with check and fills the planes;
 * the strip, polyline and sample functions then read them. Within a plane, vertex number y *
 * columns + x is the common key of all these functions. The selection setters move the index and
 * report it by signals, and -1 stands for no selection.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"

#include <cstring>

namespace {

// Exactly 100 / 2^31 in a 32-bit float.
constexpr float PercentPerUnit = 100.0f / 2147483648.0f;

// Nominal position of index i on an axis of 'count' samples from 'minimum' to
// 'maximum'; a single sample sits at the minimum.
float nominal(float minimum, float maximum, int count, int i)
{
    if (count < 2)
        return minimum;
    // With -50 to 50 and five samples the step is 25, so index 1 lies at -25.
    return minimum + (maximum - minimum) / float(count - 1) * float(i);
}

} // namespace

float CScanfieldCorrectionGridState::toPercent(qint32 value)
{
    // The full signed range maps to -100 ... 100: 2^30 gives 50 and -2^31 gives -100.
    return float(value) * PercentPerUnit;
}

CScanfieldCorrectionGridState::CScanfieldCorrectionGridState(QObject* parent)
    : QObject(parent)
{
}

void CScanfieldCorrectionGridState::reset()
{
    // No signal is sent here, so load changes the selection without telling listeners.
    m_xCount = 0;
    m_yCount = 0;
    m_zCount = 0;
    m_xMin = 0.0f;
    m_xMax = 1.0f;
    m_yMin = 0.0f;
    m_yMax = 1.0f;
    m_zMin = 0.0f;
    m_zMax = 1.0f;
    m_x = -1;
    m_y = -1;
    m_z = -1;
    m_planes.clear();
}

int CScanfieldCorrectionGridState::check(const TLV_CORRECTIONGRID& grid)
{
    // A missing block with a stated size is reported as a memory failure, one without a size as a
    // malformed grid.
    if (!grid.data)
        return grid.dataSize != 0 ? NotEnoughMemory : MalformedGrid;
    if (grid.samplesX < 1 || grid.samplesY < 1 || grid.samplesZ < 1 || grid.valuesPerSample < 3 || grid.dataSize < 0)
        return MalformedGrid;
    // In 64 bits, and a product that does not even fit there asks for more
    // than any block holds.
    quint64 needed = 4u;
    // Starts from 4 bytes per value: 65 x 65 x 1 samples with three values need 50700 bytes. The
    // factors were found positive above, so the conversion to unsigned keeps their value.
    for (const qint32 factor : {grid.samplesX, grid.samplesY, grid.samplesZ, grid.valuesPerSample}) {
        if (__builtin_mul_overflow(needed, quint64(factor), &needed))
            return MalformedGrid;
    }
    if (needed > quint64(grid.dataSize))
        return MalformedGrid;
    return 0;
}

int CScanfieldCorrectionGridState::load(const TLV_CORRECTIONGRID& grid)
{
    // Resetting before the check means that a rejected record leaves an empty grid, not the
    // previous one.
    reset();
    const int result = check(grid);
    if (result != 0)
        return result;

    m_xCount = grid.samplesX;
    m_yCount = grid.samplesY;
    m_zCount = grid.samplesZ;
    m_xMin = float(grid.minX);
    m_xMax = float(grid.maxX);
    m_yMin = float(grid.minY);
    m_yMax = float(grid.maxY);
    m_zMin = float(grid.minZ);
    m_zMax = float(grid.maxZ);

    // 16-bit words in host order, the high word of each value first.
    const auto* bytes = static_cast<const unsigned char*>(grid.data);
    const auto valueAt = [bytes](qint64 number) {
        quint16 words[2];
        std::memcpy(words, bytes + number * 4, sizeof words);
        return qint32((quint32(words[0]) << 16) | quint32(words[1]));
    };
    const qint64 perSample = grid.valuesPerSample;
    const int perPlane = m_xCount * m_yCount;
    m_planes.resize(m_zCount);
    qint64 sample = 0;
    for (int z = 0; z < m_zCount; ++z) {
        QVector<QVector3D>& plane = m_planes[z];
        plane.resize(perPlane);
        // The sample number runs on across planes, while vertex restarts at 0 in each. Values
        // beyond the third of a sample are skipped.
        for (int vertex = 0; vertex < perPlane; ++vertex, ++sample) {
            const qint64 first = sample * perSample;
            plane[vertex] = QVector3D(toPercent(valueAt(first)), toPercent(valueAt(first + 1)),
                                      toPercent(valueAt(first + 2)));
        }
    }
    return 0;
}

QVector<QVector<uint>> CScanfieldCorrectionGridState::horizontalPlaneStrips() const
{
    QVector<QVector<uint>> strips;
    if (m_yCount < 2)
        return strips;
    strips.reserve(m_yCount - 1);
    // Each strip joins row j with row j + 1, taking the upper index first. Three columns and two
    // rows give the single strip 3, 0, 4, 1, 5, 2. The indices are relative to a plane, so the
    // same strips fit every plane.
    for (int j = 0; j + 1 < m_yCount; ++j) {
        QVector<uint> strip;
        strip.reserve(2 * m_xCount);
        for (int i = 0; i < m_xCount; ++i) {
            strip.append(uint((j + 1) * m_xCount + i));
            strip.append(uint(j * m_xCount + i));
        }
        strips.append(strip);
    }
    return strips;
}

QVector<QVector<QVector3D>> CScanfieldCorrectionGridState::columnPolylines(int x) const
{
    QVector<QVector<QVector3D>> lines;
    if (x < 0 || x >= m_xCount)
        return lines;
    lines.reserve(m_planes.size());
    for (const QVector<QVector3D>& plane : m_planes) {
        QVector<QVector3D> line;
        line.reserve(m_yCount);
        // A column is spread over the plane at intervals of m_xCount, so its points are collected
        // singly; rowPolylines can copy a row in one piece.
        for (int y = 0; y < m_yCount; ++y)
            line.append(plane.at(y * m_xCount + x));
        lines.append(line);
    }
    return lines;
}

QVector<QVector<QVector3D>> CScanfieldCorrectionGridState::rowPolylines(int y) const
{
    QVector<QVector<QVector3D>> lines;
    if (y < 0 || y >= m_yCount)
        return lines;
    lines.reserve(m_planes.size());
    for (const QVector<QVector3D>& plane : m_planes)
        lines.append(plane.mid(y * m_xCount, m_xCount));
    return lines;
}

float CScanfieldCorrectionGridState::selectedPositionX() const
{
    return nominal(m_xMin, m_xMax, m_xCount, m_x);
}

float CScanfieldCorrectionGridState::selectedPositionY() const
{
    return nominal(m_yMin, m_yMax, m_yCount, m_y);
}

float CScanfieldCorrectionGridState::selectedPositionZ() const
{
    return nominal(m_zMin, m_zMax, m_zCount, m_z);
}

float CScanfieldCorrectionGridState::selectedSample(int component) const
{
    if (m_z < 0 || m_z >= m_planes.size())
        return 0.0f;
    // A plane exists only with columns and rows; (-1, -1) reads nothing.
    if (m_x < 0 || m_y < 0 || m_x >= m_xCount || m_y >= m_yCount)
        return 0.0f;
    return m_planes.at(m_z).at(m_y * m_xCount + m_x)[component];
}

float CScanfieldCorrectionGridState::selectedSampleX() const
{
    return selectedSample(0);
}

float CScanfieldCorrectionGridState::selectedSampleY() const
{
    return selectedSample(1);
}

float CScanfieldCorrectionGridState::selectedSampleZ() const
{
    return selectedSample(2);
}

// The inverse of y * columns + x: with five columns, vertex 13 is column 3, row 2. Without columns
// it returns (-1, -1), which also avoids dividing by zero.
QPoint CScanfieldCorrectionGridState::indexOfVertex(int vertex) const
{
    if (m_xCount < 1)
        return QPoint(-1, -1);
    return QPoint(vertex % m_xCount, vertex / m_xCount);
}

void CScanfieldCorrectionGridState::setSelectedIndexX(int value)
{
    if (value == m_x)
        return;
    m_x = value;
    // Stepping left past the first column continues at the end of the previous row: with five
    // columns, -1 in row 2 becomes column 4 in row 1. In the first row it stops at column 0.
    if (value < 0) {
        if (m_y < 1) {
            m_x = 0;
        } else {
            m_y -= 1;
            m_x = m_xCount - 1;
        }
    }
    // Stepping right past the last column goes to the start of the next row, and in the last row
    // it stays on the last column.
    if (m_x > m_xCount - 1) {
        if (m_y < m_yCount - 1) {
            m_x = 0;
            m_y += 1;
        } else {
            m_x = m_xCount - 1;
        }
    }
    // Choosing a column while no row is selected picks row 0, so that the pair names a sample.
    if (m_x >= 0 && m_y == -1)
        m_y = 0;
    emit selectionSet(m_x, m_y);
    emit columnSelected(m_x);
    emit selectedIndexChanged();
}

void CScanfieldCorrectionGridState::setSelectedIndexY(int value)
{
    if (value == m_y)
        return;
    m_y = value;
    // The same wrapping with the axes exchanged: past the last row it continues at row 0 of the
    // next column, and before row 0 at the last row of the previous column.
    if (value > m_yCount - 1) {
        if (m_x < m_xCount - 1) {
            m_x += 1;
            m_y = 0;
        } else {
            m_y = m_yCount - 1;
        }
    } else if (value < 0) {
        if (m_x > 0) {
            m_y = m_yCount - 1;
            m_x -= 1;
        } else {
            m_y = 0;
        }
    }
    if (m_y >= 0 && m_x == -1)
        m_x = 0;
    emit selectionSet(m_x, m_y);
    emit rowSelected(m_y);
    emit selectedIndexChanged();
}

void CScanfieldCorrectionGridState::setSelectedIndexZ(int value)
{
    if (value == m_z)
        return;
    m_z = value;
    emit planeSelected(m_z);
    emit selectedIndexChanged();
}

void CScanfieldCorrectionGridState::clearSelection()
{
    // The plane index is kept; only the position within the plane is dropped.
    m_x = -1;
    m_y = -1;
    emit selectionSet(m_x, m_y);
    emit selectedIndexChanged();
}

void CScanfieldCorrectionGridState::selectVertex(int vertex)
{
    const QPoint index = indexOfVertex(vertex);
    // An unchanged vertex sends no signals. A new one reports the pair through selectionSet,
    // without columnSelected or rowSelected.
    if (index.x() < 0 || (index.x() == m_x && index.y() == m_y))
        return;
    m_x = index.x();
    m_y = index.y();
    emit selectionSet(m_x, m_y);
    emit selectedIndexChanged();
}
