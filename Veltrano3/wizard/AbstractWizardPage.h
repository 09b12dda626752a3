/*
 * Declares the two base classes of the wizard's pages. The wizard hands base paths in through the
 * setBase slots and brackets a page's time on screen with activate and deactivate; the test mark
 * page uses those two calls to follow the controller's PLC state and keep Next in step with the
 * job.
 */
#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QPointer>
#include <QString>
#include <QWizardPage>

class QLabel;

// A page of the correction wizard: knows the controller, the correction
// device's path, the loaded special job's path and its own help text.
class CAbstractWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    CAbstractWizardPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);

    TLV_CAL::CAbstractSystemController* getController() const { return m_controller; }

signals:
    void newBaseDev(QString s);
    void newBaseJob(QString s);
    void customButton1Clicked();
    void customButton2Clicked();
    void customButton3Clicked();

public slots:
    virtual void activate();
    virtual void deactivate();
    virtual void setBaseDev(QString baseDev);
    virtual void setBaseJob(QString baseJob);
    virtual void onCurrentIdChanged();
    // Hook for derived pages. It runs before activate, because the wizard's own handler is
    // connected behind those of the pages.
    virtual void pageBecameCurrent();
    virtual void setInfoText(QString text);
    virtual QString getInfoText();
    virtual QString getBaseDev();
    virtual QString getBaseJob();
    virtual QString devVariablePath(QString name);
    virtual QString jobVariablePath(QString name);

private slots:
    void onCustomButtonClicked(int which);

protected:
    // Not owned; turns null when the controller is destroyed, hence the null tests.
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QString m_baseDev;
    // Set through newBaseJob once the special job has loaded; jobVariablePath builds on it.
    QString m_baseJob;
    QString m_infoText;
};

// A page that marks a test pattern with the wizard's special job.
class CAbstractTestmarkPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    // JM_NONE has no text in jobModeText and makes prepareSpecialJob leave the job's mode alone.
    enum EJobMode { JM_ZCIRCLES = 0, JM_SQUARES = 1, JM_ZDIAGONAL = 2, JM_ZVOLUMELEVEL = 3, JM_NONE = 4 };
    Q_ENUM(EJobMode)

    CAbstractTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);

    static QString jobModeText(int mode);
    bool isComplete() const override;
    EJobMode getJobMode() const { return m_jobMode; }

public slots:
    void activate() override;
    void deactivate() override;
    virtual void setStatusLabel(QLabel* label);
    virtual void setJobMode(EJobMode mode);
    virtual void startTestmarkJob();
    virtual void abortTestmarkJob();
    virtual void updateJobState();
    virtual void prepareSpecialJob();

protected:
    // Not deleted here; null means no status is shown.
    QLabel* m_statusLabel = nullptr;
    EJobMode m_jobMode = JM_NONE;
};
