#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"

#include <QSettings>

namespace {
const QString StartTemperatureKey = QStringLiteral("startTemperature");
const QString EndTemperatureKey = QStringLiteral("endTemperature");
const QString StartColorKey = QStringLiteral("startColor");
const QString EndColorKey = QStringLiteral("endColor");
const QString PointSizeKey = QStringLiteral("pointSize");
constexpr double DefaultStartTemperature = 120.0;
constexpr double DefaultEndTemperature = 360.0;
constexpr double DefaultPointSize = 8.0;
} // namespace

CTssTemperatureOverCartesianSampleSceneNode::CTssTemperatureOverCartesianSampleSceneNode(
    Qt3DCore::QNode* parent, QObject* owner, TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
    const QString& channelName, const QString& additionalText)
    : CTssSampleSceneNode(parent, owner, controller, channelId, channelName, additionalText)
    , m_material(new CTssTemperatureOverCartesianSampleMaterial(this))
{
    setUpNode(m_material);
    m_material->initTechnique();
}

void CTssTemperatureOverCartesianSampleSceneNode::saveMaterialProperties(QSettings* settings)
{
    if (!settings)
        return;
    settings->beginGroup(displayName());
    settings->setValue(StartTemperatureKey, double(m_material->startTemperature()));
    settings->setValue(EndTemperatureKey, double(m_material->endTemperature()));
    settings->setValue(StartColorKey, TLV_Common::CColorUtil::colorToRGBAString(m_material->startColor()));
    settings->setValue(EndColorKey, TLV_Common::CColorUtil::colorToRGBAString(m_material->endColor()));
    settings->setValue(PointSizeKey, double(m_material->pointSize()));
    settings->endGroup();
}

void CTssTemperatureOverCartesianSampleSceneNode::loadMaterialProperties(QSettings* settings)
{
    if (!settings) {
        m_material->setStartTemperature(float(DefaultStartTemperature));
        m_material->setEndTemperature(float(DefaultEndTemperature));
        m_material->setStartColor(Qt::blue);
        m_material->setEndColor(Qt::red);
        m_material->setPointSize(float(DefaultPointSize));
        return;
    }
    settings->beginGroup(displayName());
    m_material->setStartTemperature(float(storedNumber(settings, StartTemperatureKey, DefaultStartTemperature)));
    m_material->setEndTemperature(float(storedNumber(settings, EndTemperatureKey, DefaultEndTemperature)));
    m_material->setStartColor(storedColor(settings, StartColorKey, Qt::blue));
    m_material->setEndColor(storedColor(settings, EndColorKey, Qt::red));
    m_material->setPointSize(float(storedNumber(settings, PointSizeKey, DefaultPointSize)));
    settings->endGroup();
}
