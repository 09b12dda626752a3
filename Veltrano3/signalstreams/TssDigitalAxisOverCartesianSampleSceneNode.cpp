#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"

#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"

#include <QSettings>

namespace {
const QString SymbolColorKey = QStringLiteral("symbolColor");
const QString SymbolRadiusKey = QStringLiteral("symbolRadius");
constexpr double DefaultSymbolRadius = 7.0;
} // namespace

CTssDigitalAxisOverCartesianSampleSceneNode::CTssDigitalAxisOverCartesianSampleSceneNode(
    Qt3DCore::QNode* parent, QObject* owner, TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
    const QString& channelName, const QString& additionalText)
    : CTssSampleSceneNode(parent, owner, controller, channelId, channelName, additionalText)
    , m_material(new CTssDigitalAxisOverCartesianSampleMaterial(this))
{
    setUpNode(m_material);
    m_material->initTechnique();
}

void CTssDigitalAxisOverCartesianSampleSceneNode::clearDigitalTssDataVectorEditor()
{
    updateRendererRanges(true);
}

void CTssDigitalAxisOverCartesianSampleSceneNode::applyLineSettings()
{
    m_material->setLineWidth(3.0f);
    m_material->setLineSmooth(false);
}

void CTssDigitalAxisOverCartesianSampleSceneNode::saveMaterialProperties(QSettings* settings)
{
    if (!settings)
        return;
    settings->beginGroup(displayName());
    settings->setValue(SymbolColorKey, TLV_Common::CColorUtil::colorToRGBAString(m_material->color()));
    settings->setValue(SymbolRadiusKey, double(m_material->symbolRadius()));
    settings->endGroup();
}

void CTssDigitalAxisOverCartesianSampleSceneNode::loadMaterialProperties(QSettings* settings)
{
    if (!settings) {
        m_material->setColor(Qt::red);
        m_material->setSymbolRadius(float(DefaultSymbolRadius));
        applyLineSettings();
        return;
    }
    settings->beginGroup(displayName());
    m_material->setColor(storedColor(settings, SymbolColorKey, m_layerColor));
    m_material->setSymbolRadius(float(storedNumber(settings, SymbolRadiusKey, DefaultSymbolRadius)));
    settings->endGroup();
    applyLineSettings();
}
