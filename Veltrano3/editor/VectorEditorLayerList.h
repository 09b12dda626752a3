#pragma once

#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

// The node below the view's root entity whose children are the layers.
class CVectorEditorLayerList : public CVectorEditorSceneNode
{
    Q_OBJECT

public:
    CVectorEditorLayerList(Qt3DCore::QNode* parent, QObject* owner);
    ~CVectorEditorLayerList() override;

    void appendLayer(CVectorEditorLayer* layer);
};
