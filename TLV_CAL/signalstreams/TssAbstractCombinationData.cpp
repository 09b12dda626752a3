/*
 * Joins a cartesian base stream and a second source into one combined channel that receives no
 * packets itself. The data manager hands in the sources through addRequiredChannel, which wires
 * their signals to the slots here; requests and aborts then pass to both. Changes of the base and
 * paired resets end in the pure virtual hooks, where a subclass computes its result.
 */
#include "TLV_CAL/signalstreams/TssAbstractCombinationData.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"

namespace TLV_CAL {

CTssAbstractCombinationData::CTssAbstractCombinationData(Qt3DCore::QNode* parent,
                                                         CAbstractSystemController* controller,
                                                         const QString& channelName, unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName.trimmed(), channelId)
{
    // The split trims the name itself. If the name does not have the expected form, all three
    // parts stay empty.
    splitCombinationChannelName(channelName, &m_firstChannelName, &m_axisName, &m_baseChannelName);
}

CTssAbstractCombinationData::~CTssAbstractCombinationData()
{
    if (m_base)
        disconnect(m_base, nullptr, this, nullptr);
    if (m_second)
        disconnect(m_second, nullptr, this, nullptr);
    m_base = nullptr;
    m_second = nullptr;
}

CTssCartesianSampleData* CTssAbstractCombinationData::baseSource() const
{
    return m_base.data();
}

QStringList CTssAbstractCombinationData::requiredChannelNames()
{
    return {m_baseChannelName, m_firstChannelName};
}

void CTssAbstractCombinationData::addRequiredChannel(CTssAbstractData* data)
{
    if (!m_base) {
        if (auto* base = qobject_cast<CTssCartesianSampleData*>(data)) {
            m_base = base;
            connect(base, &CTssAbstractData::dataHasBeenReset, this,
                    &CTssAbstractCombinationData::process_dataHasBeenReset);
            connect(base, &CTssAbstractData::dataHasChanged, this,
                    &CTssAbstractCombinationData::process_cartesianSampleDataHasChanged);
            return;
        }
    }
    // A second cartesian object gets here too once the base is set, so the subclass decides
    // whether to take it.
    if (!m_second && data && acceptsSecondSource(data)) {
        m_second = data;
        connect(data, &CTssAbstractData::dataHasBeenReset, this,
                &CTssAbstractCombinationData::process_dataHasBeenReset);
        connectSecondSource(data);
    }
}

void CTssAbstractCombinationData::requestData()
{
    if (!hasBothSources())
        return;
    m_base->requestData();
    m_second->requestData();
}

void CTssAbstractCombinationData::abortData()
{
    if (!hasBothSources())
        return;
    m_base->abortData();
    m_second->abortData();
}

void CTssAbstractCombinationData::process_dataHasBeenReset()
{
    // The two sources reset in pairs at the start of their streams.
    if (++m_resetToggle != 1) {
        // With two resets the counter goes 1, then 2: the first is passed on, the second only sets
        // it back to 0.
        m_resetToggle = 0;
        return;
    }
    sourcesReset();
}

void CTssAbstractCombinationData::process_cartesianSampleDataHasChanged()
{
    if (m_base && sender() == m_base)
        baseSourceChanged();
}

} // namespace TLV_CAL
