#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssCombinationData.h"

namespace TLV_CAL {

class CTssCartesianSampleData;

// What both combination channels "first.axis@base" share: the names taken
// from the channel name, the cartesian base and the second source, requests
// and aborts passed to both, and one reset per pair of source resets. A
// combination never opens a data connection of its own.
class TLV_CAL_EXPORT CTssAbstractCombinationData : public CTssAbstractData, public ITssCombinationData
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::ITssCombinationData)

public:
    // Disconnects both sources and forgets them.
    ~CTssAbstractCombinationData() override;

    QString firstChannelName() const { return m_firstChannelName; }
    QString axisName() const { return m_axisName; }
    QString baseChannelName() const { return m_baseChannelName; }

    QStringList requiredChannelNames() override;
    // The first cartesian object becomes the base, the first object of the
    // second source's class the second source; others are ignored.
    void addRequiredChannel(CTssAbstractData* data) override;
    // Both sources, base first; nothing until both are there.
    void requestData() override;
    void abortData() override;

public slots:
    void process_dataHasBeenReset();
    void process_cartesianSampleDataHasChanged();

protected:
    CTssAbstractCombinationData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                const QString& channelName, unsigned int channelId);

    virtual bool acceptsSecondSource(CTssAbstractData* data) const = 0;
    // Connects the second source's dataHasChanged to the subclass's slot.
    virtual void connectSecondSource(CTssAbstractData* data) = 0;
    virtual void baseSourceChanged() = 0;
    // Once per pair of source resets, at the start of their streams.
    virtual void sourcesReset() = 0;

    CTssCartesianSampleData* baseSource() const;
    CTssAbstractData* secondSource() const { return m_second; }
    bool hasBothSources() const { return m_base && m_second; }

private:
    QString m_firstChannelName;
    QString m_axisName;
    QString m_baseChannelName;
    QPointer<CTssCartesianSampleData> m_base;
    QPointer<CTssAbstractData> m_second;
    int m_resetToggle = 0;
};

} // namespace TLV_CAL
