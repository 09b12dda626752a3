// Building, starting and tearing down the worker chain from the UDP socket
// to the views, and reporting on it.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include <QHostAddress>
#include <QThread>

namespace {

// The slot is looked up by name at run time, so a worker class needs a slot or invokable method
// called run(); a missing one shows up only as a Qt warning, not as a compile error.
void invokeRun(QObject* worker)
{
    // Queued: the loop runs on the worker's own thread.
    QMetaObject::invokeMethod(worker, "run", Qt::QueuedConnection);
}

} // namespace

// Takes half of the hardware threads but at least one and at most four decoders: 2 or 3 threads
// give 1, 4 give 2, 8 give 4 and 16 still give 4. A count of zero or less falls into the first
// case as well.
quint32 CQmdViewsPlugin::defaultImageDecoderThreads(int idealThreadCount)
{
    return idealThreadCount < 4 ? 1u : quint32(qMin(idealThreadCount / 2, 4));
}

// Builds the whole chain anew for each run, while the queues and stacks between the workers belong
// to the plug-in and stay. A call does nothing while processing runs or while no controller is
// watched, so callers need not test for either.
void CQmdViewsPlugin::startProcessing()
{
    try {
        if (m_Processing || m_WatchedController.load() == TLV_INVALID_HANDLE_VALUE)
            return;
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        m_ImageSequenceNumber = 0;
        // The reset goes through the class and not an object, because the saver of this run does
        // not exist yet.
        CQmdImageSaver::resetErrorStates();

        // A new handler knows nothing of the choices made in the menu, so the stored ones are
        // handed over before its loop is started. Later changes reach it through the setters of
        // the plug-in.
        m_StreamHandler = new CQmdStreamHandler(m_DatagramQueue, m_FrameQueue, m_PositionQueue);
        m_StreamHandler->setSaveImages(m_SaveImages);
        m_StreamHandler->setImageHorizontalFlip(m_ImageHorizontalFlip);
        m_StreamHandler->setImageVerticalFlip(m_ImageVerticalFlip);
        m_StreamHandler->setImageRotation(m_ImageRotation);

        m_StreamReceiver = new CQmdStreamReceiver(m_DatagramQueue);
        m_StreamReceiver->setLocalIpAddress(QHostAddress(m_LocalIpAddress));
        m_StreamReceiver->setLocalIpPort(m_LocalIpPort);
        m_StreamReceiver->setQmdDataIpAddress(QHostAddress(m_QmdDataIpAddress));
        m_StreamReceiver->setQmdDataIpPort(m_QmdDataIpPort);
        // With the default connection type Qt decides at emit time: a signal sent from another
        // thread is queued to the plug-in's thread. That is why the socket error type has to be
        // registered as a meta type.
        connect(m_StreamReceiver, &CQmdStreamReceiver::udpSocketConnected, this,
                &CQmdViewsPlugin::on_udpSocketConnected);
        connect(m_StreamReceiver, &CQmdStreamReceiver::udpSocketDisconnected, this,
                &CQmdViewsPlugin::on_udpSocketDisconnected);
        connect(m_StreamReceiver, &CQmdStreamReceiver::udpSocketError, this, &CQmdViewsPlugin::on_udpSocketError);
        // The datagrams are reassembled on the receiver's thread.
        m_StreamReceiver->setStreamHandler(m_StreamHandler);
        // The consumer of the datagrams is started before the receiver that supplies them.
        invokeRun(m_StreamHandler);
        invokeRun(m_StreamReceiver);

        // The decoders share one frame queue and write to the same save queue and the same two
        // stacks. Each is put into the list before it is started, so stopProcessing() can reach
        // it.
        for (quint32 i = 0; i < m_ImageDecoderThreads; ++i) {
            auto* decoder = new CQmdImageDecoder(m_FrameQueue, m_SaveQueue, m_BScanStack, m_AScanStack);
            m_ImageDecoders.append(decoder);
            invokeRun(decoder);
        }

        // The saver gets a thread object from here, which runs a plain Qt event loop. That loop is
        // what delivers the queued run() call.
        m_SaverThread = new QThread(this);
        m_SaverThread->setObjectName(QStringLiteral("QmdSequenceSaverThread"));
        m_SaverThread->start(QThread::NormalPriority);
        m_ImageSaver = new CQmdImageSaver(nullptr, m_SaveQueue, m_ImageFilePath, m_ImageFileBaseName,
                                          m_ImageFileExtension, m_ImageFileDigits);
        // Qt refuses to move an object that has a parent, so the saver must not get one;
        // stopProcessing() deletes it explicitly instead.
        m_ImageSaver->moveToThread(m_SaverThread);
        invokeRun(m_ImageSaver);

        m_PositionDataHandler = new CPositionDataHandler(m_PositionQueue);
        m_PositionDataHandler->setCalibration(m_CcdCalibration);
        m_PositionDataHandler->setWedgeOffsets(m_CcdOffsets);
        // Queued explicitly, so the measured values are passed on in the plug-in's thread, where
        // the view that shows them lives.
        connect(m_PositionDataHandler, &CPositionDataHandler::resetMeasuredData, this,
                &CQmdViewsPlugin::process_resetMeasuredData, Qt::QueuedConnection);
        connect(m_PositionDataHandler, &CPositionDataHandler::newMeasuredData, this,
                &CQmdViewsPlugin::process_newMeasuredData, Qt::QueuedConnection);
        invokeRun(m_PositionDataHandler);

        m_StatusTimer.start();
        // Each run may warn once. The baseline goes back to zero because the count is read from a
        // new stream handler.
        m_DroppedImagesWarned = false;
        m_CheckedDroppedImages = 0;
        m_DroppedImagesTimer.start();
        // Set after the workers are created and before updateActions(), which reads it to enable
        // Stop and disable Start.
        m_Processing = true;
        updateActions();
    } catch (...) {
        reportException("startProcessing");
    }
}

