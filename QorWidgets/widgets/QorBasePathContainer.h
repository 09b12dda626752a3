#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QFrame>
#include <QPointer>

// Shows a designer form loaded at run time: from the .ui file named by
// uiFilename, or from the form text the controller keeps with the selected
// job ("<job>..UI"), reloaded when the selected job changes. The form's
// resource collections are compiled and registered first; the proxies of a
// job form are renamed after the container so that several containers can
// hold forms with the same proxy names.
//
// Job forms come from outside and are not trusted: their resource includes
// and file names must stay inside the base folder, and their proxies never
// connect by themselves.
class QORWIDGETS_EXPORT QorBasePathContainer : public QFrame, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange)
    Q_PROPERTY(QString uiFilename READ get_ui_filename WRITE set_ui_filename RESET reset_ui_filename)
    Q_PROPERTY(int leftMargin READ get_left_margin WRITE set_left_margin RESET reset_left_margin)
    Q_PROPERTY(int rightMargin READ get_right_margin WRITE set_right_margin RESET reset_right_margin)
    Q_PROPERTY(int topMargin READ get_top_margin WRITE set_top_margin RESET reset_top_margin)
    Q_PROPERTY(int bottomMargin READ get_bottom_margin WRITE set_bottom_margin RESET reset_bottom_margin)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)

public:
    explicit QorBasePathContainer(QWidget* parent = nullptr);
    ~QorBasePathContainer() override;

    QString get_ui_filename() const { return m_uiFilename; }
    void set_ui_filename(QString name);
    void reset_ui_filename() { set_ui_filename(QString()); }
    int get_left_margin() const { return m_leftMargin; }
    void set_left_margin(int margin);
    void reset_left_margin() { set_left_margin(0); }
    int get_right_margin() const { return m_rightMargin; }
    void set_right_margin(int margin);
    void reset_right_margin() { set_right_margin(0); }
    int get_top_margin() const { return m_topMargin; }
    void set_top_margin(int margin);
    void reset_top_margin() { set_top_margin(0); }
    int get_bottom_margin() const { return m_bottomMargin; }
    void set_bottom_margin(int margin);
    void reset_bottom_margin() { set_bottom_margin(0); }
    QString get_proxy_name() const { return m_proxyName; }
    void set_proxy_name(const QString& name) { m_proxyName = name; }
    void reset_proxy_name();

    HController get_controller_handle() const { return m_controllerHandle; }
    QorBasePath* get_job_base_path() const { return m_jobBasePath; }
    // The root widget of the shown form, null when none is shown.
    QWidget* get_form() const;

    // A container made by a job form: its file name obeys the job-form rule.
    Q_INVOKABLE void restrictToBaseFolder() { m_restricted = true; }
    // A container made by a controller's form: its form file must lie inside
    // the controller's resource root (":/<build>"), the form it loads obeys
    // the same rule, and no resource compiler runs for it.
    Q_INVOKABLE void restrictToResourceRoot(const QString& root) { m_root = root; }

    // The arguments fill the format printf-style; form and controller texts
    // belong in the arguments, never in the format.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));

signals:
    void report_error(QObject* psender, QString errstring);
    void register_node_name(QObject* psender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void load_ui_file();
    bool load_ui_string(QString uicontent);
    void value_changed(QString seljob);

protected:
    QString get_selected_job_name(bool fullName);
    void update_proxy_name(QObject* object);
    void connectExternalController(QObject* object, HController handle);
    int load_resources(const QString& fileName);
    int load_resources_string(const QString& uicontent);

private:
    void removeForm();
    void showForm(QWidget* form);
    void applyMargins();
    // Compiles and registers the resource collections a form names.
    int compileResources(const QByteArray& content, const QString& baseFolder, bool trusted);
    bool isAllowedRelativeName(const QString& name) const;
    void disableAutoConnect(QObject* form);
    void loadInsideRoot(const QByteArray& shownName);

    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    QString m_uiFilename;
    QPointer<QorBasePath> m_jobBasePath;
    QString m_lastUi;
    HController m_controllerHandle = -1;
    QString m_proxyName;
    bool m_restricted = false;
    QString m_root;
};
