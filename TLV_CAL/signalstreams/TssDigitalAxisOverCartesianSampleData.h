#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssCombinationData.h"

namespace TLV_CAL {

class CTssCartesianSampleData;
class CTssDigitial16bitData;

// "first.axis@base": each sample of a 16-bit digital channel placed at the
// position the cartesian base channel had at that sample's time, found by
// index arithmetic from the time stamps and interpolated between two base
// samples, so that digital states can be drawn along the scanner path.
class TLV_CAL_EXPORT CTssDigitalAxisOverCartesianSampleData : public CTssAbstractData, public ITssCombinationData
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::ITssCombinationData)

public:
    static constexpr unsigned int MaxSamples = 7200000;

    CTssDigitalAxisOverCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                           const QString& channelName, unsigned int channelId);
    ~CTssDigitalAxisOverCartesianSampleData() override;

    QString firstChannelName() const { return m_firstChannelName; }
    QString axisName() const { return m_axisName; }
    QString baseChannelName() const { return m_baseChannelName; }

    QStringList requiredChannelNames() override;
    void addRequiredChannel(CTssAbstractData* data) override;
    // Both sources, base first; nothing until both are there.
    void requestData() override;
    void abortData() override;
    void resetGeometry() override;

public slots:
    void process_dataHasBeenReset();
    void process_cartesianSampleDataHasChanged();
    void process_digital16bitDataHasChanged();

private:
    void processData();

    QString m_firstChannelName;
    QString m_axisName;
    QString m_baseChannelName;
    QPointer<CTssCartesianSampleData> m_base;
    QPointer<CTssDigitial16bitData> m_digital;
    quint32 m_processedPosition = 0;
    quint32 m_availablePosition = 0;
    bool m_firstLap = true;
    int m_resetToggle = 0;
    bool m_baseResetPending = false;
    bool m_digitalResetPending = false;
};

} // namespace TLV_CAL
