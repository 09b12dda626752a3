#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QImage>
#include <QObject>

class QThread;

// Draws a controller's node subtree as a raster image on a thread of its own (first
// form: answers a null image). The worker owns its thread; it deletes itself
// after it has answered, or when deleteLater is called, and the thread ends with it.
class CSceneNodeToRasterGraphicsWorker : public QObject
{
    Q_OBJECT
public:
    explicit CSceneNodeToRasterGraphicsWorker(quint32 requestId, QObject* parent = nullptr);
    ~CSceneNodeToRasterGraphicsWorker() override;

    QThread* workerThread() const { return m_Thread; }

public slots:
    void createRasterGraphics(HController controller, QString subtreeName, int scaleMode, int widthPX, int heightPX,
                              float widthMM, float heightMM, float lineWidth);

signals:
    void rasterGraphicsCreationFinished(quint32 printOperationId, QImage outputImage);

private:
    quint32 m_RequestId;
    QThread* m_Thread;
};
