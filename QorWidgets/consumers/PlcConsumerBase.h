#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/consumers/PLCState.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/PlcStateChange.h"

#include <QWidget>

// Base of the widgets that follow the controller's PLC state word (job start,
// stop, abort, selector, status lamps, state log). Each change that sets one
// of the job or device bits becomes one high-level signal.
class QORWIDGETS_EXPORT QorPlcConsumerBase : public QWidget, public IConnectionStateChange, public IPlcStateChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange IPlcStateChange)
    Q_PROPERTY(QString controllerProxy READ get_controller_proxy WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)

public:
    explicit QorPlcConsumerBase(QWidget* parent = nullptr);
    ~QorPlcConsumerBase() override;

    virtual void set_qor_tooltip(QString tooltip);
    virtual void reset_qor_tooltip();
    QString get_qor_tooltip() const { return m_tooltip; }

    HController get_controller_handle() const { return m_controllerHandle; }
    QString get_controller_proxy() const { return m_proxyName; }
    QString get_proxy_name() const { return m_proxyName; }
    void set_proxy_name(QString name) { m_proxyName = name; }
    void reset_proxy_name();
    int get_last_state() const { return m_plcState.state(); }
    // Qualified: files that use TLV_CAL's names have a CPLCState of their own.
    const ::CPLCState& plcState() const { return m_plcState; }

    // The arguments fill the format printf-style; the text goes out as report_error.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The current local time as "dd/MM/yy  hh:mm:ss".
    QString TimeStamp() const;

signals:
    void plc_job_ready();
    void plc_job_active();
    void plc_devices_ready();
    void plc_devices_failure();
    void report_error(QObject* psender, QString errstring);

public slots:
    virtual void process_internalPlcStateChanged();
    void process_connectionStateChanged(HController hc) override;
    void process_controllerPlcStateChanged(int ival) override;

protected:
    bool event(QEvent* event) override;

    // Subclasses put it in front of their log entries.
    const QString m_separator;
    HController m_controllerHandle = -1;
    QString m_proxyName;
    ::CPLCState m_plcState;
    QString m_tooltip;
};