// Takes the chain down in three passes: stop the workers, empty the queues, delete the objects.
// Each worker is tested by its pointer and not by m_Processing, and the pointers are cleared
// afterwards, so a second call finds no worker to stop.
void CQmdViewsPlugin::stopProcessing()
{
    try {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        // The workers are stopped from the source onwards, receiver first, so nothing new enters
        // the chain while the later ones end.
        if (m_StreamReceiver)
            m_StreamReceiver->stop();
        if (m_StreamHandler)
            m_StreamHandler->stop();
        for (CQmdImageDecoder* decoder : qAsConst(m_ImageDecoders))
            decoder->stop();
        if (m_ImageSaver)
            m_ImageSaver->stop();
        if (m_PositionDataHandler)
            m_PositionDataHandler->stop();

        // The queues outlive the run. Whatever stayed in them would be taken up by the workers of
        // the next start and mixed with its data.
        m_DatagramQueue->clear();
        m_FrameQueue->clear();
        m_SaveQueue->clear();
        m_PositionQueue->clear();

        if (m_PositionDataHandler) {
            disconnect(m_PositionDataHandler, nullptr, this, nullptr);
            delete m_PositionDataHandler;
            m_PositionDataHandler = nullptr;
        }
        if (m_ImageSaver) {
            if (m_SaverThread) {
                // quit() only ends the event loop, which gets control again once the saver's run()
                // has returned; this is why the saver was told to stop further up. wait() then
                // blocks without a time limit.
                m_SaverThread->quit();
                m_SaverThread->wait();
                delete m_SaverThread;
                m_SaverThread = nullptr;
            }
            // The saver belongs to the saver thread, so it may be deleted from here only after
            // that thread has finished.
            delete m_ImageSaver;
            m_ImageSaver = nullptr;
        }
        while (!m_ImageDecoders.isEmpty()) {
            // The pointer leaves the list before the object is deleted, so the list never holds a
            // dead decoder.
            CQmdImageDecoder* decoder = m_ImageDecoders.takeFirst();
            decoder->stop();
            delete decoder;
        }
        // The receiver was given a pointer to this handler. Deleting the handler first relies on
        // the receiver having been stopped above. A null pointer needs no test for delete.
        delete m_StreamHandler;
        m_StreamHandler = nullptr;
        if (m_StreamReceiver) {
            disconnect(m_StreamReceiver, nullptr, this, nullptr);
            // Its thread has ended: a deferred delete would never be run.
            delete m_StreamReceiver;
            m_StreamReceiver = nullptr;
        }

        m_StatusTimer.stop();
        // One last update after the timer has stopped: with receiver and handler gone their lines
        // drop out of the text, and the view does not keep the figures of the finished run.
        on_statusTimer();
        m_DroppedImagesTimer.stop();
        m_Processing = false;
        updateActions();
    } catch (...) {
        reportException("stopProcessing");
    }
}

// The list of visible views works as a use count without duplicates. The first view starts the
// chain and a second one is only added. If the user has stopped processing by hand, the next view
// that becomes visible starts it again.
void CQmdViewsPlugin::addVisibleView(QWidget* view)
{
    if (!view || m_VisibleViews.contains(view))
        return;
    m_VisibleViews.append(view);
    if (!m_Processing)
        startProcessing();
}

