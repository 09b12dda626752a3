#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <atomic>
#include <memory>

// One image on its way from the stream handler through the decoders to the
// views and the image saver. The record owns its bytes: compressed in the
// frame queue, pixels row by row everywhere else.
class CQmdImageData
{
public:
    CQmdImageData() = default;
    ~CQmdImageData();

    CQmdImageData(const CQmdImageData&) = delete;
    CQmdImageData& operator=(const CQmdImageData&) = delete;

    quint32 m_rows = 0;
    quint32 m_columns = 0;
    // OpenCV matrix type; always 8-bit single channel.
    int m_type = 0;
    QByteArray* m_data = nullptr;
    QDateTime m_timeStamp;
    quint64 m_frameNumber = 0;
    // Orientation, meaningful in the frame queue only.
    bool m_horizontalFlip = false;
    bool m_verticalFlip = false;
    // Quarter turns counter-clockwise, 0 to 3.
    int m_rotation = 0;
    bool m_saveSnapshot = false;
    bool m_saveImages = false;
    // Bytes this record counts against a budget shared with other records
    // (the stream handler's cap on frames queued and being decoded); given
    // back when the record goes, whoever deletes it.
    std::shared_ptr<std::atomic<qint64>> m_budget;
    qint64 m_budgetBytes = 0;
};
