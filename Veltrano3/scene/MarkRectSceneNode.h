#pragma once

#include "Veltrano3/scene/PageDataExtendedSceneNode.h"

class CStandardPerVertexColorMaterial;

// The outline of the marking field of each page's head, in the colour and visibility of the "MarkRectColor" and
// "MarkRectShow" options.
class CMarkRectSceneNode : public CPageDataExtendedSceneNode
{
    Q_OBJECT

public:
    CMarkRectSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CMarkRectSceneNode() override;

    void updateGeometry() override;

public slots:
    void process_veltranoOptionsMarkRectShowChanged(QObject* sender, bool newValue, bool oldValue);
    void process_veltranoOptionsMarkRectColorChanged(QObject* sender, QColor newValue, QColor oldValue);

private:
    CStandardPerVertexColorMaterial* m_material = nullptr;
};
