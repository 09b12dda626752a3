#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssTemperatureData.h"

#include <QVector4D>

namespace TLV_CAL {

CTssTemperatureOverCartesianSampleData::CTssTemperatureOverCartesianSampleData(
    Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
    unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName.trimmed(), channelId)
{
    splitCombinationChannelName(channelName, &m_firstChannelName, &m_axisName, &m_baseChannelName);
    setUpRing(CustomVertex, MaxSamples);
}

CTssTemperatureOverCartesianSampleData::~CTssTemperatureOverCartesianSampleData()
{
    if (m_base)
        disconnect(m_base, nullptr, this, nullptr);
    if (m_temperature)
        disconnect(m_temperature, nullptr, this, nullptr);
    m_base = nullptr;
    m_temperature = nullptr;
}

QStringList CTssTemperatureOverCartesianSampleData::requiredChannelNames()
{
    return {m_baseChannelName, m_firstChannelName};
}

void CTssTemperatureOverCartesianSampleData::addRequiredChannel(CTssAbstractData* data)
{
    if (!m_base) {
        if (auto* base = qobject_cast<CTssCartesianSampleData*>(data)) {
            m_base = base;
            connect(base, &CTssAbstractData::dataHasBeenReset, this,
                    &CTssTemperatureOverCartesianSampleData::process_dataHasBeenReset);
            connect(base, &CTssAbstractData::dataHasChanged, this,
                    &CTssTemperatureOverCartesianSampleData::process_cartesianSampleDataHasChanged);
            return;
        }
    }
    if (!m_temperature) {
        if (auto* temperature = qobject_cast<CTssTemperatureData*>(data)) {
            m_temperature = temperature;
            connect(temperature, &CTssAbstractData::dataHasBeenReset, this,
                    &CTssTemperatureOverCartesianSampleData::process_dataHasBeenReset);
            connect(temperature, &CTssAbstractData::dataHasChanged, this,
                    &CTssTemperatureOverCartesianSampleData::process_temperatureDataHasChanged);
        }
    }
}

void CTssTemperatureOverCartesianSampleData::requestData()
{
    if (!m_base || !m_temperature)
        return;
    m_base->requestData();
    m_temperature->requestData();
}

void CTssTemperatureOverCartesianSampleData::abortData()
{
    if (!m_base || !m_temperature)
        return;
    m_base->abortData();
    m_temperature->abortData();
}

void CTssTemperatureOverCartesianSampleData::resetGeometry()
{
    CTssAbstractData::resetGeometry();
    if (m_base && m_temperature) {
        m_base->resetGeometry();
        m_temperature->resetGeometry();
    }
    m_processedIndex = 0;
}

void CTssTemperatureOverCartesianSampleData::process_dataHasBeenReset()
{
    if (++m_resetToggle != 1) {
        m_resetToggle = 0;
        return;
    }
    resetGeometry();
}

void CTssTemperatureOverCartesianSampleData::process_cartesianSampleDataHasChanged()
{
    if (m_base && sender() == m_base)
        processNewData();
}

void CTssTemperatureOverCartesianSampleData::process_temperatureDataHasChanged()
{
    if (m_temperature && sender() == m_temperature)
        processNewData();
}

void CTssTemperatureOverCartesianSampleData::processNewData()
{
    if (!m_base || !m_temperature || !m_base->hasIntTimeStamp() || !m_temperature->hasIntTimeStamp())
        return;
    const CTssCartesianSampleData& base = *m_base;
    const CTssTemperatureData& temperature = *m_temperature;
    while (m_processedIndex < temperature.customDoubleValueCount() && m_processedIndex < base.vertexCount()) {
        const QVector3D position = base.vertexAt(m_processedIndex);
        const float value = float(temperature.customDoubleValueAt(m_processedIndex));
        appendCustomVertex(QVector4D(position, value));
        ++m_processedIndex;
    }
    applyGeometry();
}

} // namespace TLV_CAL
