#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <Qt3DCore/QEntity>

namespace Qt3DRender {
class QGeometryRenderer;
}

// The plot's grid layer entity. It draws nothing: its renderer never gets a
// geometry and is not a component.
class QORWIDGETS_EXPORT CChartGridSceneNode : public Qt3DCore::QEntity
{
    Q_OBJECT

public:
    explicit CChartGridSceneNode(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);

private:
    Qt3DRender::QGeometryRenderer* m_renderer;
};
