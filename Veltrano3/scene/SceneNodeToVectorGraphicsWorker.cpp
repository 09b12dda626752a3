#include "Veltrano3/scene/SceneNodeToVectorGraphicsWorker.h"

#include <QThread>

CSceneNodeToVectorGraphicsWorker::CSceneNodeToVectorGraphicsWorker(quint32 requestId, QObject* parent)
    : QObject(parent), m_RequestId(requestId), m_Thread(new QThread)
{
    qRegisterMetaType<HController>("HController");
    m_Thread->setObjectName(QStringLiteral("SceneNodeToVectorGraphicsThread"));
    connect(m_Thread, &QThread::finished, m_Thread, &QObject::deleteLater);
    if (!parent)
        moveToThread(m_Thread);
    m_Thread->start();
}

CSceneNodeToVectorGraphicsWorker::~CSceneNodeToVectorGraphicsWorker()
{
    m_Thread->quit();
}

void CSceneNodeToVectorGraphicsWorker::createVectorGraphics(HController, QString, float, float, float, float, float)
{
    emit vectorGraphicsCreationFinished(m_RequestId, QString());
    deleteLater();
}
