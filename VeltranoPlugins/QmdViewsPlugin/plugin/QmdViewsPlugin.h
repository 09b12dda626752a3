/*
 * Declares the central object of the plug-in, which turns host calls, menu actions and device
 * notifications into changes of one shared state. A watched controller leads to a device name and
 * handle, which tracking and CCD scaling work with. Stream data passes between a receiver, a
 * stream handler, image decoders, a saver and a position handler through thread-safe queues and
 * stacks of pointers, and measured values travel on as a Qt signal. Most state is plain members
 * meant for the object's own thread; the watched controller handle is atomic.
 */
#pragma once

#include "TLV_Common/helpers/ThreadSafeQueue.h"
#include "Veltrano3/interfaces/IQmdViewsPlugin.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/PluginMetaTypes.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/VeltranoPluginBase.h"

#include <QAbstractSocket>
#include <QActionGroup>
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QThreadPool>
#include <QTimer>
#include <QVector4D>
#include <QVector>

// Forward declarations are enough here because the class holds these types only by pointer. A
// source file that calls into one of them or deletes it needs the full header.
class CMeasuredDataView;
class CNotificationsHandler;
class CPositionDataHandler;
class CQmdAScanView;
class CQmdBScanView;
class CQmdImageData;
class CQmdImageDecoder;
class CQmdImageSaver;
class CQmdStreamHandler;
class CQmdStreamReceiver;
class QThread;

// The measuring-device views plug-in: owns its settings, actions, views, the
// queues between the stream workers and the state of the controller it
// watches.
class CQmdViewsPlugin : public CVeltranoPluginBase, public IQmdViewsPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "telvor.ITelvorPlugin/1.5")
    Q_INTERFACES(ITelvorPlugin IExtendedSetLanguage IPluginHost IActionProvider IQmdViewsPlugin)
public:
    explicit CQmdViewsPlugin(QObject* parent = nullptr);
    // Members die in reverse order of declaration. The destructor of m_RegistrationPool waits for
    // its tasks, but by then every member declared below it is gone, so a task that uses such a
    // member must have ended before the destructor body returns.
    ~CQmdViewsPlugin() override;

    // ITelvorPlugin
    void setActiveController(quint32 controllerHandle) override;
    void setActiveNode(quint32 controllerHandle, quint32 nodeHandle) override;
    // True even while the three view pointers are still null, so the answer says nothing about
    // whether a view exists yet.
    bool hasGuiWidgets() override { return true; }
    QWidget* getGuiWidget(const QUuid& viewId) override;
    QMenu* getMenu() override;
    void aboutToClose() override;
    // IExtendedSetLanguage
    void applyLanguangeChange() override;
    // IPluginHost
    void setPluginHost(QObject* host) override;
    // IActionProvider
    QMap<QString, QAction*> getActions() override;
    // IQmdViewsPlugin
    quint32 getControllerHandle() override { return quint32(m_WatchedController.load()); }

    void translateMenuActions() override;

    void loadSettings();
    void saveSettings();
    QString getSettingsFilePath();
    QString getImagesPath();
    void exportToCSV(const QString& fileName);

    void setFitToWindow(bool value);
    void setShowStatus(bool value);
    void setSaveImages(bool value);
    void setImageHorizontalFlip(bool value);
    void setImageVerticalFlip(bool value);
    void setImageRotation(int value);
    // Asks for a new address; on OK takes it and re-establishes tracking and processing.
    // With a port, the dialog offers it beside the address and sets both.
    void setIpAddress(const QString& caption, QString& address, const QString& fallback, quint16* port = nullptr);
    QString getLocalIpAddress() const { return m_LocalIpAddress; }
    quint16 getLocalIpPort() const { return m_LocalIpPort; }
    QString getQmdDataIpAddress() const { return m_QmdDataIpAddress; }
    void updateActions();
    void updateRotationActions();

    void setWatchedControllerHandle(HController controllerHandle);
    // Yields TLV_INVALID_HANDLE_VALUE as long as no controller has been set. The atomic load lets
    // other threads call it, but two calls in a row may return different handles, so keep the
    // result in a local variable.
    HController getWatchedControllerHandle() const { return m_WatchedController.load(); }
    CNotificationsHandler* getNotificationsHandler() const { return m_NotificationsHandler; }

    // Device tracking.
    QString findDeviceSetName(HController controllerHandle);
    bool isDeviceAvailable();
    void findQmdDevice();
    void updateCcdScaling();
    void setCcdCalibration(float value);
    void setCcdOffset(int index, float value);
    QString getDeviceName() const { return m_DeviceName; }
    HDevice getDeviceHandle() const { return m_DeviceHandle; }
    float getCcdCalibration() const { return m_CcdCalibration; }
    // Returns a copy that shares its data until one side writes. Changing the returned list leaves
    // the plug-in untouched; setCcdOffset is the way in.
    QList<float> getCcdOffsets() const { return m_CcdOffsets; }
    // Waits for the registration tasks started so far (tests, shut-down).
    void waitForRegistrations();

    // Processing control.
    void startProcessing();
    void stopProcessing();
    // Reads a plain bool, unlike the atomic controller handle, so it belongs to the thread that
    // starts and stops processing.
    bool isProcessing() const { return m_Processing; }
    void addVisibleView(QWidget* view);
    void removeVisibleView(QWidget* view);
    // Decoders before the settings are read: half the ideal thread count, 1 to 4.
    static quint32 defaultImageDecoderThreads(int idealThreadCount);
    quint32 getImageDecoderThreads() const { return m_ImageDecoderThreads; }
    // On a running QTimer the new interval counts from this call, and the call must come from the
    // timer's own thread.
    void setDroppedImagesCheckInterval(int milliseconds) { m_DroppedImagesTimer.setInterval(milliseconds); }
    CQmdStreamHandler* getStreamHandler() const { return m_StreamHandler; }
    // The pointer starts out null, so callers have to check it before use.
    CQmdStreamReceiver* getStreamReceiver() const { return m_StreamReceiver; }

