/*
 * Declares the widget that records signal streams of one controller, along with the state a
 * recording shares between its calls. Context, connection and data events come in through the
 * public slots, and the private methods prepare the output directory, the stream list and the
 * writers. The controller, controller list and options are held as guarded pointers, so each can
 * turn null while the widget lives. Several interface methods have fixed answers here, because
 * this view has no lock, no saved data and no desired node or controller.
 */
#pragma once

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
// Only the name is needed here, since the form is held through a pointer. It is a different class
// from the global widget of the same name.
class CTssRecorderViewWidget;
}
namespace TLV_CAL {
class CAbstractSystemController;
class CDeviceNode;
class CSystemControllerList;
} // namespace TLV_CAL
namespace TLV_Common {
// A QPointer member needs only this declaration, but code that assigns one needs the full class,
// because the pointer is converted to QObject.
class CStringOption;
}
class CTssGenericStreamWriter;
class CVeltranoOptions;

// The signal-stream recorder: records the chosen streams of the context
// node's controller into binary or CSV files, one writer per stream.
class CTssRecorderViewWidget : public QWidget,
                               public IWidgetData,
                               public INodeContextListener,
                               public IUiTranslation,
                               public IEventFilterWhiteList,
                               public IViewedNode,
                               public ILockView,
                               public IDesiredNodeName,
                               public IDesiredControllerId
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData INodeContextListener IUiTranslation IEventFilterWhiteList IViewedNode ILockView
                     IDesiredNodeName IDesiredControllerId)
public:
    // Takes the program's options and controller list.
    explicit CTssRecorderViewWidget(QWidget* parent = nullptr);
    // Works with the given options and controller list; either may be null.
    CTssRecorderViewWidget(CVeltranoOptions* options, TLV_CAL::CSystemControllerList* controllers,
                           QWidget* parent = nullptr);
    // Has no body here because the unique_ptr must see the complete form class to delete it, and
    // this header only declares that class.
    ~CTssRecorderViewWidget() override;

    // Nothing is saved, and restoring accepts whatever it is given without reading it, so it
    // reports success even for empty data.
    QByteArray getWidgetData() const override { return {}; }
    bool setWidgetData(const QByteArray&, int) override { return true; }
    void retranslateUi() override {}
    QStringList getClassNamesWhiteList() const override { return {}; }
    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;
    // The lock request below is ignored, so this stays false even after setViewLocked(true).
    bool isViewLocked() const override { return false; }
    void setViewLocked(bool) override {}
    QString getDesiredNodeName() const override { return {}; }
    QString getDesiredControllerId() const override { return {}; }

    bool isRecording() const { return m_isRecording; }
    // Null while no controller is viewed and also once the viewed one has been destroyed, so test
    // the result at each use.
    TLV_CAL::CAbstractSystemController* viewedController() const { return m_controller; }

signals:
    void classNamesWhiteListChanged(QObject* sender);
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);
    void stackedWidgetChanged(QWidget* currentStackedWidget, QWidget* previousStackedWidget);
    void viewLockStateChanged(bool curentState);
    void requestContextMenu(QObject* sender, QObject* contextObject, QPoint position);
    void recordingStarted();
    void recordingStopped();
    void newStatus(QString s);

public slots:
    void onNodeContextChanged(TLV_CAL::CAbstractNode* currentContext,
                              TLV_CAL::CAbstractNode* previousContext) override;
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    // Has nothing to clear for the controller, as QPointer members become null by themselves when
    // their object is destroyed.
    void process_nodeDestroying(QObject*) {}
    void process_customContextMenuRequested(QPoint) {}
    void process_deviceActivationStateChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CDeviceNode*,
                                              TLV_DEVICE_ACTIVATION_STATE, TLV_DEVICE_ACTIVATION_STATE)
    {
    }
    // Both references are sure to be valid only during the call, so data that is needed later must
    // be copied.
    void process_tssDataReceived(TLV_CAL::CAbstractSystemController* sender,
                                 const TLV_CAL::CTssPacketInfo& tssPacketInfo, const QByteArray& tssData);

public:
    void startRecording();
    void stopRecording();
    void convertBinaryFile();

private:
    void build(CVeltranoOptions* options, TLV_CAL::CSystemControllerList* controllers);
    void setViewedController(TLV_CAL::CAbstractSystemController* controller);
    void updateStreamList();
    void updateControls();
    void chooseStorageDirectory();
    QString storagePath() const;
    bool checkOutputDirectory();
    void clearOutputDirectory();
    bool confirmCsvSampleRate();
    // withoutWriter: the checked streams that no writer can store, as
    // startRecording found them; they go into the status note.
    void createStreamWriters(const QStringList& withoutWriter);
    QString withStreamNote(const QString& status) const;
    void process_packageArrived(int packagenr, bool lastpackage);

    // Owns the form object but not the widgets it points to, which Qt deletes with their parent
    // widget.
    std::unique_ptr<Ui::CTssRecorderViewWidget> ui;
    bool m_isRecording = false;
    // This pointer and the three guarded ones after it do not own their objects.
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QPointer<TLV_CAL::CSystemControllerList> m_controllers;
    QPointer<TLV_Common::CStringOption> m_storagePathOption;
    // Decrypts the back channel's encrypted recordings for conversion.
    QPointer<TLV_Common::CStringOption> m_cipherPassPhraseOption;
    // The values point to static class descriptions and must not be deleted. Look names up with
    // value(), which gives null for an unknown name, whereas operator[] on the non-const map would
    // insert a null entry.
    QMap<QString, const QMetaObject*> m_writerTypes;
    // Clearing this list does not delete the writers, since it holds plain pointers.
    QList<CTssGenericStreamWriter*> m_writers;
    int m_activeWriterCount = 0;
    bool m_receivingReported = false;
    // Streams of the last start that are not recorded, and why.
    QString m_streamNote;
    // Counts recordings, so that a queued stop ends only the one that asked.
    int m_recordingNumber = 0;
    // 256 * 1024 * 1024.
    qint64 m_maxFileSize = 268435456;
    // Kept so that exactly this connection can be cut. A default-constructed handle is invalid,
    // and disconnecting it does nothing but return false.
    QMetaObject::Connection m_dataConnection;
};
