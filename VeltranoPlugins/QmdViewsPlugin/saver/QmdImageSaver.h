#pragma once

#include "TLV_Common/helpers/ThreadSafeQueue.h"
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageEncoderModule.h"

#include <QObject>
#include <QReadWriteLock>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cv {
class Mat;
}

class CQmdImageData;

// Writes the B-scan frames that the decoders queued as image files: snapshots
// named by the time of saving and sequence frames named by their number. It
// checks the folder, the format and the free space first; each kind of
// problem is reported once between two starts of processing.
class CQmdImageSaver : public QObject
{
    Q_OBJECT
public:
    using FrameQueue = TLV_Common::CThreadSafeQueue<CQmdImageData*>;

    // Bytes of the disk below the image folder; negative when unknown.
    struct StorageSpace
    {
        qint64 available = -1;
        qint64 total = -1;
    };
    using StorageProbe = std::function<StorageSpace()>;

    CQmdImageSaver(QObject* parent, FrameQueue* frameQueue, const QString& imageFilePath, const QString& baseName,
                   const QString& extension, qint32 digits);

    bool isRunning() const;
    void setRunning(bool running);

    // Encodes and writes one image to the image folder; false with the reason
    // in `failure` when the file was not written.
    bool saveImage(const cv::Mat& image, const QString& fileBaseName, QString* failure = nullptr);

    // Replaces the disk's own figures, for tests of full and nearly full disks.
    void setStorageProbe(StorageProbe probe);
    // Replaces the process's encoder module, for tests of a missing one.
    void setEncoderModule(const CQmdImageEncoderModule& module) { m_EncoderModule = module; }

    // Re-arms every report; called at each start of processing.
    static void resetErrorStates();
    static QStringList supportedFileFormats();
    // The decoders dropped images waiting to be saved; reported by the saver.
    static void noteSaveQueueOverflow();

public slots:
    virtual void run();
    void stop();

private:
    void saveFrame(CQmdImageData& frame);
    void reportQueueOverflow();
    StorageSpace storageSpace();
    void reportNotWritten(const QString& fileName, const QString& reason);

    FrameQueue* m_FrameQueue;
    QString m_ImageFilePath;
    QString m_BaseName;
    QString m_Extension;
    qint32 m_Digits;
    QString m_DateFormat = QStringLiteral("yyyy-MM-dd");
    QString m_TimeFormat = QStringLiteral("hh.mm.ss.zzz");
    QStorageInfo m_StorageInfo;
    StorageProbe m_StorageProbe;
    std::optional<CQmdImageEncoderModule> m_EncoderModule;
    mutable QReadWriteLock m_RunningLock{QReadWriteLock::Recursive};
    bool m_Running = false;
    // A run that starts after stop must not start looping.
    bool m_Stopped = false;
};
