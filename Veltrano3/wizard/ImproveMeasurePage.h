#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/ImproveGrid.h"

#include <QFutureWatcher>

#include <memory>

class CImproveMeasureHeaderModel;
class CImproveMeasureTableModel;
class IImproveDistortionHelper;
namespace Ui {
class FImproveMeasurePage;
}

// Page 20: the operator enters or loads the measured grid of the improve test
// mark; Calculate writes it as a Zed file and has the protocol library improve
// the controller's active correction with it. A repeated calculation first
// reloads the backup that page 19 saved, so each one starts from the same
// correction.
class CImproveMeasurePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CImproveMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CImproveMeasurePage() override;

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    int nextId() const override { return 7; }

    bool isCalculating() const { return m_calculating; }
    // Blocks until a running improvement task has ended; the wizard calls it
    // before it removes the folder that the task writes into.
    void waitForCalculation();
    CImproveMeasureTableModel* gridModel() const { return m_model; }

    // The worker's part: writes the grid to the Zed file at `path` and has the
    // protocol library improve the first head's active correction with it.
    static bool improve(const CImproveGrid& grid, const QString& path, HController controller);

signals:
    void calculatingChanged(bool calculating);
    void calculationFinished(bool success);

public slots:
    void activate() override;
    void calculateData();
    void processDataModifiedChanged();

private slots:
    void onOperationFinished(uint operationId, bool success);
    void onBackupFinished();
    void onTaskFinished();

private:
    IImproveDistortionHelper* helper() const;
    // After the backup save has ended: reloads the backup when the correction
    // was improved before, then starts the task.
    void continueCalculation();
    void startTask();
    void setCalculating(bool calculating);
    void finish(bool success);
    void reportFailure(const QString& operation, const QString& cause, const QString& remedy = QString());

    std::unique_ptr<Ui::FImproveMeasurePage> ui;
    CImproveMeasureHeaderModel* m_headerModel = nullptr;
    CImproveMeasureTableModel* m_model = nullptr;
    QFutureWatcher<bool> m_watcher;
    bool m_calculating = false;
    uint m_reloadOperationId = 0;
    bool m_waitingForBackup = false;
    // Taken on the GUI thread when Calculate is clicked; the task reads only these.
    CImproveGrid m_snapshot;
    QString m_zedPath;
    HController m_handle = HController(-1);
};
