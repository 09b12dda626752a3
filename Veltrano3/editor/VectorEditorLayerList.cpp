/*
 * Collects layers as child nodes; appending reparents a layer, passing its ownership here, and
 * ignores null.
 */
#include "Veltrano3/editor/VectorEditorLayerList.h"

CVectorEditorLayerList::CVectorEditorLayerList(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
{
}

CVectorEditorLayerList::~CVectorEditorLayerList() = default;

void CVectorEditorLayerList::appendLayer(CVectorEditorLayer* layer)
{
    if (layer)
        layer->setParent(this);
}
