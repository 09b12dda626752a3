#pragma once

#include <QtPlugin>

namespace Qt3DRender {
class QCamera;
}

// A 3D view that lends its content camera to the scene nodes it shows.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IGLCamera
{
public:
    virtual Qt3DRender::QCamera* getGLCamera() = 0;

    virtual ~IGLCamera() = default;
};

#define IGLCamera_iid "telvor.widgets.IGLCamera/1.0"
Q_DECLARE_INTERFACE(IGLCamera, IGLCamera_iid)
