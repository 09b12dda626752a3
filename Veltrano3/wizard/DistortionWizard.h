#pragma once

#include "Veltrano3/wizard/IImproveDistortionHelper.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"

#include <QByteArray>
#include <QPointer>
#include <QWizard>

#include <memory>

class QCheckBox;
class QDialog;
class QStateMachine;
class QState;
class QTemporaryDir;
class QTextBrowser;

namespace TLV_CAL {
class CAbstractNode;
class CDeviceNode;
}
namespace TLV_Common {
class CBooleanOption;
}

// The scan-field correction wizard of one controller: owns the pages, decides
// their order, loads and unloads the controller's special test-mark jobs and
// shows the current page's help in a window of its own.
class CDistortionWizard : public QWizard, public IImproveDistortionHelper
{
    Q_OBJECT
    Q_INTERFACES(IImproveDistortionHelper)
public:
    enum PageId {
        Page_Intro = 0,
        Page_OpticalPath,
        Page_CorrectionType,
        Page_SpecifyHeadParams,
        Page_2DTestmark,
        Page_2DEnterMeasure,
        Page_2DVerifyTestmark,
        Page_SaveCorrection,
        Page_InitFocus,
        Page_InitFocusMeasure,
        Page_2DTestmarkMeasure,
        Page_CalcRaytracing,
        Page_Focus2DMeasure,
        Page_Focus2DTestmark,
        Page_Exec3DFocusTestmark,
        Page_3DFocusTestmarkMeasure,
        Page_Import,
        Page_ZMapping,
        Page_ImproveWarning,
        Page_ImproveTestmark,
        Page_ImproveMeasure,
        Page_Wildcard,
        Page_Error
    };
    enum SpecialJobState { NoSpecialJob, SpecialJobLoading, SpecialJobLoaded, SpecialJobUnloading };

    CDistortionWizard(TLV_CAL::CAbstractSystemController* controller, QWidget* parent);
    ~CDistortionWizard() override;

    TLV_CAL::CAbstractSystemController* getController() const { return m_controller; }
    static QString pageTraceName(int id);

    int countActiveLaserDevices() const;
    TLV_CAL::CDeviceNode* findActiveLaserDevice(bool report);
    SpecialJobState specialJobState() const;
    // The special-job machine starts on the event loop's next pass.
    bool isSpecialJobMachineRunning() const;
    QDialog* infoWindow() const { return m_infoWindow; }
    QTextBrowser* infoBrowser() const { return m_infoBrowser; }
    QDialog* laserDeviceWindow() const { return m_laserDeviceWindow; }
    QDialog* penWindow() const { return m_penWindow; }
    QDialog* lineParWindow() const { return m_lineParWindow; }

    bool isCorrectionImproved() const override { return m_correctionImproved; }
    void setCorrectionImproved(bool improved) override { m_correctionImproved = improved; }
    // The backup save that the improve test-mark page started last; the
    // improvement waits for it and refuses when it failed.
    enum EBackupState { BackupNone, BackupSaving, BackupSaved, BackupFailed };
    void setBackupOperation(uint operationId);
    EBackupState backupState() const { return m_backupState; }
    QString getBackupFileName() const override { return m_backupFileName; }
    void setBackupFileName(const QString& fileName) override { m_backupFileName = fileName; }
    QString getExtrapolationFileName() const override { return m_extrapolationFileName; }
    void setExtrapolationFileName(const QString& fileName) override { m_extrapolationFileName = fileName; }

signals:
    void newBaseDev(QString basedev);
    void newBaseJob(QString basejob);
    void specialJobLoaded();
    void specialJobLoadFailed();
    void specialJobUnloaded();
    void backupFinished(bool success);

public slots:
    void setVisible(bool visible) override;
    // Escape and Close end the wizard here: refused like a close while a test
    // mark runs, and asked about once the user has gone past the intro page.
    void reject() override;
    virtual void showInfo();
    virtual void closeInfo();
    virtual void showLineParWindow();
    virtual void closeLineParWindow();
    virtual void showLaserDeviceWindow();
    virtual void closeLaserDeviceWindow();
    virtual void showPenWindow();
    virtual void closePenWindow();

private slots:
    void process_currentIdChanged(int id);
    void process_specialJobCreated(uint operationId, bool success, HNodeObject nodeHandle);
    void process_operationFinished(uint operationId, bool success);
    void process_plcStateChanged();
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void loadSpecialJob();
    void unloadSpecialJob();

protected:
    // Puts a page at `id` with the wizard's connections to it; its hooks run
    // before the wizard's own page-change handling.
    void setWizardPage(int id, QWizardPage* page);
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The info window narrows to this width at most to stay beside the wizard.
    static constexpr int kInfoWindowNarrowest = 250;
    void createPages();
    // True (after telling the operator) when a running test mark forbids closing.
    bool refuseClosing();
    // Whether the user lets the wizard close: asked only when entered values would be lost.
    bool closingConfirmed();
    // While the improvement task runs the wizard stays open.
    bool isImproving() const;
    void buildStateMachine();
    void buildInfoWindow();
    void placeInfoWindow();
    void makeRoomForInfoWindow();
    // Widens or heightens the wizard to the current page's minimum size.
    void fitCurrentPage();
    QDialog* buildPropertyWindow(TLV_CAL::CAbstractNode* node, TLV_Common::CBooleanOption* keepOpen, bool grid);
    void showPropertyWindow(QDialog*& window, bool& notBuilt, QByteArray& savedGeometry,
                            TLV_CAL::CAbstractNode* (CDistortionWizard::*findNode)(),
                            TLV_Common::CBooleanOption* keepOpen, bool grid);
    static void closePropertyWindow(QDialog* window, QByteArray& savedGeometry);
    TLV_CAL::CAbstractNode* findLaserDeviceNode();
    TLV_CAL::CAbstractNode* findPenNode();
    TLV_CAL::CAbstractNode* findLineParNode();

    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QDialog* m_infoWindow = nullptr;
    QTextBrowser* m_infoBrowser = nullptr;
    QCheckBox* m_infoCheckBox = nullptr;
    QDialog* m_lineParWindow = nullptr;
    QDialog* m_laserDeviceWindow = nullptr;
    QDialog* m_penWindow = nullptr;
    int m_lastPageId = -1;
    QString m_baseDev = QStringLiteral("dev.dist_xy");
    uint m_beginOperationId = 0;
    uint m_endOperationId = 0;
    QStateMachine* m_stateMachine = nullptr;
    QState* m_states[4] = {};
    bool m_correctionImproved = false;
    QString m_backupFileName;
    QString m_extrapolationFileName;
    // The backup and the extrapolation data live in a folder only this user reads.
    std::unique_ptr<QTemporaryDir> m_tempDir;
    uint m_backupOperationId = 0;
    EBackupState m_backupState = BackupNone;
    bool m_lineParNotBuilt = true;
    bool m_laserDeviceNotBuilt = true;
    bool m_penNotBuilt = true;
    bool m_closingForDisconnect = false;
    // The user has gone past the intro page: closing loses what was entered.
    bool m_leftIntro = false;
    // A close that the program itself requests, or that was confirmed already.
    bool m_closingWithoutQuestion = false;
};
