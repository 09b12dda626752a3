#include "TLV_CAL/controllers/PLCState.h"

#include <QCoreApplication>
#include <QStringList>

namespace TLV_CAL {

namespace {

const char* const g_BitNames[] = {
    "DEVICES_AWAKE", "DEVICES_FAILURE", "DEVICES_READY", "DEVICES_SETUP", "JOB_READY", "JOB_ACTIVE",
    "JOB_COMPLETED", "JOB_FAILED", "SYS_SAFE", "JOB_PAUSED", "JOB_PILOTED", "JOB_PRELOADED", "JOB_STOPPING",
    "READY_FOR_POWER_OFF", "SYSTEM_READY", "ATTENTION", "SYS_SAFE_REQUEST", "JOB_PRELOAD"};

struct StateWord
{
    unsigned int mask;
    struct
    {
        const char* source;
        const char* disambiguation;
    } word;
};

const StateWord g_DeviceWords[] = {
    {0x1, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "awake", "Identifies a device state.")},
    {0x2, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "failure", "Identifies a device state.")},
    {0x4, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "ready", "Identifies a device state.")},
    {0x8, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "setup", "Identifies a device state.")}};

const StateWord g_JobWords[] = {
    {0x20, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "active", "Identifies a job execution state.")},
    {0x40, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "completed", "Identifies a job execution state.")},
    {0x80, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "failed", "Identifies a job execution state.")},
    {0x200, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "paused", "Identifies a job execution state.")},
    {0x400, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "piloted", "Identifies a job execution state.")},
    {0x800, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "preloaded", "Identifies a job execution state.")},
    {0x1000, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "stopping", "Identifies a job execution state.")},
    {0x20000, QT_TRANSLATE_NOOP3("TLV_CAL::CPLCState", "preload", "Identifies a job execution state.")}};

template <size_t N>
QString translatedWords(unsigned int state, const StateWord (&words)[N])
{
    QStringList result;
    for (const StateWord& entry : words) {
        if (state & entry.mask)
            result << QCoreApplication::translate("TLV_CAL::CPLCState", entry.word.source, entry.word.disambiguation);
    }
    return result.join(QStringLiteral("\r\n"));
}

} // namespace

CPLCState::CPLCState()
    : QObject(nullptr)
{
}

QString CPLCState::getStateAsString() const
{
    return intToHexString(m_state);
}

QString CPLCState::toString() const
{
    QStringList names;
    for (unsigned int bit = 0; bit < sizeof(g_BitNames) / sizeof(g_BitNames[0]); ++bit) {
        if (m_state & (1u << bit))
            names << QString::fromLatin1(g_BitNames[bit]);
    }
    return names.join(QStringLiteral("\r\n"));
}

QString CPLCState::devStateToString() const
{
    return translatedWords(m_state, g_DeviceWords);
}

QString CPLCState::jobStateToString() const
{
    return translatedWords(m_state, g_JobWords);
}

void CPLCState::setState(unsigned int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(this);
}

QString CPLCState::intToHexString(unsigned int value)
{
    return QStringLiteral("$%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace TLV_CAL
