#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>
#include <QObject>

class QThread;

// Draws a controller's node subtree as SVG text on a thread of its own (first
// form: answers an empty text). The worker owns its thread; it deletes itself
// after it has answered, or when deleteLater is called, and the thread ends with it.
class CSceneNodeToVectorGraphicsWorker : public QObject
{
    Q_OBJECT
public:
    explicit CSceneNodeToVectorGraphicsWorker(quint32 requestId, QObject* parent = nullptr);
    ~CSceneNodeToVectorGraphicsWorker() override;

    QThread* workerThread() const { return m_Thread; }

public slots:
    void createVectorGraphics(HController controller, QString subtreeName, float leftMM, float topMM, float widthMM,
                              float heightMM, float lineWidth);

signals:
    void vectorGraphicsCreationFinished(quint32 printOperationId, QString svgData);

private:
    quint32 m_RequestId;
    QThread* m_Thread;
};
