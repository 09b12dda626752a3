#pragma once

#include "QorWidgets/charts/MaterialInfo.h"

#include <Qt3DRender/QMaterial>

#include <QColor>
#include <QMatrix4x4>
#include <QMetaObject>
#include <QVariant>

namespace Qt3DRender {
class QEffect;
class QFilterKey;
class QParameter;
class QRenderPass;
class QShaderProgram;
class QTechnique;
} // namespace Qt3DRender

// One flat colour under a model-view-projection matrix that the owner
// supplies (job-line clones drawn under their own matrix). The owner calls
// initTechnique once right after construction.
class CExtendedFlatColorMaterial : public Qt3DRender::QMaterial, public IMaterialInfo
{
    Q_OBJECT
    Q_INTERFACES(IMaterialInfo)
    Q_PROPERTY(QMatrix4x4 joblinesModelViewProjection READ joblinesModelViewProjection WRITE
                   setJoblinesModelViewProjection NOTIFY joblinesModelViewProjectionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit CExtendedFlatColorMaterial(Qt3DCore::QNode* parent = nullptr);
    ~CExtendedFlatColorMaterial() override;

    void initTechnique();
    QMatrix4x4 joblinesModelViewProjection() const;
    QColor color() const;

    void showMaterialInfo() override;

    virtual Qt3DRender::QShaderProgram* shaderProgram();

signals:
    void joblinesModelViewProjectionChanged(QMatrix4x4 transformation);
    void colorChanged(QColor colorValue);

public slots:
    void setJoblinesModelViewProjection(QMatrix4x4 transformation);
    void setColor(QColor colorValue);
    void handleJoblinesModelViewProjectionParameterChanged(QVariant var);
    void handleColorParameterChanged(QVariant var);

private:
    Qt3DRender::QEffect* m_effect = nullptr;
    Qt3DRender::QTechnique* m_technique = nullptr;
    Qt3DRender::QRenderPass* m_renderPass = nullptr;
    Qt3DRender::QFilterKey* m_filterKey = nullptr;
    Qt3DRender::QParameter* m_joblinesModelViewProjectionParameter = nullptr;
    Qt3DRender::QParameter* m_colorParameter = nullptr;
    QMetaObject::Connection m_joblinesModelViewProjectionConnection;
    QMetaObject::Connection m_colorConnection;
};
