/*
 * Defines the properties and entry points through which a message log is set up and fed. A
 * connection change delivers the controller handle and log_text delivers each message; the base
 * only remembers both, so a derived class overrides the virtual methods to act on them.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"

#include <QWidget>

// Base of the controller message log: receives formatted system messages
// from its proxy.
class QORWIDGETS_EXPORT QorMessageConsumerBase : public QWidget, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)
    Q_PROPERTY(QString separatorLine READ get_separator_line WRITE set_separator_line RESET reset_separator_line)

public:
    explicit QorMessageConsumerBase(QWidget* parent = nullptr);
    ~QorMessageConsumerBase() override;

    virtual void set_qor_tooltip(QString tooltip);
    virtual void reset_qor_tooltip();
    QString get_qor_tooltip() const { return m_tooltip; }

    QString get_proxy_name() const { return m_proxyName; }
    // Only stores the name; no connection is made or changed here.
    void set_proxy_name(const QString& name) { m_proxyName = name; }
    void reset_proxy_name();
    QString get_separator_line() const { return m_separatorLine; }
    void set_separator_line(const QString& line) { m_separatorLine = line; }
    void reset_separator_line();
    QString get_last_text() const { return m_lastText; }
    HController get_controller_handle() const { return m_controllerHandle; }

    // Replaces the stored handle with whatever is reported, -1 included.
    void process_connectionStateChanged(HController hc) override;

signals:
    void report_error(QObject* psender, QString errstring);

public slots:
    // An override that does not call this version leaves get_last_text unchanged.
    virtual void log_text(QString text);

protected:
    QString m_tooltip;
    QString m_proxyName;
    QString m_lastText;
    QString m_separatorLine;
    // Stays -1 until the first connection change is reported.
    HController m_controllerHandle = -1;
};
