#pragma once

#include "TLV_CAL/signalstreams/TssAbstractCombinationData.h"

namespace TLV_CAL {

// "first.axis@base": each sample of a 16-bit digital channel placed at the
// position the cartesian base channel had at that sample's time, found by
// index arithmetic from the time stamps and interpolated between two base
// samples, so that digital states can be drawn along the scanner path.
class TLV_CAL_EXPORT CTssDigitalAxisOverCartesianSampleData : public CTssAbstractCombinationData
{
    Q_OBJECT

public:
    static constexpr unsigned int MaxSamples = 7200000;

    CTssDigitalAxisOverCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                           const QString& channelName, unsigned int channelId);

    void resetGeometry() override;

public slots:
    void process_digital16bitDataHasChanged();

protected:
    bool acceptsSecondSource(CTssAbstractData* data) const override;
    void connectSecondSource(CTssAbstractData* data) override;
    void baseSourceChanged() override;
    void sourcesReset() override;

private:
    void processData();

    quint32 m_processedPosition = 0;
    quint32 m_availablePosition = 0;
    bool m_firstLap = true;
    bool m_baseResetPending = false;
    bool m_digitalResetPending = false;
};

} // namespace TLV_CAL
