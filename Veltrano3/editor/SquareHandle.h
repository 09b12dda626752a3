/*
 * Declares a handle that supplies its own square geometry, pixel size and gap to the generic
 * handle.
 */
#pragma once

#include "Veltrano3/scene/GenericHandle.h"

#include <QColor>

class CStandardFlatColorMaterial;

// A filled square grip of the scale manipulator.
class CSquareHandle : public CGenericHandle
{
    Q_OBJECT

public:
    CSquareHandle(Qt3DCore::QNode* parent, QObject* owner, int position);
    ~CSquareHandle() override;

    void updateGeometry() override;
    QSize pixelSize() override { return QSize(8, 8); }
    int pixelGap() override { return 3; }

private:
    QColor m_color {Qt::black};
    // Attached in the constructor and detached in the destructor, while the handle still exists.
    CStandardFlatColorMaterial* m_material = nullptr;
};
