/*
 * Follows the PLC state word of one controller and turns rising bits into job and device signals.
 * The word comes from a read when the connection changes or from
 * process_controllerPlcStateChanged; both feed m_plcState, whose PLCChanged signal leads to
 * process_internalPlcStateChanged. An unchanged word stops at m_plcState and emits nothing.
 */
#include "QorWidgets/consumers/PlcConsumerBase.h"

#include "QorWidgets/helpers/TimeStamp.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QDateTime>

#include <cstdarg>

using QorWidgets::runGuarded;

QorPlcConsumerBase::QorPlcConsumerBase(QWidget* parent)
    : QWidget(parent)
    , m_separator(93, QLatin1Char('-'))
    , m_proxyName(QStringLiteral("QorControllerProxy_1"))
{
    QorWidgets::registerHandleTypes();
    // Through the virtual slot, so that a subclass's override receives it.
    connect(&m_plcState, SIGNAL(PLCChanged()), this, SLOT(process_internalPlcStateChanged()));
}

QorPlcConsumerBase::~QorPlcConsumerBase()
{
    // m_plcState is a member and outlives this body, so it is cut off before the rest of the
    // object is torn down.
    disconnect(&m_plcState, nullptr, this, nullptr);
}

void QorPlcConsumerBase::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    setToolTip(tooltip);
}

void QorPlcConsumerBase::reset_qor_tooltip()
{
    set_qor_tooltip(QString());
}

void QorPlcConsumerBase::reset_proxy_name()
{
    m_proxyName = QStringLiteral("QorControllerProxy_1");
}

void QorPlcConsumerBase::reportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    emit report_error(this, text);
}

QString QorPlcConsumerBase::TimeStamp() const
{
    return QorWidgets::timeStampText(tr("%1/%2/%3  %4:%5:%6"), QDateTime::currentDateTime());
}

bool QorPlcConsumerBase::event(QEvent* event)
{
    return QWidget::event(event);
}

void QorPlcConsumerBase::process_internalPlcStateChanged()
{
    runGuarded(this, "QorPlcConsumerBase::process_internalPlcStateChanged()", [&]() {
        // Only bits that became set count; the first test that holds wins.
        const quint32 risen = quint32(m_plcState.state()) & m_plcState.changedBits();
        // From 0x10 to 0x30 only 0x20 has risen, so plc_job_active goes out. From 0 to 0x30 both
        // bits rise, but only plc_job_ready is emitted. A cleared bit emits nothing.
        if (risen & 0x10)
            emit plc_job_ready();
        else if (risen & 0x20)
            emit plc_job_active();
        else if (risen & 0x04)
            emit plc_devices_ready();
        else if (risen & 0x02)
            emit plc_devices_failure();
    });
}

void QorPlcConsumerBase::process_connectionStateChanged(HController hc)
{
    runGuarded(this, "QorPlcConsumerBase::process_connectionStateChanged()", [&]() {
        m_controllerHandle = hc;
        if (hc == -1) {
            // Falling to 0 emits no job or device signal, but it makes bits that are still set
            // after a reconnect count as risen again.
            m_plcState.setState(0);
            return;
        }
        int state = 0;
        int second = 0;
        if (GetPLCState(hc, &state, &second) != 0) {
            reportError("Error: can not read state from controller %d", hc);
            // A failed read counts as state 0, whatever the call left in the variable.
            state = 0;
        }
        m_plcState.setState(state);
    });
}

void QorPlcConsumerBase::process_controllerPlcStateChanged(int ival)
{
    runGuarded(this, "QorPlcConsumerBase::process_controllerPlcStateChanged()",
               [&]() { m_plcState.setState(ival); });
}