// With two views visible, hiding one leaves the chain running and hiding the other stops it. A
// view that is not in the list changes nothing.
void CQmdViewsPlugin::removeVisibleView(QWidget* view)
{
    if (!m_VisibleViews.removeOne(view))
        return;
    if (m_VisibleViews.isEmpty() && m_Processing)
        stopProcessing();
}

// The queue lines are there in each case, those of the receiver and the stream handler only while
// these objects exist. The counts are read one after the other while the workers run, so they need
// not fit together exactly.
QString CQmdViewsPlugin::statusText() const
{
    QString text;
    if (m_StreamReceiver)
        text += QStringLiteral("Max Rcv-Buffer : %1 kB\n").arg(m_StreamReceiver->getMaxBytesAvailable() / 1024);
    text += QStringLiteral("RTP datagrams  : %1 \n").arg(m_DatagramQueue->count());
    text += QStringLiteral("Encoded images : %1 \n").arg(m_FrameQueue->count());
    text += QStringLiteral("Decoded images : %1 \n").arg(m_SaveQueue->count());
    if (m_StreamHandler) {
        text += QStringLiteral("Frame rate     : %1 fps\n").arg(m_StreamHandler->getFrameRate(), 0, 'f', 1);
        text += QStringLiteral("Dropped images : %1 \n").arg(m_StreamHandler->getDroppedImageCount());
        text += QStringLiteral("Dropped position packages : %1 \n")
                    .arg(m_StreamHandler->getDroppedPositionPacketCount());
    }
    text += QStringLiteral("Position data packets : %1 \n").arg(m_PositionQueue->count());
    return text;
}

void CQmdViewsPlugin::on_statusTimer()
{
    try {
        if (m_BScanView)
            m_BScanView->setStatusStringText(statusText());
    } catch (...) {
        reportException("on_statusTimer");
    }
}

void CQmdViewsPlugin::on_droppedImagesTimer()
{
    try {
        // Once the warning is out the check rests until the next start, which clears the flag.
        if (m_DroppedImagesWarned || !m_StreamHandler)
            return;
        // The drops of the last second, not those since the start.
        const quint32 count = m_StreamHandler->getDroppedImageCount();
        // With 10 drops at the last check and 13 now the result is 3. If the count is lower than
        // before, it has begun again, so it is taken as it stands; the unsigned difference would
        // wrap to a huge number.
        const quint32 lastSecond = count >= m_CheckedDroppedImages ? count - m_CheckedDroppedImages : count;
        m_CheckedDroppedImages = count;
        // A single lost image in a second is tolerated; the warning begins at two.
        if (lastSecond < 2)
            return;
        CPluginMessageHandler::instance()->appendWarning(
            qmdCaller("on_droppedImagesTimer"), tr("Suspicious \"dropped images\" count"),
            tr("In the last second %1 images were dropped. This seems to be an unreasonably high number.")
                .arg(lastSecond),
            tr("The image transmission from the QMD uses the UDP protocol. That protocol is used by many "
               "applications for audio and video streaming. If such applications are running, good candidates are "
               "e.g. Skype or any media player, then they may reduce the performance of the QmdViews plugin. Check "
               "if any of these application is running and close it."));
        m_DroppedImagesWarned = true;
    } catch (...) {
        reportException("on_droppedImagesTimer");
    }
}

void CQmdViewsPlugin::on_udpSocketConnected() {}

void CQmdViewsPlugin::on_udpSocketDisconnected() {}

// Reports the numeric value of Qt's socket error along with the socket's own text; the remedy
// stays empty.
void CQmdViewsPlugin::on_udpSocketError(QAbstractSocket::SocketError socketError, const QString& errorString)
{
    try {
        CPluginMessageHandler::instance()->appendError(qmdCaller("on_udpSocketError"),
                                                       tr("QUdpSocket error %1").arg(int(socketError)),
                                                       tr("Error description: %1").arg(errorString), QString());
    } catch (...) {
        reportException("on_udpSocketError");
    }
}

// Passes the signal on as one of the plug-in itself. The view connects to the plug-in, which
// stays, and not to the position handler, which is replaced on each start.
void CQmdViewsPlugin::process_resetMeasuredData()
{
    emit resetMeasuredData();
}

void CQmdViewsPlugin::process_newMeasuredData(QVector<QVector4D> newData)
{
    emit newMeasuredData(newData);
}
