#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QString>

class CJobSceneManager;
class QThread;

// Draws a job subtree of a connected controller as SVG text: builds the
// subtree's scene in a private job scene manager, waits on its own thread
// until every line has arrived and answers once with the text (empty after a
// failure). The worker owns its thread; it deletes itself after it has
// answered, and the thread ends with it.
class CSceneNodeToVectorGraphicsWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultSceneWaitMs = 60000;
    static constexpr qint64 DefaultInitialisationWaitMs = 2500;
    static constexpr qint64 DefaultLinesWaitMs = 120000;

    explicit CSceneNodeToVectorGraphicsWorker(quint32 requestId, QObject* parent = nullptr);
    ~CSceneNodeToVectorGraphicsWorker() override;

    QThread* workerThread() const { return m_Thread; }
    // How long the scene, its completion and its lines are waited for; set
    // before the request is made.
    void setWaitTimes(qint64 sceneMs, qint64 initialisationMs, qint64 linesMs);

public slots:
    void createVectorGraphics(HController controller, QString subtreeName, float leftMM, float topMM, float widthMM,
                              float heightMM, float lineWidth);

signals:
    void vectorGraphicsCreationFinished(quint32 printOperationId, QString svgData);

private:
    QString buildSvg(HController controller, const QString& subtreeName, float leftMM, float topMM, float widthMM,
                     float heightMM);
    void reportFailure(const QString& operation, const QString& cause);

    quint32 m_RequestId;
    QThread* m_Thread;
    CJobSceneManager* m_jobSceneManager = nullptr;
    QString m_svgData;
    qint64 m_sceneWaitMs = DefaultSceneWaitMs;
    qint64 m_initialisationWaitMs = DefaultInitialisationWaitMs;
    qint64 m_linesWaitMs = DefaultLinesWaitMs;
};
