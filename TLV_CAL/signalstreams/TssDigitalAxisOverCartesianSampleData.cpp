/*
 * Turns digital samples into vertices on the path of the cartesian base channel, with the digital
 * values stored beside them in the same order. A change in either source leads to processData(),
 * which resumes at m_processedPosition, converts a sample's time to a fractional base index and
 * interpolates there. A sample whose base position has not arrived yet ends the run and is tried
 * again on the next change. After sourcesReset() nothing is processed until both sources have
 * reported a change.
 */
#include "TLV_CAL/signalstreams/TssDigitalAxisOverCartesianSampleData.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"

#include <cmath>

namespace TLV_CAL {

namespace {

constexpr double SinglePrecisionEpsilon = 1.1920928955078125e-07;

} // namespace

CTssDigitalAxisOverCartesianSampleData::CTssDigitalAxisOverCartesianSampleData(
    Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
    unsigned int channelId)
    : CTssAbstractCombinationData(parent, controller, channelName, channelId)
{
    setUpRing(Vertex | CustomUInt32Value, MaxSamples);
    resetGeometry();
}

bool CTssDigitalAxisOverCartesianSampleData::acceptsSecondSource(CTssAbstractData* data) const
{
    return qobject_cast<CTssDigitial16bitData*>(data) != nullptr;
}

void CTssDigitalAxisOverCartesianSampleData::connectSecondSource(CTssAbstractData* data)
{
    connect(data, &CTssAbstractData::dataHasChanged, this,
            &CTssDigitalAxisOverCartesianSampleData::process_digital16bitDataHasChanged);
}

void CTssDigitalAxisOverCartesianSampleData::resetGeometry()
{
    CTssAbstractData::resetGeometry();
    m_firstLap = true;
    m_processedPosition = 0;
    m_availablePosition = 0;
    setInitialGeometrySize();
}

void CTssDigitalAxisOverCartesianSampleData::sourcesReset()
{
    resetGeometry();
    applyGeometry();
    // processData() returns early while either flag is set, so no position is computed from one
    // refreshed and one stale source.
    m_baseResetPending = true;
    m_digitalResetPending = true;
}

void CTssDigitalAxisOverCartesianSampleData::baseSourceChanged()
{
    m_baseResetPending = false;
    processData();
}

void CTssDigitalAxisOverCartesianSampleData::process_digital16bitDataHasChanged()
{
    // sender() is null on a direct call and differs for a source that has been replaced; both
    // cases are ignored.
    if (!secondSource() || sender() != secondSource())
        return;
    m_digitalResetPending = false;
    processData();
}

void CTssDigitalAxisOverCartesianSampleData::processData()
{
    try {
        CTssCartesianSampleData* baseData = baseSource();
        // The unchecked cast relies on acceptsSecondSource() admitting nothing but this type.
        auto* digitalData = static_cast<CTssDigitial16bitData*>(secondSource());
        if (!baseData || !digitalData || !baseData->hasIntTimeStamp() || !digitalData->hasIntTimeStamp()
            || m_baseResetPending || m_digitalResetPending)
            return;
        const CTssCartesianSampleData& base = *baseData;
        const CTssDigitial16bitData& digital = *digitalData;

        const quint32 previous = m_availablePosition;
        if (!m_firstLap) {
            m_availablePosition = digital.customDoubleValueIndex();
            if (m_availablePosition < previous)
                m_availablePosition = digital.customDoubleValueCount();
        } else {
            m_availablePosition = digital.customDoubleValueCount();
        }
        if (m_processedPosition >= m_availablePosition)
            return;

        // Peer data must neither divide by zero nor loop without end.
        if (base.samplesPerSec() <= 0)
            return;
        // At 10000 samples per second and 32e9 ticks per second this is 3200000 ticks; a rate
        // above the tick rate truncates to 0 and is refused below.
        const quint64 ticksPerBaseSample = TicksPerSecond / quint64(base.samplesPerSec());
        const double baseLap = double(base.maxSampleCount()) - 1.0;
        if (ticksPerBaseSample == 0 || baseLap <= 0.0)
            return;
        const quint64 baseStart = base.startTimeStampInt();

        for (quint32 index = m_processedPosition; index < m_availablePosition; ++index) {
            const unsigned int value = digital.customUInt32ValueAt(index);
            const double seconds = digital.customDoubleValueAt(index);
            // Seconds go back to ticks of 1/32 ns; zero, negative and NaN times become tick 0.
            const double scaled = seconds * 32.0 * 1e9;
            const quint64 ticks = scaled > 0.0 ? quint64(scaled) : 0;
            // Samples older than the base recording have no position, so they are consumed without
            // a vertex.
            if (ticks < baseStart) {
                m_processedPosition = index + 1;
                continue;
            }
            // With 3200000 ticks per base sample, an offset of 8000000 gives 2.5, halfway between
            // vertices 2 and 3.
            double x = double(ticks - baseStart) / double(ticksPerBaseSample);
            // Folds later times into (0, baseLap]: for a ring of 10, baseLap is 9, so 20.5 becomes
            // 2.5 and 18 becomes 9, not 0.
            if (x > baseLap) {
                x = std::fmod(x, baseLap);
                if (x == 0.0)
                    x = baseLap;
            }
            double integral = 0.0;
            const double fraction = std::modf(x, &integral);
            QVector3D position;
            // A practically whole index needs one vertex only, so it does not wait for the
            // following one.
            if (fraction > SinglePrecisionEpsilon) {
                const unsigned int i0 = unsigned(std::floor(x));
                const unsigned int i1 = i0 + 1;
                if (i1 >= base.vertexCount())
                    return;
                const QVector3D v0 = base.vertexAt(i0);
                const QVector3D v1 = base.vertexAt(i1);
                position = v0 + float(fraction) * (v1 - v0);
            } else {
                const unsigned int i = unsigned(std::llround(integral));
                if (i >= base.vertexCount())
                    return;
                position = base.vertexAt(i);
            }
            appendVertex(position);
            m_processedPosition = index + 1;
            appendCustomUInt32Value(value);
        }
        const quint32 digitalLap = digital.maxSampleCount() > 0 ? digital.maxSampleCount() - 1 : 0;
        if (digitalLap > 0 && m_processedPosition > digitalLap) {
            m_processedPosition -= digitalLap;
            m_firstLap = false;
        }
        applyGeometry();
    } catch (...) {
        reportDecodingException(QStringLiteral("CTssDigitalAxisOverCartesianSampleData::processData()"));
    }
}

} // namespace TLV_CAL
