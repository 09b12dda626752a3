#pragma once

#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The job-control view: selects, starts and aborts the jobs of its viewed
// controller. This form keeps the controller and the lock state and names the
// controller in a label.
class CJobControlViewWidget : public QWidget, public IViewedController, public ILockView, public IEventFilterWhiteList,
                             public IUiTranslation, public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(IViewedController ILockView IEventFilterWhiteList IUiTranslation IWidgetData)
public:
    explicit CJobControlViewWidget(QWidget* parent = nullptr);
    ~CJobControlViewWidget() override;

    TLV_CAL::CAbstractSystemController* getViewedController() const override;
    void setViewedController(TLV_CAL::CAbstractSystemController* controller) override;
    bool isViewLocked() const override { return m_Locked; }
    void setViewLocked(bool locked) override;
    QStringList getClassNamesWhiteList() const override { return QStringList(); }
    void retranslateUi() override;
    QByteArray getWidgetData() const override { return QByteArray(); }
    bool setWidgetData(const QByteArray&, int) override { return true; }

signals:
    void viewedControllerChanged(TLV_CAL::CAbstractSystemController* currentViewedController,
                                 TLV_CAL::CAbstractSystemController* previousViewedController);
    void viewLockStateChanged(bool currentState);
    void classNamesWhiteListChanged(QObject* sender);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint globalPosition);

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_ViewedController;
    bool m_Locked = false;
    QLabel* m_Label;
};
