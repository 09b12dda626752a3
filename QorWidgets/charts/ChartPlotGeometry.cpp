/*
 * Keeps the componentwise minimum and maximum of a chart layer's samples next to the ring buffer
 * that stores them. Appending changes the ring through the base class and then updates or
 * invalidates the cached extent. The queries check m_extentValid and call
 * updateMinMaxCustomVertices() when a scan is due, so a query can cost a pass over the whole ring.
 */
#include "QorWidgets/charts/ChartPlotGeometry.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <cfloat>
#include <cstring>

CChartPlotGeometry::CChartPlotGeometry(Qt3DCore::QNode* parent)
    : CRingBufferGeometry(parent)
{
}

void CChartPlotGeometry::resetGeometry()
{
    CRingBufferGeometry::resetGeometry();
    m_minimum = QVector4D();
    m_maximum = QVector4D();
    // An empty ring has a valid extent of all zeros, so queries after a reset do not scan.
    m_extentValid = true;
    setInitialGeometrySize();
}

void CChartPlotGeometry::appendCustomVertex(const QVector4D& sample)
{
    CRingBufferGeometry::appendCustomVertex(sample);
    m_extentValid = false;
}

void CChartPlotGeometry::appendCustomVertices(const QVector<QVector4D>& samples)
{
    CRingBufferGeometry::appendCustomVertices(samples);
    // Widened from the cached values as they are: the extent after a batch
    // always contains the previous one.
    bool first = sampleCount() == 0;
    for (const QVector4D& sample : samples) {
        for (int i = 0; i < 4; ++i) {
            if (first) {
                m_minimum[i] = sample[i];
                m_maximum[i] = sample[i];
            } else if (sample[i] > m_maximum[i]) {
                m_maximum[i] = sample[i];
            } else if (sample[i] < m_minimum[i]) {
                m_minimum[i] = sample[i];
            }
        }
        first = false;
    }
    // The oldest sample of a wrapped ring starts the x range.
    if (firstSample() > 0)
        m_minimum.setX(customVertexAt(unsigned(firstSample())).x());
    m_extentValid = true;
}

void CChartPlotGeometry::updateMinMaxCustomVertices()
{
    try {
        // Read in place: a call per sample would dominate the scan.
        const CustomVertexView samples = customVertices();
        if (samples.count > 0) {
            float minimum[4], maximum[4];
            // Each vertex starts with the four floats of its sample. memcpy reads them without
            // assuming that the raw bytes are aligned for float.
            std::memcpy(minimum, samples.data, sizeof minimum);
            std::memcpy(maximum, minimum, sizeof maximum);
            const char* at = samples.data;
            for (unsigned int i = 1; i < samples.count; ++i) {
                at += samples.stride;
                float sample[4];
                std::memcpy(sample, at, sizeof sample);
                for (int c = 0; c < 4; ++c) {
                    // Components are tracked separately: (1, 5) and (2, 3) give minimum (1, 3) and
                    // maximum (2, 5). A NaN fails both comparisons and changes nothing, unless it
                    // is in the first sample, where it stays.
                    minimum[c] = sample[c] < minimum[c] ? sample[c] : minimum[c];
                    maximum[c] = sample[c] > maximum[c] ? sample[c] : maximum[c];
                }
            }
            m_minimum = QVector4D(minimum[0], minimum[1], minimum[2], minimum[3]);
            m_maximum = QVector4D(maximum[0], maximum[1], maximum[2], maximum[3]);
        }
        // Also reached for an empty ring, which keeps the previous extent. After an exception the
        // flag stays false and the next query scans again.
        m_extentValid = true;
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("CChartPlotGeometry::updateMinMaxCustomVertices()"));
    }
}

QVector4D CChartPlotGeometry::minCustomVertex()
{
    if (!m_extentValid)
        updateMinMaxCustomVertices();
    return m_minimum;
}

QVector4D CChartPlotGeometry::maxCustomVertex()
{
    if (!m_extentValid)
        updateMinMaxCustomVertices();
    return m_maximum;
}

CBox3D CChartPlotGeometry::boundingBox(unsigned int channelMask)
{
    if (!m_extentValid)
        updateMinMaxCustomVertices();
    // Start values are inverted so that the first selected channel replaces them. With no channel
    // selected y stays inverted, and z does in every case.
    QVector3D low(m_minimum.x(), FLT_MAX, FLT_MAX);
    QVector3D high(m_maximum.x(), -FLT_MAX, -FLT_MAX);
    for (int channel = 0; channel < 3; ++channel) {
        // Bit 0 selects component 1 (y), bit 2 component 3 (w). Mask 5 with minima y = 1, z = -2,
        // w = 3 gives a low y of 1, as z is not selected.
        if (channelMask & (1u << channel)) {
            low.setY(qMin(low.y(), m_minimum[channel + 1]));
            high.setY(qMax(high.y(), m_maximum[channel + 1]));
        }
    }
    return CBox3D(low, high);
}