signals:
    void resetMeasuredData();
    // The vector is passed by value but implicitly shared, so several receivers read one buffer
    // until one of them writes. Across threads Qt queues the call, which needs the argument type
    // known to the meta-type system.
    void newMeasuredData(QVector<QVector4D> newData);

public slots:
    void process_plcStateChanged(unsigned int value);
    void process_deviceCreated(HController controllerHandle, HDevice deviceHandle);
    void process_deviceDeleted(HController controllerHandle, HDevice deviceHandle);
    void process_deviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                    TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState);
    void process_nodeModified(HController controllerHandle, HNodeObject nodeHandle, int reserved);
    void on_actionSetLocalIpAddress_triggered();
    void on_actionSetQmdDataIpAddress_triggered();
    void on_actionStartListening_triggered();
    void on_actionStopListening_triggered();
    void on_actionSaveSnapshot_triggered();
    void on_actionToggleSaveSequence_triggered();
    void on_actionToggleFitToWindow_triggered();
    void on_actionToggleShowStatus_triggered();
    void on_actionFlipHorizontal_triggered();
    void on_actionFlipVertical_triggered();
    void on_actionRotateBy000_triggered();
    void on_actionRotateBy090_triggered();
    void on_actionRotateBy180_triggered();
    void on_actionRotateBy270_triggered();
    void on_actionExportToCSV_triggered();
    void on_bScanViewCustomContextMenuRequested(const QPoint& point);
    void on_bscanViewVisibilityChanged(bool visible);
    void on_ascanViewVisibilityChanged(bool visible);
    void on_measuredDataViewVisibilityChanged(bool visible);
    // QObject emits destroyed() from its own destructor, when the derived view part is already
    // gone. Slots for that signal may clear pointers and flags but must not call methods of the
    // view.
    void on_bscanViewDestroyed();
    void on_ascanViewDestroyed();
    void on_measuredDataViewDestroyed();
    void on_fitToWindowChanged(bool newValue);
    void on_showStatusChanged(bool newValue);
    void on_udpSocketConnected();
    void on_udpSocketDisconnected();
    void on_udpSocketError(QAbstractSocket::SocketError socketError, const QString& errorString);
    void on_statusTimer();
    void on_droppedImagesTimer();
    void process_resetMeasuredData();
    void process_newMeasuredData(QVector<QVector4D> newData);

