#pragma once

#include "TLV_CAL/signalstreams/TssAbstractCombinationData.h"

namespace TLV_CAL {

// "first.axis@base": each temperature sample paired with the base sample of
// the same index, (x, y, z, temperature), so that the scanner path can be
// coloured by temperature.
class TLV_CAL_EXPORT CTssTemperatureOverCartesianSampleData : public CTssAbstractCombinationData
{
    Q_OBJECT

public:
    static constexpr unsigned int MaxSamples = 24000000;

    Q_INVOKABLE CTssTemperatureOverCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                                       const QString& channelName, unsigned int channelId);

    // Also resets both sources.
    void resetGeometry() override;

public slots:
    void process_temperatureDataHasChanged();

protected:
    bool acceptsSecondSource(CTssAbstractData* data) const override;
    void connectSecondSource(CTssAbstractData* data) override;
    void baseSourceChanged() override;
    void sourcesReset() override;

private:
    void processNewData();

    quint32 m_processedIndex = 0;
};

} // namespace TLV_CAL
