/*
 * Declares a view widget that reaches the rest of the program through small interfaces, so outside
 * code can hand it a controller, lock it or save its data without knowing the concrete class.
 * Controller news arrives in the process_ slots, each carrying its sender, and leaves again as
 * signals. Two state machines split the work: one holds the job state, the other the lit and dark
 * phases of the logo. The viewed controller and the controller behind the logo are kept in
 * separate pointers and can differ.
 */
#pragma once

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "Veltrano3/interfaces/IControllerContextListener.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QState>
#include <QStateMachine>
#include <QTimer>
#include <QWidget>

class CPlcViewWidget;
class CQorFrameProxy;
class QGridLayout;
class QMimeData;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QorJobAbort;
class QorJobStart;
class QorSimpleJobSelector;
class QorSimpleLabel;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The operator's running view of one controller: a logo that is dark, lit or
// blinking with the job state, start and abort buttons, the controller's name,
// the job selector, the job durations and the PLC lamps. It follows the
// controller context unless it is locked.
class CJobControlViewWidget : public QWidget,
                              public IWidgetData,
                              public IControllerContextListener,
                              public IUiTranslation,
                              public IEventFilterWhiteList,
                              public IViewedController,
                              public ILockView,
                              public IDesiredControllerId
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData IControllerContextListener IUiTranslation IEventFilterWhiteList IViewedController
                     ILockView IDesiredControllerId)

public:
    explicit CJobControlViewWidget(QWidget* parent = nullptr);
    ~CJobControlViewWidget() override;

    QByteArray getWidgetData() const override;
    bool setWidgetData(const QByteArray& data, int version) override;
    void retranslateUi() override;
    QStringList getClassNamesWhiteList() const override;
    // Null when no controller was set, and also once the viewed controller has been destroyed,
    // because the QPointer clears itself. Callers must check before use.
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return m_viewedController; }
    void setViewedController(TLV_CAL::CAbstractSystemController* controller) override;
    bool isViewLocked() const override { return m_viewLocked; }
    void setViewLocked(bool locked) override;
    // The id is kept as text apart from the pointer, so it can name a controller that has no live
    // object at the moment.
    QString getDesiredControllerId() const override { return m_desiredControllerId; }

    // Reports the stored flag, not the visibility of the lamp widget, so the answer holds even
    // while the whole view is hidden.
    bool isPlcStatesShown() const { return m_showPlcStates; }
    // The blink period; tests shorten it.
    void setBlinkInterval(int milliseconds);

    // What a drop of node data does: view the controller that the data names
    // when the controller list holds it. False when nothing changed hands.
    bool viewDroppedController(const QMimeData* data);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void classNamesWhiteListChanged(QObject* sender);
    // The new controller comes first and the old one second. Both have the same type, so swapped
    // arguments compile without a warning.
    void viewedControllerChanged(TLV_CAL::CAbstractSystemController* currentViewedController,
                                 TLV_CAL::CAbstractSystemController* previousViewedController);
    void viewLockStateChanged(bool curentState);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
    // The three job signals carry no controller; a receiver that needs it has to ask
    // getViewedController().
    void jobReady();
    void jobActive();
    void jobNotReady();
    void pixmapChanged(QPixmap newPixmap);

public slots:
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                    TLV_CAL::CAbstractSystemController* previousContext) override;
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    // Only the sender is passed, so the lamp states themselves have to be read from the
    // controller.
    void process_plcStateChanged(TLV_CAL::CAbstractSystemController* sender);
    // A controller that does not answer shows as such, its lamps grey.
    void process_answeringChanged(TLV_CAL::CAbstractSystemController* sender, bool answering);
    // Matches the signature of Qt's customContextMenuRequested, which reports the point in widget
    // coordinates, not screen coordinates.
    void process_customContextMenuRequested(QPoint point);
    void onTelvorHeadStartBlinking();
    void onTelvorHeadStopBlinking();
    void onTelvorHeadOn();
    void onTelvorHeadOff();
    void onShowPlcButtonClicked();
    void showPlcStates();
    void hidePlcStates();
    void updatePlcStatesShowStatus(bool doShow);

protected:
    // Qt delivers a drop only to a widget that accepted the drag, so this handler decides whether
    // dropEvent is reached at all.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Plain pointers to the child widgets, null until they are assigned. The struct has no
    // destructor and deletes nothing, so the widgets' lifetime rests on their Qt parents.
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        CQorFrameProxy* QorControllerProxy_1 = nullptr;
        QGridLayout* gridLayout = nullptr;
        QLabel* lab_telvorHead = nullptr;
        QorJobStart* btn_QorJobStart = nullptr;
        QorJobAbort* btn_QorJobAbort = nullptr;
        QLabel* lab_Controller = nullptr;
        QLabel* lab_controllerName = nullptr;
        QLabel* lab_selectedjob = nullptr;
        QorSimpleJobSelector* qsj_job = nullptr;
        QLabel* lab_Jobduration = nullptr;
        QorSimpleLabel* qsl_marktime = nullptr;
        QLabel* lab_duration1 = nullptr;
        QorSimpleLabel* qsl_duration1 = nullptr;
        QLabel* lab_duration2 = nullptr;
        QorSimpleLabel* qsl_duration2 = nullptr;
        QLabel* lab_duration3 = nullptr;
        QorSimpleLabel* qsl_duration3 = nullptr;
        QPushButton* btn_showPlc = nullptr;
        CPlcViewWidget* wgt_collapsableWidget = nullptr;
    };

    void setupUi();
    void createStateMachine();
    void startJobStateMachine(TLV_CAL::CAbstractSystemController* controller);
    void stopJobStateMachine();
    void setViewedControllerUnguarded(TLV_CAL::CAbstractSystemController* controller);
    void attachViewedController(TLV_CAL::CAbstractSystemController* controller);
    void detachViewedController(TLV_CAL::CAbstractSystemController* controller);
    void updateControllerLabel();
    void updateWidgetVisibility();
    void updatePlcButton();
    bool isViewedControllerConnected() const;
    // Static, so the answer cannot depend on the viewed controller or on other members of one
    // view.
    static bool isEnhancedLastJobDuration();

    Form m_ui;
    // Clears itself without a signal when the controller is destroyed, so viewedControllerChanged
    // does not follow from that alone.
    QPointer<TLV_CAL::CAbstractSystemController> m_viewedController;
    bool m_viewLocked = false;
    QString m_desiredControllerId;
    // The states are members declared after their machine and are therefore destroyed before it.
    // With the order reversed, a machine that had adopted them as children would try to delete
    // objects that were never allocated on the heap. The same holds for the blink machine below.
    QStateMachine m_jobStateMachine;
    QState m_stateJobReady;
    QState m_stateJobActive;
    QState m_stateJobNotReady;
    QStateMachine m_blinkStateMachine;
    QState m_stateLogoOn;
    QState m_stateLogoOff;
    QTimer m_blinkTimer;
    QPixmap m_logoOn;
    QPixmap m_logoOff;
    QPixmap m_iconDown;
    QPixmap m_iconUp;
    bool m_showPlcStates = false;
    // QStateMachine::stop() takes effect only when events are processed, and start() on a machine
    // that is still running is refused. A restart asked for in between has to be remembered, here
    // for the job machine and below for the blink machine.
    bool m_jobRestartPending = false;
    bool m_blinkRestartPending = false;
    // The context controller whose PLC changes drive the logo.
    QPointer<TLV_CAL::CAbstractSystemController> m_plcSource;
};
