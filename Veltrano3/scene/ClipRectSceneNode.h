#pragma once

#include "Veltrano3/scene/PageDataExtendedSceneNode.h"

class CStandardPerVertexColorMaterial;

// The outline of the clip field of each page's head, the area the head clips its output to, in the colour and visibility of the "ClipRectColor" and
// "ClipRectShow" options.
class CClipRectSceneNode : public CPageDataExtendedSceneNode
{
    Q_OBJECT

public:
    CClipRectSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CClipRectSceneNode() override;

    void updateGeometry() override;

public slots:
    void process_veltranoOptionsClipRectShowChanged(QObject* sender, bool newValue, bool oldValue);
    void process_veltranoOptionsClipRectColorChanged(QObject* sender, QColor newValue, QColor oldValue);

private:
    CStandardPerVertexColorMaterial* m_material = nullptr;
};
