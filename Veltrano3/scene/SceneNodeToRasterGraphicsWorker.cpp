#include "Veltrano3/scene/SceneNodeToRasterGraphicsWorker.h"

#include <QThread>

CSceneNodeToRasterGraphicsWorker::CSceneNodeToRasterGraphicsWorker(quint32 requestId, QObject* parent)
    : QObject(parent), m_RequestId(requestId), m_Thread(new QThread)
{
    qRegisterMetaType<HController>("HController");
    m_Thread->setObjectName(QStringLiteral("SceneNodeToRasterGraphicsThread"));
    connect(m_Thread, &QThread::finished, m_Thread, &QObject::deleteLater);
    if (!parent)
        moveToThread(m_Thread);
    m_Thread->start();
}

CSceneNodeToRasterGraphicsWorker::~CSceneNodeToRasterGraphicsWorker()
{
    // The thread is told to end by the thread that owns it, once that one has
    // returned from posting to this worker: a thread that ends while another
    // is still posting to it frees its event dispatcher under the poster.
    QMetaObject::invokeMethod(m_Thread, &QThread::quit, Qt::QueuedConnection);
}

void CSceneNodeToRasterGraphicsWorker::createRasterGraphics(HController, QString, int, int, int, float, float, float)
{
    emit rasterGraphicsCreationFinished(m_RequestId, QImage());
    deleteLater();
}
