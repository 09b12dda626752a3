#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssCombinationData.h"

namespace TLV_CAL {

class CTssCartesianSampleData;
class CTssTemperatureData;

// "first.axis@base": each temperature sample paired with the base sample of
// the same index, (x, y, z, temperature), so that the scanner path can be
// coloured by temperature.
class TLV_CAL_EXPORT CTssTemperatureOverCartesianSampleData : public CTssAbstractData, public ITssCombinationData
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::ITssCombinationData)

public:
    static constexpr unsigned int MaxSamples = 24000000;

    Q_INVOKABLE CTssTemperatureOverCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                                       const QString& channelName, unsigned int channelId);
    ~CTssTemperatureOverCartesianSampleData() override;

    QString firstChannelName() const { return m_firstChannelName; }
    QString axisName() const { return m_axisName; }
    QString baseChannelName() const { return m_baseChannelName; }

    QStringList requiredChannelNames() override;
    void addRequiredChannel(CTssAbstractData* data) override;
    void requestData() override;
    void abortData() override;
    // Also resets both sources.
    void resetGeometry() override;

public slots:
    void process_dataHasBeenReset();
    void process_cartesianSampleDataHasChanged();
    void process_temperatureDataHasChanged();

private:
    void processNewData();

    QString m_firstChannelName;
    QString m_axisName;
    QString m_baseChannelName;
    QPointer<CTssCartesianSampleData> m_base;
    QPointer<CTssTemperatureData> m_temperature;
    quint32 m_processedIndex = 0;
    int m_resetToggle = 0;
};

} // namespace TLV_CAL
