#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QVBoxLayout;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
}

// A controller's jobs beside the selected job's description. The job selected
// on the controller is blue; a double click selects a job, Ctrl+Enter selects
// it or, when it already is selected, deselects it.
class CJobRootNodeWidget : public QWidget
{
public:
    explicit CJobRootNodeWidget(QWidget* parent = nullptr);

    void setNode(TLV_CAL::CAbstractNode* node);
    void setController(TLV_CAL::CAbstractSystemController* controller);

    static QColor selectedJobColor();
    static QColor jobColor();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* label = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QListWidget* lw_Jobs = nullptr;
        QTextEdit* te_description = nullptr;
    };

    void setupUi();
    // The jobs of the mirrored tree; `leaving` is one about to go.
    void updateJobsList(const TLV_CAL::CAbstractNode* leaving = nullptr);
    bool isSelectedJob(const QString& fullName) const;
    void process_itemDoubleClicked(QListWidgetItem* item);
    void process_itemSelectionChanged();
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* controller, const QString& nodeName);
    void process_nodeDeleting(TLV_CAL::CAbstractSystemController* controller, TLV_CAL::CAbstractNode* node);
    void process_jobsChanged();

    Form m_ui;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    // The controller whose announcements the list follows; kept while the
    // page is off, so that a job deleted meanwhile still leaves the list.
    QPointer<TLV_CAL::CAbstractSystemController> m_followed;
};
