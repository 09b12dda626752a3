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
    m_Thread->quit();
}

void CSceneNodeToRasterGraphicsWorker::createRasterGraphics(HController, QString, int, int, int, float, float, float)
{
    emit rasterGraphicsCreationFinished(m_RequestId, QImage());
    deleteLater();
}
