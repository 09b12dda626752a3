#pragma once

#include "Veltrano3/interfaces/IGLCamera.h"

#include <Qt3DRender/QCamera>

#include <QObject>

// The view that scene nodes take their camera from. Without a camera given
// it holds one of its own.
class CCameraOwner : public QObject, public IGLCamera
{
    Q_OBJECT
    Q_INTERFACES(IGLCamera)

public:
    explicit CCameraOwner(Qt3DRender::QCamera* camera = nullptr) : m_camera(camera ? camera : &m_ownCamera) { }
    Qt3DRender::QCamera* getGLCamera() override { return m_camera; }

private:
    Qt3DRender::QCamera m_ownCamera;
    Qt3DRender::QCamera* m_camera;
};
