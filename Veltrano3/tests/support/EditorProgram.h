#pragma once

#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QSurfaceFormat>

// A fixed editor page from -50 to 50 in x and y, and the core profile the
// editor's shaders need.
inline void setEditorPage()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    options->getVectorEditorPageMode()->setValue(1);
    options->getVectorEditorPageSizeLeft()->setValue(-50.0);
    options->getVectorEditorPageSizeTop()->setValue(-50.0);
    options->getVectorEditorPageSizeRight()->setValue(50.0);
    options->getVectorEditorPageSizeBottom()->setValue(50.0);
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
}

// The program's objects with that page.
inline void startEditorProgram()
{
    CVeltranoLifetimeManager::instance()->initPrepare();
    setEditorPage();
}
