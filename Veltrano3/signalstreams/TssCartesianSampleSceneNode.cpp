/*
 * Shows a cartesian channel's samples as points of one colour and keeps their look in the
 * settings. The constructor creates the material, passes it to the base class's setUpNode and then
 * assembles it. Once a geometry is connected, an overflow of its sample buffer becomes a message
 * that names the channel. Colour and size are saved and loaded under the node's display name, so
 * channels with different names keep their own values.
 */
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"

#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"

#include <QSettings>

namespace {
const QString SampleColorKey = QStringLiteral("sampleColor");
const QString CartesianSampleSizeKey = QStringLiteral("sampleSize");
constexpr double DefaultCartesianSampleSize = 6.0;
} // namespace

CTssCartesianSampleSceneNode::CTssCartesianSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                                           TLV_CAL::CAbstractSystemController* controller,
                                                           unsigned int channelId, const QString& channelName,
                                                           const QString& additionalText)
    : CTssSampleSceneNode(parent, owner, controller, channelId, channelName, additionalText)
    , m_material(new CTssCartesianSampleMaterial(this))
{
    setUpNode(m_material);
    m_material->initTechnique();
}

// The base class makes its own connections first; an override that left out this call would lose
// them.
void CTssCartesianSampleSceneNode::connectGeometry(TLV_CAL::CTssAbstractData* geometry)
{
    CTssSampleSceneNode::connectGeometry(geometry);
    connect(geometry, &CRingBufferGeometry::maxSampleCountOverflow, this,
            &CTssCartesianSampleSceneNode::processMaxSampleCountOverflow);
}

void CTssCartesianSampleSceneNode::processMaxSampleCountOverflow()
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_BufferOverrun, controller(),
                                                       QStringLiteral("CTssCartesianSampleSceneNode::appendVertices()"),
                                                       QStringLiteral("CHANNELNAME"), displayName());
}

// Null settings mean there is nowhere to write, and the call does nothing.
void CTssCartesianSampleSceneNode::saveMaterialProperties(QSettings* settings)
{
    if (!settings)
        return;
    settings->beginGroup(displayName());
    // The colour is stored as text made by colorToRGBAString, so the reading side has to
    // understand that same form.
    settings->setValue(SampleColorKey, TLV_Common::CColorUtil::colorToRGBAString(m_material->color()));
    settings->setValue(CartesianSampleSizeKey, double(m_material->size()));
    settings->endGroup();
}

void CTssCartesianSampleSceneNode::loadMaterialProperties(QSettings* settings)
{
    if (!settings) {
        // The fallback colour depends on the case: without settings it is dark green, while
        // settings that lack the colour key fall back to m_layerColor. The size falls back to 6 in
        // both.
        m_material->setColor(Qt::darkGreen);
        m_material->setSize(float(DefaultCartesianSampleSize));
        return;
    }
    settings->beginGroup(displayName());
    m_material->setColor(storedColor(settings, SampleColorKey, m_layerColor));
    m_material->setSize(float(storedNumber(settings, CartesianSampleSizeKey, DefaultCartesianSampleSize)));
    settings->endGroup();
}
