#pragma once

#include "Veltrano3/scene/GenericHandle.h"

class CFlatTextureMaterial;

// A grip drawn as a textured square from an image file (the rotation arrows);
// as large on screen as the image.
class CBitmapHandle : public CGenericHandle
{
    Q_OBJECT

public:
    CBitmapHandle(Qt3DCore::QNode* parent, QObject* owner, int position, const QString& imagePath);
    ~CBitmapHandle() override;

    void updateGeometry() override;
    QSize pixelSize() override { return m_imageSize; }
    int pixelGap() override { return 1; }

    CFlatTextureMaterial* material() const { return m_material; }

private:
    CFlatTextureMaterial* m_material = nullptr;
    QSize m_imageSize {-1, -1};
};
