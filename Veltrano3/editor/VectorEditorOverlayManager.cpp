#include "Veltrano3/editor/VectorEditorOverlayManager.h"

CVectorEditorOverlayManager::CVectorEditorOverlayManager(QObject* parent)
    : QObject(parent)
{
}

CVectorEditorOverlayManager::~CVectorEditorOverlayManager() = default;
