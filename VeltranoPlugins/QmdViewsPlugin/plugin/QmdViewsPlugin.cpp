/*
 * Implements the plug-in object that connects the host, the views, the menu and the processing
 * chain. getGuiWidget() creates a view on demand, and the view's visibility signal leads through
 * followVisibility() to the list of visible views, which starts the chain with the first view and
 * stops it with the last. The setters keep a stored setting, the running stream handler or view,
 * and the check mark in the menu in step. updateActions() derives from the views and m_Processing
 * what can be chosen, so it has to follow each change of these. A new IP address is applied by
 * stopping and restarting the chain.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/NotificationsHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/MeasuredDataView.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdAScanView.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "QorWidgets/images/CvMatViewWidget.h"
#include "Veltrano3/interfaces/IContextControllerHandleReader.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/IpParameterDialog.h"

#include <QApplication>
#include <QSpinBox>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QThread>

namespace {

const char* const CallerPrefix = "QmdViewsPlugin::CQmdViewsPlugin::";

} // namespace

// Gives the sender name shown with a message: "getMenu" becomes
// "QmdViewsPlugin::CQmdViewsPlugin::getMenu".
QString qmdCaller(const char* method)
{
    return QLatin1String(CallerPrefix) + QLatin1String(method);
}

// The queues, the stacks and the notifications handler are children of the plug-in. Qt deletes
// them after the destructor's body has run, so they are still there while the body ends the
// workers and frees waiting images. The actions are members with the plug-in as parent and are not
// allocated separately.
CQmdViewsPlugin::CQmdViewsPlugin(QObject* parent)
    : CVeltranoPluginBase(parent),
      m_NotificationsHandler(new CNotificationsHandler(this)),
      m_DatagramQueue(new TLV_Common::CThreadSafeQueue<QByteArray*>(this)),
      m_FrameQueue(new TLV_Common::CThreadSafeQueue<CQmdImageData*>(this)),
      m_SaveQueue(new TLV_Common::CThreadSafeQueue<CQmdImageData*>(this)),
      m_BScanStack(new CThreadSafeDataStack<CQmdImageData*>(this)),
      m_AScanStack(new CThreadSafeDataStack<CQmdImageData*>(this)),
      m_PositionQueue(new TLV_Common::CThreadSafeQueue<QList<QByteArray>*>(this)),
      m_ImageDecoderThreads(defaultImageDecoderThreads(QThread::idealThreadCount())),
      m_BScanViewId(QStringLiteral("{70BAAD66-9403-40EE-A0D8-60FC1E3712DB}")),
      m_AScanViewId(QStringLiteral("{8A984DD4-6291-4111-B506-93583264BE23}")),
      m_MeasuredDataViewId(QStringLiteral("{9BF9939A-3FB7-4C1D-9235-51DC2D27CD41}")),
      m_ActionShowBScan(this),
      m_ActionShowAScan(this),
      m_ActionShowMeasuredData(this),
      m_ActionSetLocalIpAddress(this),
      m_ActionSetQmdDataIpAddress(this),
      m_ActionStart(this),
      m_ActionStop(this),
      m_ActionSaveSnapshot(this),
      m_ActionSaveSequence(this),
      m_ActionFitToWindow(this),
      m_ActionShowStatus(this),
      m_ActionFlipHorizontal(this),
      m_ActionFlipVertical(this),
      m_ActionRotateBy000(this),
      m_ActionRotateBy090(this),
      m_ActionRotateBy180(this),
      m_ActionRotateBy270(this),
      m_ActionExportToCSV(this),
      m_RotationGroup(this)
{
    // A first value for the time before a host is set; setPluginHost() replaces it by the images
    // folder.
    m_LastExportPath = getDefaultDocumentsPath();
    // Done before the first connection is made, so no queued signal can meet an unregistered type.
    registerQmdViewsPluginMetaTypes();
    // With one thread the tasks of this pool run one at a time and cannot overlap. The negative
    // expiry time keeps that thread alive while it is idle.
    m_RegistrationPool.setMaxThreadCount(1);
    m_RegistrationPool.setExpiryTimeout(-1);

    // Queued explicitly, so the slots run in the plug-in's thread and the library's thread is not
    // held up by them.
    connect(m_NotificationsHandler, &CNotificationsHandler::plcStateChanged, this,
            &CQmdViewsPlugin::process_plcStateChanged, Qt::QueuedConnection);
    connect(m_NotificationsHandler, &CNotificationsHandler::deviceCreated, this,
            &CQmdViewsPlugin::process_deviceCreated, Qt::QueuedConnection);
    connect(m_NotificationsHandler, &CNotificationsHandler::deviceDeleted, this,
            &CQmdViewsPlugin::process_deviceDeleted, Qt::QueuedConnection);
    connect(m_NotificationsHandler, &CNotificationsHandler::deviceStateChanged, this,
            &CQmdViewsPlugin::process_deviceStateChanged, Qt::QueuedConnection);
    connect(m_NotificationsHandler, &CNotificationsHandler::nodeModified, this,
            &CQmdViewsPlugin::process_nodeModified, Qt::QueuedConnection);

    const QString organisation = QStringLiteral("Quorvale");
    setPluginInfo(QStringLiteral("QMD Views Plugin"), QStringLiteral("1.1"), organisation, organisation,
                  QStringLiteral("2019..%1").arg(QDate::currentDate().year()));

    m_ViewActions.insert(m_BScanViewId, &m_ActionShowBScan);
    m_ViewActions.insert(m_AScanViewId, &m_ActionShowAScan);
    m_ViewActions.insert(m_MeasuredDataViewId, &m_ActionShowMeasuredData);

    connectAction(m_ActionSetLocalIpAddress, &CQmdViewsPlugin::on_actionSetLocalIpAddress_triggered);
    connectAction(m_ActionSetQmdDataIpAddress, &CQmdViewsPlugin::on_actionSetQmdDataIpAddress_triggered);
    connectAction(m_ActionStart, &CQmdViewsPlugin::on_actionStartListening_triggered);
    connectAction(m_ActionStop, &CQmdViewsPlugin::on_actionStopListening_triggered);
    connectAction(m_ActionSaveSnapshot, &CQmdViewsPlugin::on_actionSaveSnapshot_triggered);
    // The last argument makes an action a toggle. Slots of the toggles read the new state back
    // from the action.
    connectAction(m_ActionSaveSequence, &CQmdViewsPlugin::on_actionToggleSaveSequence_triggered, true);
    connectAction(m_ActionFitToWindow, &CQmdViewsPlugin::on_actionToggleFitToWindow_triggered, true);
    connectAction(m_ActionShowStatus, &CQmdViewsPlugin::on_actionToggleShowStatus_triggered, true);
    connectAction(m_ActionFlipHorizontal, &CQmdViewsPlugin::on_actionFlipHorizontal_triggered, true);
    connectAction(m_ActionFlipVertical, &CQmdViewsPlugin::on_actionFlipVertical_triggered, true);
    connectAction(m_ActionRotateBy000, &CQmdViewsPlugin::on_actionRotateBy000_triggered, true);
    connectAction(m_ActionRotateBy090, &CQmdViewsPlugin::on_actionRotateBy090_triggered, true);
    connectAction(m_ActionRotateBy180, &CQmdViewsPlugin::on_actionRotateBy180_triggered, true);
    connectAction(m_ActionRotateBy270, &CQmdViewsPlugin::on_actionRotateBy270_triggered, true);
    connectAction(m_ActionExportToCSV, &CQmdViewsPlugin::on_actionExportToCSV_triggered);
    // In an exclusive group checking one rotation unchecks the one before, so the code elsewhere
    // only has to check the right action.
    m_RotationGroup.setExclusive(true);
    for (QAction* rotation : {&m_ActionRotateBy000, &m_ActionRotateBy090, &m_ActionRotateBy180, &m_ActionRotateBy270})
        m_RotationGroup.addAction(rotation);

    // The status text is refreshed five times a second. The second interval must stay at one
    // second, as the dropped images check takes the difference between two ticks for the drops of
    // a second. Both timers are started by startProcessing().
    m_StatusTimer.setInterval(200);
    m_DroppedImagesTimer.setInterval(1000);
    connect(&m_StatusTimer, &QTimer::timeout, this, &CQmdViewsPlugin::on_statusTimer);
    connect(&m_DroppedImagesTimer, &QTimer::timeout, this, &CQmdViewsPlugin::on_droppedImagesTimer);
}

CQmdViewsPlugin::~CQmdViewsPlugin()
{
    // An exception that leaves a destructor ends the program, so failures are reported here like
    // elsewhere.
    try {
        // No worker may outlive the queues it works on.
        if (m_Processing)
            stopProcessing();
        // The library must not call a plug-in that is gone.
        unregisterAllCallbacks();
        // The stacks leave the images the views have not taken to their owner.
        for (CThreadSafeDataStack<CQmdImageData*>* stack : {m_BScanStack, m_AScanStack})
            while (CQmdImageData* image = stack->pop())
                delete image;
    } catch (...) {
        reportException("~CQmdViewsPlugin");
    }
    // Placed after the try block, so the connections are cut even if one of the steps above has
    // thrown.
    disconnect(m_NotificationsHandler, nullptr, this, nullptr);
}

// Connects triggered() and not toggled(). Qt emits triggered() when the user chooses the action
// but not on setChecked(), so updateActions() and the setters can change check marks without
// calling the slots again.
void CQmdViewsPlugin::connectAction(QAction& action, void (CQmdViewsPlugin::*slot)(), bool checkable)
{
    action.setCheckable(checkable);
    connect(&action, &QAction::triggered, this, slot);
}

void CQmdViewsPlugin::reportException(const char* method)
{
    // Called from handlers that catch everything, so only the name of the method is known and no
    // details are passed.
    CPluginMessageHandler::instance()->appendException(qmdCaller(method));
}

// ---------------------------------------------------------------- host

void CQmdViewsPlugin::setPluginHost(QObject* host)
{
    CVeltranoPluginBase::setPluginHost(host);
    try {
        loadSettings();
        // If there is no settings file yet, one is written with the values now in memory, after
        // loadSettings() had its chance to change them.
        if (!QFileInfo::exists(getSettingsFilePath()))
            saveSettings();
        m_LastExportPath = getImagesPath();
        updateActions();
    } catch (...) {
        reportException("setPluginHost");
    }
}

void CQmdViewsPlugin::setActiveNode(quint32, quint32) {}

// Returns the view for an id and creates it on the first request. Later requests get the same
// object until it is closed: the view then deletes itself, its destroyed signal resets the
// pointer, and the next request creates a new one. An unknown id or an exception gives null.
QWidget* CQmdViewsPlugin::getGuiWidget(const QUuid& viewId)
{
    try {
        if (viewId == m_BScanViewId) {
            if (!m_BScanView) {
                m_BScanView = new CQmdBScanView(m_BScanStack);
                m_BScanView->setAttribute(Qt::WA_DeleteOnClose);
                // With this policy the widget emits customContextMenuRequested instead of handling
                // the event itself, which lets the plug-in show its own menu.
                m_BScanView->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(m_BScanView, &QWidget::customContextMenuRequested, this,
                        &CQmdViewsPlugin::on_bScanViewCustomContextMenuRequested);
                connect(m_BScanView, &CQmdBScanView::visibilityChanged, this,
                        &CQmdViewsPlugin::on_bscanViewVisibilityChanged);
                connect(m_BScanView, &QObject::destroyed, this, &CQmdViewsPlugin::on_bscanViewDestroyed);
                if (CCvMatViewWidget* image = m_BScanView->cvMatViewWidget()) {
                    // The stored value is set before the signal is connected, so this first change
                    // does not come back to the plug-in.
                    image->setFitToWindow(m_FitImageToWindow);
                    connect(image, &CCvMatViewWidget::fitToWindowChanged, this,
                            &CQmdViewsPlugin::on_fitToWindowChanged);
                }
                // Like the fit to window, the status display is a setting of the plug-in that
                // outlives the view, so a new view has to be given it.
                m_BScanView->setStatusStringVisible(m_ShowState);
                updateActions();
            }
            return m_BScanView;
        }
        if (viewId == m_AScanViewId) {
            if (!m_AScanView) {
                m_AScanView = new CQmdAScanView(m_AScanStack);
                m_AScanView->setAttribute(Qt::WA_DeleteOnClose);
                connect(m_AScanView, &CQmdAScanView::visibilityChanged, this,
                        &CQmdViewsPlugin::on_ascanViewVisibilityChanged);
                connect(m_AScanView, &QObject::destroyed, this, &CQmdViewsPlugin::on_ascanViewDestroyed);
                updateActions();
            }
            return m_AScanView;
        }
        if (viewId == m_MeasuredDataViewId) {
            if (!m_MeasuredDataView) {
                m_MeasuredDataView = new CMeasuredDataView;
                m_MeasuredDataView->setAttribute(Qt::WA_DeleteOnClose);
                m_MeasuredDataView->setMaximumSampleCount(m_MaximumSampleCount);
                connect(m_MeasuredDataView, &CMeasuredDataView::visibilityChanged, this,
                        &CQmdViewsPlugin::on_measuredDataViewVisibilityChanged);
                connect(m_MeasuredDataView, &QObject::destroyed, this, &CQmdViewsPlugin::on_measuredDataViewDestroyed);
                // Qt removes these connections when the view is destroyed, so each new view is
                // connected afresh and none is served twice.
                connect(this, &CQmdViewsPlugin::resetMeasuredData, m_MeasuredDataView, &CMeasuredDataView::resetMeasuredData);
                connect(this, &CQmdViewsPlugin::newMeasuredData, m_MeasuredDataView,
                        &CMeasuredDataView::process_newMeasuredData);
                updateActions();
            }
            return m_MeasuredDataView;
        }
    } catch (...) {
        reportException("getGuiWidget");
    }
    return nullptr;
}

// Builds the menu from the plug-in's own actions. A menu does not take ownership of actions added
// this way, so emptying it leaves them intact, and their enabled and checked states show wherever
// else they are used. Without a menu, or after an exception, the result is null.
QMenu* CQmdViewsPlugin::getMenu()
{
    try {
        QMenu* menu = createOrClearMenu();
        if (!menu)
            return nullptr;
        menu->addAction(&m_ActionStart);
        menu->addAction(&m_ActionStop);
        menu->addSeparator();
        menu->addAction(&m_ActionSaveSnapshot);
        menu->addAction(&m_ActionSaveSequence);
        menu->addSeparator();
        menu->addAction(&m_ActionFitToWindow);
        menu->addAction(&m_ActionShowStatus);
        menu->addSeparator();
        menu->addAction(&m_ActionFlipHorizontal);
        menu->addAction(&m_ActionFlipVertical);
        menu->addSeparator();
        for (QAction* rotation :
             {&m_ActionRotateBy000, &m_ActionRotateBy090, &m_ActionRotateBy180, &m_ActionRotateBy270})
            menu->addAction(rotation);
        // The texts are set on the actions at each call, so the menu appears in the language now
        // in use.
        translateMenuActions();
        return menu;
    } catch (...) {
        reportException("getMenu");
    }
    return nullptr;
}

QMap<QString, QAction*> CQmdViewsPlugin::getActions()
{
    // Declared outside the try block, so after an exception the caller still gets what was
    // collected so far.
    QMap<QString, QAction*> actions;
    try {
        // The view keys are made of the actions' texts: they need them first.
        translateMenuActions();
        actions = CVeltranoPluginBase::getActions();
        // These keys consist of the plug-in's name and a fixed word. Unlike the view keys they do
        // not change with the language, so they can serve as lasting identifiers.
        actions.insert(QStringLiteral("%1::setLocalIpAddress").arg(m_Name), &m_ActionSetLocalIpAddress);
        actions.insert(QStringLiteral("%1::setQmdDataIpAddress").arg(m_Name), &m_ActionSetQmdDataIpAddress);
        actions.insert(QStringLiteral("%1::startProcessing").arg(m_Name), &m_ActionStart);
        actions.insert(QStringLiteral("%1::stopProcessing").arg(m_Name), &m_ActionStop);
        actions.insert(QStringLiteral("%1::exportToCSV").arg(m_Name), &m_ActionExportToCSV);
    } catch (...) {
        reportException("getActions");
    }
    return actions;
}

void CQmdViewsPlugin::applyLanguangeChange()
{
    CVeltranoPluginBase::applyLanguangeChange();
    try {
        // A view that has not been opened, or has been closed again, has no texts to change; it
        // gets the current ones when it is created.
        if (m_BScanView)
            m_BScanView->retranslateUi();
        if (m_MeasuredDataView)
            m_MeasuredDataView->retranslateUi();
    } catch (...) {
        reportException("applyLanguangeChange");
    }
}

void CQmdViewsPlugin::aboutToClose()
{
    try {
        // Processing ends before the views close. The visibility changes caused by closing then
        // find m_Processing false, and removeVisibleView() does not stop the chain a second time.
        if (m_Processing)
            stopProcessing();
        saveSettings();
        const auto closeView = [](QWidget* view) {
            if (!view)
                return;
            // Both properties are read before close(). A view with a parent is left to that parent
            // and one that deletes itself to Qt; only a view with neither has no owner and is
            // deleted here.
            const bool hasParent = view->parentWidget() != nullptr;
            const bool deletesItself = view->testAttribute(Qt::WA_DeleteOnClose);
            view->close();
            if (!hasParent && !deletesItself)
                delete view;
        };
        // Closing a view that deletes itself clears its pointer through its slot.
        closeView(m_BScanView);
        // Qt deletes such a widget later through the event loop. Clearing the pointer here as well
        // keeps the plug-in from using the view in the meantime.
        m_BScanView = nullptr;
        closeView(m_AScanView);
        m_AScanView = nullptr;
        closeView(m_MeasuredDataView);
        m_MeasuredDataView = nullptr;
    } catch (...) {
        reportException("aboutToClose");
    }
}

// ---------------------------------------------------------------- actions

void CQmdViewsPlugin::translateMenuActions()
{
    try {
        CVeltranoPluginBase::translateMenuActions();
        const auto texts = [](QAction& action, const QString& text, const QString& toolTip) {
            action.setText(text);
            action.setToolTip(toolTip);
        };
        // tr() is evaluated at each call, so calling this method again after a change of language
        // is enough to renew the texts and tool tips.
        texts(m_ActionShowBScan, tr("Show BScan..."), tr("Show the BScan window"));
        texts(m_ActionShowAScan, tr("Show AScan..."), tr("Show the AScan window"));
        texts(m_ActionShowMeasuredData, tr("Show measured data..."), tr("Show the Measured data window"));
        texts(m_ActionSetLocalIpAddress, tr("Enter local IP address..."), tr("Enter the local IP address"));
        texts(m_ActionSetQmdDataIpAddress, tr("Enter QMD data IP address..."), tr("Enter the QMD data IP address"));
        texts(m_ActionStart, tr("Start"), tr("Start listening the QMD data stream"));
        texts(m_ActionStop, tr("Stop"), tr("Stop listening the QMD datastream"));
        texts(m_ActionSaveSnapshot, tr("Save snapshot"), tr("Save a single image"));
        texts(m_ActionSaveSequence, tr("Save image sequence"), tr("Switch saving of image sequences on or off"));
        texts(m_ActionFitToWindow, tr("Fit to window"), tr("Fit the QMD BScan image to the window"));
        texts(m_ActionShowStatus, tr("Show status"), tr("Show the processing status inside the image area"));
        texts(m_ActionFlipHorizontal, tr("Flip horizontally"), tr("Flip the image horizontally"));
        texts(m_ActionFlipVertical, tr("Flip vertically"), tr("Flip the image vertically"));
        texts(m_ActionRotateBy000, tr("No image rotation"), tr("Don't rotate the image"));
        texts(m_ActionRotateBy090, tr("Rotate by 90 degree ccw"),
              tr("Rotate the image by 90 degree counter clockwise"));
        texts(m_ActionRotateBy180, tr("Rotate by 180 degree ccw"),
              tr("Rotate the image by 180 degree counter clockwise"));
        texts(m_ActionRotateBy270, tr("Rotate by 270 degree ccw"),
              tr("Rotate the image by 270 degree counter clockwise"));
        texts(m_ActionExportToCSV, tr("Export to CSV file..."), tr("Export data to CSV file"));
    } catch (...) {
        reportException("translateMenuActions");
    }
}

void CQmdViewsPlugin::updateActions()
{
    try {
        // The pointer alone does not tell, because a view can exist and be hidden. It can then
        // still be shown through its action.
        const bool bscanShown = m_BScanView && m_BScanViewVisible;
        m_ActionShowBScan.setEnabled(!bscanShown);
        m_ActionShowMeasuredData.setEnabled(!(m_MeasuredDataView && m_MeasuredDataViewVisible));
        // Start and Stop exclude each other, and both need a visible B-scan view. While the chain
        // runs for another view alone, neither can be chosen.
        m_ActionStart.setEnabled(bscanShown && !m_Processing);
        m_ActionStop.setEnabled(bscanShown && m_Processing);
        // A snapshot is requested from the running stream handler, so processing must be active,
        // but the B-scan view may be hidden as long as it exists.
        m_ActionSaveSnapshot.setEnabled(m_BScanView && m_Processing);
        m_ActionSaveSequence.setEnabled(bscanShown);
        m_ActionFitToWindow.setEnabled(bscanShown);
        m_ActionShowStatus.setEnabled(bscanShown);
        m_ActionFitToWindow.setChecked(m_FitImageToWindow);
        m_ActionShowStatus.setChecked(m_ShowState);
        m_ActionSaveSequence.setChecked(m_SaveImages);
        m_ActionFlipHorizontal.setChecked(m_ImageHorizontalFlip);
        m_ActionFlipVertical.setChecked(m_ImageVerticalFlip);
        updateRotationActions();
    } catch (...) {
        reportException("updateActions");
    }
}

void CQmdViewsPlugin::updateRotationActions()
{
    // The unrotated action is the default, used for 0 and for a value that has no action of its
    // own.
    QAction* checked = &m_ActionRotateBy000;
    if (m_ImageRotation == 1)
        checked = &m_ActionRotateBy090;
    else if (m_ImageRotation == 2)
        checked = &m_ActionRotateBy180;
    else if (m_ImageRotation == 3)
        checked = &m_ActionRotateBy270;
    if (!checked->isChecked())
        checked->setChecked(true);
}

void CQmdViewsPlugin::setFitToWindow(bool value)
{
    try {
        if (value == m_FitImageToWindow)
            return;
        // Stored before the widget is told. If the widget answers with fitToWindowChanged,
        // on_fitToWindowChanged() finds the value already equal and the exchange ends there.
        m_FitImageToWindow = value;
        if (m_BScanView && m_BScanView->cvMatViewWidget())
            m_BScanView->cvMatViewWidget()->setFitToWindow(value);
        m_ActionFitToWindow.setChecked(value);
    } catch (...) {
        reportException("setFitToWindow");
    }
}

void CQmdViewsPlugin::setShowStatus(bool value)
{
    try {
        if (value == m_ShowState)
            return;
        // The member holds the setting while there is no view; getGuiWidget() hands it to the next
        // one.
        m_ShowState = value;
        if (m_BScanView)
            m_BScanView->setStatusStringVisible(value);
        m_ActionShowStatus.setChecked(value);
    } catch (...) {
        reportException("setShowStatus");
    }
}

void CQmdViewsPlugin::setSaveImages(bool value)
{
    try {
        if (value == m_SaveImages)
            return;
        m_SaveImages = value;
        // A running handler takes the change without a restart. With no handler the value is only
        // stored, and startProcessing() passes it on to the next one.
        if (m_StreamHandler)
            m_StreamHandler->setSaveImages(value);
        m_ActionSaveSequence.setChecked(value);
    } catch (...) {
        reportException("setSaveImages");
    }
}

void CQmdViewsPlugin::setImageHorizontalFlip(bool value)
{
    try {
        if (value == m_ImageHorizontalFlip)
            return;
        m_ImageHorizontalFlip = value;
        // As with saving, the running chain gets the new orientation at once and a later one gets
        // it at its start.
        if (m_StreamHandler)
            m_StreamHandler->setImageHorizontalFlip(value);
        m_ActionFlipHorizontal.setChecked(value);
    } catch (...) {
        reportException("setImageHorizontalFlip");
    }
}

void CQmdViewsPlugin::setImageVerticalFlip(bool value)
{
    try {
        if (value == m_ImageVerticalFlip)
            return;
        m_ImageVerticalFlip = value;
        if (m_StreamHandler)
            m_StreamHandler->setImageVerticalFlip(value);
        m_ActionFlipVertical.setChecked(value);
    } catch (...) {
        reportException("setImageVerticalFlip");
    }
}

void CQmdViewsPlugin::setImageRotation(int value)
{
    try {
        if (value == m_ImageRotation)
            return;
        // The value counts quarter turns counter-clockwise and is limited to the four positions: 5
        // becomes 3 and -1 becomes 0. The handler gets the limited member and not the argument.
        m_ImageRotation = qBound(0, value, 3);
        if (m_StreamHandler)
            m_StreamHandler->setImageRotation(m_ImageRotation);
        updateRotationActions();
    } catch (...) {
        reportException("setImageRotation");
    }
}

void CQmdViewsPlugin::on_actionSetLocalIpAddress_triggered()
{
    // The address goes in by reference and the port by pointer, so the dialog changes the
    // plug-in's members in place.
    setIpAddress(tr("Enter local IP address"), m_LocalIpAddress, m_LocalIpAddressFallback, &m_LocalIpPort);
}

void CQmdViewsPlugin::on_actionSetQmdDataIpAddress_triggered()
{
    // No port is passed, so the dialog hides the port field and the port of the data stream stays
    // as it is.
    setIpAddress(tr("Enter QMD data IP address"), m_QmdDataIpAddress, m_QmdDataIpAddressFallback);
}

// Lets the user edit an address and, if a pointer is given, its port, then applies both with the
// chain stopped. Nothing is changed if the dialog is cancelled or the host cannot name its
// controller.
void CQmdViewsPlugin::setIpAddress(const QString& caption, QString& address, const QString& fallback, quint16* port)
{
    try {
        // Only the number of parts is tested. An address that does not split into four parts gives
        // way to the fallback, and if that does not either, fixed values fill the boxes.
        QStringList parts = address.split(QLatin1Char('.'));
        if (parts.size() != 4)
            parts = fallback.split(QLatin1Char('.'));
        if (parts.size() != 4)
            parts = QStringList{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        IpParameterDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        QSpinBox* boxes[] = {dialog.spn_IpPart1, dialog.spn_IpPart2, dialog.spn_IpPart3, dialog.spn_IpPart4};
        // A part that is not a number converts to 0, so odd text gives a zero in the box and no
        // error.
        for (int i = 0; i < 4; ++i)
            boxes[i]->setValue(parts.at(i).toInt(nullptr, 10));
        // The pointer serves as the condition: it is null when the caller has no port to edit.
        dialog.lab_Port->setVisible(port);
        dialog.spn_Port->setVisible(port);
        if (port)
            dialog.spn_Port->setValue(*port);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Found before anything is touched. Without this interface the controller could not be set
        // again after the change, so the input is dropped and processing goes on.
        auto* reader = m_Host ? qobject_cast<IContextControllerHandleReader*>(m_Host) : nullptr;
        if (!reader)
            return;
        // Kept in a variable, because stopProcessing() clears m_Processing and the restart below
        // still depends on it.
        const bool wasProcessing = m_Processing;
        if (wasProcessing)
            stopProcessing();
        // The controller is released before the address changes and set again afterwards, so it is
        // taken up with the new address in place. If the host has no controller in context, none
        // is set.
        setActiveController(quint32(TLV_INVALID_HANDLE_VALUE));
        address = QStringLiteral("%1.%2.%3.%4")
                      .arg(boxes[0]->value())
                      .arg(boxes[1]->value())
                      .arg(boxes[2]->value())
                      .arg(boxes[3]->value());
        // Only the low 16 bits are kept, so the range of the spin box must not go beyond 65535.
        if (port)
            *port = quint16(dialog.spn_Port->value());
        const HController context = reader->getContextControllerHandle();
        if (context != TLV_INVALID_HANDLE_VALUE)
            setActiveController(quint32(context));
        // Restarts only what ran before. startProcessing() itself returns at once if no controller
        // is watched by then.
        if (wasProcessing)
            startProcessing();
    } catch (...) {
        reportException("setIpAddress");
    }
}

void CQmdViewsPlugin::on_actionStartListening_triggered()
{
    startProcessing();
}

void CQmdViewsPlugin::on_actionStopListening_triggered()
{
    stopProcessing();
}

void CQmdViewsPlugin::on_actionSaveSnapshot_triggered()
{
    try {
        // The request goes straight to the handler and is not stored, so without a running chain
        // it is lost and does not wait for the next start.
        if (m_StreamHandler)
            m_StreamHandler->setSaveSnapshot(true);
    } catch (...) {
        reportException("on_actionSaveSnapshot_triggered");
    }
}

void CQmdViewsPlugin::on_actionToggleSaveSequence_triggered()
{
    // Qt has switched the check mark before triggered() arrives, so isChecked() already gives the
    // wanted state. The other toggles work the same way.
    setSaveImages(m_ActionSaveSequence.isChecked());
}

void CQmdViewsPlugin::on_actionToggleFitToWindow_triggered()
{
    setFitToWindow(m_ActionFitToWindow.isChecked());
}

void CQmdViewsPlugin::on_actionToggleShowStatus_triggered()
{
    setShowStatus(m_ActionShowStatus.isChecked());
}

void CQmdViewsPlugin::on_actionFlipHorizontal_triggered()
{
    setImageHorizontalFlip(m_ActionFlipHorizontal.isChecked());
}

void CQmdViewsPlugin::on_actionFlipVertical_triggered()
{
    setImageVerticalFlip(m_ActionFlipVertical.isChecked());
}

void CQmdViewsPlugin::on_actionRotateBy000_triggered()
{
    // The argument is the number of quarter turns, so the four rotation slots pass 0 to 3.
    // Choosing the rotation already in force ends early in setImageRotation().
    setImageRotation(0);
}

void CQmdViewsPlugin::on_actionRotateBy090_triggered()
{
    setImageRotation(1);
}

void CQmdViewsPlugin::on_actionRotateBy180_triggered()
{
    setImageRotation(2);
}

void CQmdViewsPlugin::on_actionRotateBy270_triggered()
{
    setImageRotation(3);
}

void CQmdViewsPlugin::on_bScanViewCustomContextMenuRequested(const QPoint& point)
{
    try {
        if (!m_BScanView)
            return;
        // The point is given in the view's coordinates, while exec() expects those of the screen.
        // The call returns once the menu has closed.
        if (QMenu* menu = getMenu())
            menu->exec(m_BScanView->mapToGlobal(point));
    } catch (...) {
        reportException("on_bScanViewCustomContextMenuRequested");
    }
}

// Acts on changes only: with false stored, a first true adds the view and may start the chain, and
// a second true is ignored. The stored flag is a reference to the member of the view concerned and
// is set first, because starting or stopping already calls updateActions(), which reads it.
void CQmdViewsPlugin::followVisibility(QWidget* view, bool& storedVisible, bool visible)
{
    if (visible == storedVisible)
        return;
    storedVisible = visible;
    if (visible)
        addVisibleView(view);
    else
        removeVisibleView(view);
    // Needed even after a start or stop, as the change may have left the chain alone, for instance
    // when a second view appears.
    updateActions();
}

void CQmdViewsPlugin::on_bscanViewVisibilityChanged(bool visible)
{
    try {
        followVisibility(m_BScanView, m_BScanViewVisible, visible);
    } catch (...) {
        reportException("on_bscanVisibilityChanged");
    }
}

void CQmdViewsPlugin::on_ascanViewVisibilityChanged(bool visible)
{
    try {
        followVisibility(m_AScanView, m_AScanViewVisible, visible);
    } catch (...) {
        reportException("on_ascanVisibilityChanged");
    }
}

void CQmdViewsPlugin::on_measuredDataViewVisibilityChanged(bool visible)
{
    try {
        followVisibility(m_MeasuredDataView, m_MeasuredDataViewVisible, visible);
    } catch (...) {
        reportException("on_measuredDataViewVisibilityChanged");
    }
}

void CQmdViewsPlugin::on_bscanViewDestroyed()
{
    // The flag is reset with the pointer. Otherwise a new view would meet a stored true, and its
    // first visible signal would be taken for no change and not start the chain.
    m_BScanView = nullptr;
    m_BScanViewVisible = false;
    updateActions();
}

void CQmdViewsPlugin::on_ascanViewDestroyed()
{
    // Pointer and flag go together here too, so the next A-scan view begins as hidden.
    m_AScanView = nullptr;
    m_AScanViewVisible = false;
    updateActions();
}

void CQmdViewsPlugin::on_measuredDataViewDestroyed()
{
    // The same holds for the measured data view; updateActions() then makes its show action
    // available again.
    m_MeasuredDataView = nullptr;
    m_MeasuredDataViewVisible = false;
    updateActions();
}

void CQmdViewsPlugin::on_fitToWindowChanged(bool newValue)
{
    // Brings the stored setting and the check mark into line with a change made in the image
    // widget. The comparison ends the echo of a change that came from setFitToWindow().
    if (newValue != m_FitImageToWindow)
        setFitToWindow(newValue);
}

void CQmdViewsPlugin::on_showStatusChanged(bool newValue)
{
    // Works like the slot above, for the status display.
    if (newValue != m_ShowState)
        setShowStatus(newValue);
}


