/*
 * Declares the tabbed output widget, with its settings as Qt properties and accessors for the
 * pages themselves. Setters store a value and apply it to the pages or tabs, while getters return
 * the stored copy. A proxy name or tooltip set directly on a page is therefore not seen by the
 * getters here, and the next write through this class replaces it.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QWidget>

class QSpacerItem;
class QTabWidget;
class QVBoxLayout;
class QorLogger;
class QorPluginErrorBox;
class QorState;

// The controller's message log, its PLC state log and the widget-error box
// as the tabs "MESSAGES", "STATE" and "WIDGET ERRORS".
class QORWIDGETS_EXPORT QorTextOutputTabs : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)
    Q_PROPERTY(bool plcStateVisible READ get_plc_state_visible WRITE set_plc_state_visible
                   RESET reset_plc_state_visible)
    Q_PROPERTY(bool loggerVisible READ get_logger_visible WRITE set_logger_visible RESET reset_logger_visible)
    Q_PROPERTY(bool errorVisible READ get_error_visible WRITE set_error_visible RESET reset_error_visible)

public:
    explicit QorTextOutputTabs(QWidget* parent = nullptr);
    ~QorTextOutputTabs() override;

    QString get_proxy_name() const { return m_proxyName; }
    void set_proxy_name(const QString& name);
    void reset_proxy_name();
    QString get_qor_tooltip() const { return m_tooltip; }
    // Virtual, but the call in the constructor runs this version even for a derived class, whose
    // part does not exist yet.
    virtual void set_qor_tooltip(QString tooltip);
    virtual void reset_qor_tooltip();

    bool get_plc_state_visible() const { return m_stateVisible; }
    void set_plc_state_visible(bool visible);
    void reset_plc_state_visible() { set_plc_state_visible(true); }
    bool get_logger_visible() const { return m_loggerVisible; }
    void set_logger_visible(bool visible);
    void reset_logger_visible() { set_logger_visible(true); }
    bool get_error_visible() const { return m_errorVisible; }
    void set_error_visible(bool visible);
    void reset_error_visible() { set_error_visible(true); }

    // The pages exist for the widget's whole life, so these pointers stay valid while a tab is
    // hidden.
    QorState* get_qor_state() const { return m_state; }
    QorLogger* get_qor_logger() const { return m_logger; }
    QorPluginErrorBox* get_qor_error_box() const { return m_errors; }
    QTabWidget* get_tab_widget() const { return m_tabs; }

private:
    // Changes the tabs only; the matching flag is set by the caller.
    void showPage(QWidget* page, const QString& title, bool visible);

    QorState* m_state;
    QorLogger* m_logger;
    QorPluginErrorBox* m_errors;
    QVBoxLayout* m_layout;
    QTabWidget* m_tabs;
    // Not a QObject, so it has no parent; m_layout owns it once addItem() has taken it.
    QSpacerItem* m_spacer;
    QString m_proxyName;
    QString m_tooltip;
    // These flags tell whether a page has a tab, not whether it is the one in front. They start as
    // true because the constructor adds all three tabs without calling the setters.
    bool m_stateVisible = true;
    bool m_loggerVisible = true;
    bool m_errorVisible = true;
};
