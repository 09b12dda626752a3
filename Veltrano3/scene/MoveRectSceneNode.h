#pragma once

#include "Veltrano3/scene/PageDataExtendedSceneNode.h"

class CStandardPerVertexColorMaterial;

// The outline of the scaled marking field of each page's head, the area a move keeps the job in, in the colour and visibility of the "MoveRectColor" and
// "MoveRectShow" options.
class CMoveRectSceneNode : public CPageDataExtendedSceneNode
{
    Q_OBJECT

public:
    CMoveRectSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CMoveRectSceneNode() override;

    void updateGeometry() override;

public slots:
    void process_veltranoOptionsMoveRectShowChanged(QObject* sender, bool newValue, bool oldValue);
    void process_veltranoOptionsMoveRectColorChanged(QObject* sender, QColor newValue, QColor oldValue);

private:
    CStandardPerVertexColorMaterial* m_material = nullptr;
};
