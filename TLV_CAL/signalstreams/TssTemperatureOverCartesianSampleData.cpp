/*
 * Joins a temperature channel to the cartesian path by sample index: temperature n belongs to base
 * vertex n, and no times are compared. A change in either source leads to processNewData(), which
 * continues at m_processedIndex as far as both sources reach.
 */
#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssTemperatureData.h"

#include <QVector4D>

namespace TLV_CAL {

CTssTemperatureOverCartesianSampleData::CTssTemperatureOverCartesianSampleData(
    Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
    unsigned int channelId)
    : CTssAbstractCombinationData(parent, controller, channelName, channelId)
{
    setUpRing(CustomVertex, MaxSamples);
}

bool CTssTemperatureOverCartesianSampleData::acceptsSecondSource(CTssAbstractData* data) const
{
    return qobject_cast<CTssTemperatureData*>(data) != nullptr;
}

void CTssTemperatureOverCartesianSampleData::connectSecondSource(CTssAbstractData* data)
{
    connect(data, &CTssAbstractData::dataHasChanged, this,
            &CTssTemperatureOverCartesianSampleData::process_temperatureDataHasChanged);
}

void CTssTemperatureOverCartesianSampleData::resetGeometry()
{
    CTssAbstractData::resetGeometry();
    // The sources are emptied too, because pairing by index holds only if all three start again
    // from 0.
    if (hasBothSources()) {
        baseSource()->resetGeometry();
        secondSource()->resetGeometry();
    }
    m_processedIndex = 0;
}

void CTssTemperatureOverCartesianSampleData::sourcesReset()
{
    resetGeometry();
}

void CTssTemperatureOverCartesianSampleData::baseSourceChanged()
{
    processNewData();
}

void CTssTemperatureOverCartesianSampleData::process_temperatureDataHasChanged()
{
    // Ignores direct calls and signals from a source that is no longer the current one.
    if (secondSource() && sender() == secondSource())
        processNewData();
}

void CTssTemperatureOverCartesianSampleData::processNewData()
{
    const CTssCartesianSampleData* base = baseSource();
    const CTssAbstractData* temperature = secondSource();
    if (!base || !temperature || !base->hasIntTimeStamp() || !temperature->hasIntTimeStamp())
        return;
    // The shorter source sets the limit: with 10 temperatures and 7 vertices, 7 points are
    // appended and the other 3 temperatures wait for the next change.
    while (m_processedIndex < temperature->customDoubleValueCount() && m_processedIndex < base->vertexCount()) {
        const QVector3D position = base->vertexAt(m_processedIndex);
        const float value = float(temperature->customDoubleValueAt(m_processedIndex));
        // The temperature travels in the w component, next to the position.
        appendCustomVertex(QVector4D(position, value));
        ++m_processedIndex;
    }
    applyGeometry();
}

} // namespace TLV_CAL