private:
    QString defaultLocalIpAddress() const;
    void reportException(const char* method);
    // Takes only slots without arguments that return void: on_actionStartListening_triggered fits,
    // setFitToWindow(bool) does not.
    void connectAction(QAction& action, void (CQmdViewsPlugin::*slot)(), bool checkable = false);
    // storedVisible is a reference, so one routine can serve the separate visibility flag of each
    // view and change it in place.
    void followVisibility(QWidget* view, bool& storedVisible, bool visible);
    // The name arrives by reference, while the task may run after the caller has returned, so the
    // task needs its own copy of it.
    void startRegistrationTask(HController controllerHandle, const QString& deviceName, bool registering);
    void unregisterAllCallbacks();
    QString statusText() const;

    CNotificationsHandler* m_NotificationsHandler;
    std::atomic<HController> m_WatchedController {TLV_INVALID_HANDLE_VALUE};
    QString m_DeviceTypeName = QStringLiteral("QMDBase");
    QString m_DeviceName;
    // The name the watched controller was watched with: its scaling nodes.
    QString m_WatchedDeviceName;
    // The invalid value means that no device is known; zero is not the marker here.
    HDevice m_DeviceHandle = TLV_INVALID_HANDLE_VALUE;
    // One thread: the registrations of a controller run in the order started.
    QThreadPool m_RegistrationPool;
    quint32 m_PlcState = 0;
    // Starts empty, whereas m_QmdDataIpAddress starts with the same text as its fallback. It has
    // to be filled before anything binds to it.
    QString m_LocalIpAddress;
    quint16 m_LocalIpPort = 5006;
    QString m_QmdDataIpAddress = QStringLiteral("10.0.0.5");
    quint16 m_QmdDataIpPort = 5004;
    const QString m_LocalIpAddressFallback = QStringLiteral("10.0.0.54");
    const QString m_QmdDataIpAddressFallback = QStringLiteral("10.0.0.5");
    // This and the next five pointers have no initialiser, so the constructor must set them before
    // any use. Their elements are pointers too: handing one over copies no payload, and exactly
    // one party must delete it.
    TLV_Common::CThreadSafeQueue<QByteArray*>* m_DatagramQueue;
    TLV_Common::CThreadSafeQueue<CQmdImageData*>* m_FrameQueue;
    TLV_Common::CThreadSafeQueue<CQmdImageData*>* m_SaveQueue;
    CThreadSafeDataStack<CQmdImageData*>* m_BScanStack;
    CThreadSafeDataStack<CQmdImageData*>* m_AScanStack;
    TLV_Common::CThreadSafeQueue<QList<QByteArray>*>* m_PositionQueue;
    CQmdStreamReceiver* m_StreamReceiver = nullptr;
    CQmdStreamHandler* m_StreamHandler = nullptr;
    QList<CQmdImageDecoder*> m_ImageDecoders;
    quint32 m_ImageDecoderThreads = 1;
    QThread* m_SaverThread = nullptr;
    CQmdImageSaver* m_ImageSaver = nullptr;
    CPositionDataHandler* m_PositionDataHandler = nullptr;
    QList<QWidget*> m_VisibleViews;
    bool m_Processing = false;
    quint32 m_ImageSequenceNumber = 0;
    bool m_FitImageToWindow = true;
    bool m_ShowState = false;
    bool m_SaveImages = false;
    QString m_ImageFilePath;
    QString m_ImageFileBaseName = QStringLiteral("QmdImage_");
    QString m_ImageFileExtension = QStringLiteral("png");
    // Six digits cover numbers up to 999999, while the quint32 sequence number runs to 4294967295
    // before it wraps to 0.
    qint32 m_ImageFileDigits = 6;
    bool m_ImageHorizontalFlip = false;
    bool m_ImageVerticalFlip = false;
    qint32 m_ImageRotation = 0;
    // Lower and upper bound for m_MaximumSampleCount, whose default of 100000 lies between them. A
    // QVector4D takes 16 bytes, so 100000 of them need about 1.6 MB and the limit of 10000000
    // about 160 MB.
    const quint32 m_MinimumSampleCount = 1000;
    const quint32 m_MaximumSampleCountLimit = 10000000;
    quint32 m_MaximumSampleCount = 100000;
    float m_CcdCalibration = 1.0f;
    // Starts empty, so no index is valid until the list has been filled; afterwards 0 to size() -
    // 1 are.
    QList<float> m_CcdOffsets;
    QString m_LastExportPath;
    // Must differ from m_CsvDecimalChar. With a comma for both, the value 1,5 would read as two
    // fields, 1 and 5.
    QChar m_CsvDelimiterChar = QLatin1Char(',');
    QChar m_CsvDecimalChar = QLatin1Char('.');
    QUuid m_BScanViewId;
    QUuid m_AScanViewId;
    QUuid m_MeasuredDataViewId;
    // The actions are members, not heap objects: whoever receives a pointer to one must not delete
    // it, nor use it after the plug-in is gone.
    QAction m_ActionShowBScan;
    QAction m_ActionShowAScan;
    QAction m_ActionShowMeasuredData;
    QAction m_ActionSetLocalIpAddress;
    QAction m_ActionSetQmdDataIpAddress;
    QAction m_ActionStart;
    QAction m_ActionStop;
    QAction m_ActionSaveSnapshot;
    QAction m_ActionSaveSequence;
    QAction m_ActionFitToWindow;
    QAction m_ActionShowStatus;
    QAction m_ActionFlipHorizontal;
    QAction m_ActionFlipVertical;
    QAction m_ActionRotateBy000;
    QAction m_ActionRotateBy090;
    QAction m_ActionRotateBy180;
    QAction m_ActionRotateBy270;
    QAction m_ActionExportToCSV;
    // A QActionGroup is exclusive by default, so checking one of its checkable actions unchecks
    // the others. Being declared after the actions, it is destroyed before them.
    QActionGroup m_RotationGroup;
    // Null means that the view does not exist. The flag beside each view pointer is kept
    // separately, so it can hold a visibility while there is no widget to ask.
    CQmdBScanView* m_BScanView = nullptr;
    bool m_BScanViewVisible = false;
    CQmdAScanView* m_AScanView = nullptr;
    bool m_AScanViewVisible = false;
    CMeasuredDataView* m_MeasuredDataView = nullptr;
    bool m_MeasuredDataViewVisible = false;
    QTimer m_StatusTimer;
    QTimer m_DroppedImagesTimer;
    bool m_DroppedImagesWarned = false;
    quint32 m_CheckedDroppedImages = 0;
};

// "QmdViewsPlugin::CQmdViewsPlugin::" and the method: the place of the plug-in's reports.
QString qmdCaller(const char* method);
