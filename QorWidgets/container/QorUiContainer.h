#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QFrame>

#include <memory>

// Shows the designer form of a .ui file, with the images and files of the
// resource collections the form names. The collections are compiled when
// the form loads; each form's compiled data stays registered exactly as long
// as that form is shown.
class QORWIDGETS_EXPORT QorUiContainer : public QFrame, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange)
    Q_PROPERTY(QString uiFilename READ get_ui_filename WRITE set_ui_filename RESET reset_ui_filename)
    Q_PROPERTY(int leftMargin READ get_left_margin WRITE set_left_margin RESET reset_left_margin)
    Q_PROPERTY(int rightMargin READ get_right_margin WRITE set_right_margin RESET reset_right_margin)
    Q_PROPERTY(int topMargin READ get_top_margin WRITE set_top_margin RESET reset_top_margin)
    Q_PROPERTY(int bottomMargin READ get_bottom_margin WRITE set_bottom_margin RESET reset_bottom_margin)

public:
    explicit QorUiContainer(QWidget* parent = nullptr);
    ~QorUiContainer() override;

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

    // The root widget of the shown form, null when none is shown.
    QWidget* get_form() const;

    // A container made by a controller's form: its form file must lie inside
    // the controller's resource root (":/<build>"), the form it loads obeys
    // the same rule, and no resource compiler runs for it.
    Q_INVOKABLE void restrictToResourceRoot(const QString& root) { m_root = root; }
    // A container made by a job form: as the job form's own containers, its
    // file names are relative ones inside the base folder (the parent of the
    // program's folder), and so are those of the forms it loads.
    Q_INVOKABLE void restrictToBaseFolder() { m_restricted = true; }

    // The arguments fill the format printf-style; file names belong in the
    // arguments, never in the format.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));

signals:
    void report_error(QObject* psender, QString errstring);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void load_ui_file();

protected:
    bool load_resources(const QString& fileName);

private:
    void removeForm();
    void releaseResources();
    void applyMargins();
    void loadInsideRoot();
    void refuse(const QString& problem);
    // Fills the container with the loaded form and shows it.
    void showForm(QWidget* form);

    QString m_uiFilename;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    QString m_root;
    bool m_restricted = false;
    // The shown form's compiled resources; Qt reads them in place while registered.
    std::unique_ptr<QByteArray> m_resources;
};
