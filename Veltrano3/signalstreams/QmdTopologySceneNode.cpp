/*
 * Links a channel's topology data to the height-coloured material. Once the parts are built, and
 * again whenever the data reports new bounds, the data's z range is copied into the material and
 * boundsChanged is emitted for listeners. The paint mode follows a program option from
 * construction to destruction. Point size, scaling switch and manual range are loaded from and
 * saved to one settings group, while the automatic range comes from the data alone.
 */
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"

#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"

#include <QSettings>

const QString CQmdTopologySceneNode::StaticName = QStringLiteral("QMD_Topology");

namespace {
// These spellings are the stored format: after a rename, values saved under the old key are no
// longer found.
const QString TopologySampleSizeKey = QStringLiteral("sampleSize");
const QString ManualScalingKey = QStringLiteral("manualScaling");
const QString ManualZMinKey = QStringLiteral("manualZMinValue");
const QString ManualZMaxKey = QStringLiteral("manualZMaxValue");
// These apply both when there are no settings at all and as the fallback for a single missing key.
constexpr double DefaultTopologySampleSize = 6.0;
constexpr double DefaultManualZMin = 0.0;
constexpr double DefaultManualZMax = 100.0;
// Until the display settings are loaded.
constexpr float InitialSampleSize = 8.0f;
} // namespace

CQmdTopologySceneNode::CQmdTopologySceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                             TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                             const QString& channelName, const QString& additionalText)
    : CTssSampleSceneNode(parent, owner, controller, channelId, channelName, additionalText)
    , m_material(new CQmdTopologyMaterial(this))
{
    setUpNode(m_material);
    setObjectName(QStringLiteral("QmdTopology scene node"));
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // Without options the connection stays empty and the material keeps its starting paint mode 0.
    if (options)
        m_paintModeConnection = connect(options->getVectorEditorCommonPaintMode(),
                                        &TLV_Common::CIntegerOption::valueChanged, this,
                                        &CQmdTopologySceneNode::processVeltranoOptionsVePaintModeChanged);
    m_material->setObjectName(QStringLiteral("QmdTopology material"));
    // Has to come before setPaintModeIndex below, which adds or removes a state of the pass that
    // is put together here.
    m_material->initTechnique();
    m_material->setSize(InitialSampleSize);
    m_material->setShareable(true);
    if (options)
        m_material->setPaintModeIndex(options->getVectorEditorCommonPaintMode()->getValue());
}

CQmdTopologySceneNode::~CQmdTopologySceneNode()
{
    // Cuts the option's signal before the base destructors run, so that a late change cannot reach
    // a half-destroyed node. Disconnecting an empty connection does nothing.
    disconnect(m_paintModeConnection);
}

QString CQmdTopologySceneNode::geometryNameSuffix() const
{
    return objectName();
}

QString CQmdTopologySceneNode::partContainerPrefix() const
{
    return QStringLiteral("QmdTopology");
}

// Null and data of another type both give false, because qobject_cast returns null for them.
bool CQmdTopologySceneNode::drawsGeometry(TLV_CAL::CTssAbstractData* geometry) const
{
    return qobject_cast<TLV_CAL::CTssQmdTopologyData*>(geometry) != nullptr;
}

void CQmdTopologySceneNode::connectGeometry(TLV_CAL::CTssAbstractData* geometry)
{
    CTssSampleSceneNode::connectGeometry(geometry);
    // The static_cast does no check of its own: the geometry must be of the type that
    // drawsGeometry accepts.
    connect(static_cast<TLV_CAL::CTssQmdTopologyData*>(geometry), &TLV_CAL::CTssQmdTopologyData::boundsChanged, this,
            &CQmdTopologySceneNode::processBoundsChanged);
    connect(geometry, &CRingBufferGeometry::maxSampleCountOverflow, this,
            &CQmdTopologySceneNode::processMaxSampleCountOverflow);
}

void CQmdTopologySceneNode::partsBuilt()
{
    // Fetches the bounds the data already has, since the signal connected in connectGeometry tells
    // only of later changes.
    processBoundsChanged();
    processGeometryHasChanged();
}

void CQmdTopologySceneNode::processBoundsChanged()
{
    Qt3DCore::QNode* parent = parentNode();
    // With no controller, no parent or a disabled parent, the material keeps its last range and no
    // signal goes out.
    if (!controller() || !parent || !parent->isEnabled())
        return;
    if (auto* topology = qobject_cast<TLV_CAL::CTssQmdTopologyData*>(channelGeometry())) {
        m_material->setZMin(topology->zMin());
        m_material->setZMax(topology->zMax());
    }
    // Sent even when both values stayed the same or the channel has no topology data, so listeners
    // must cope with repeats.
    emit boundsChanged(this);
}

void CQmdTopologySceneNode::processMaxSampleCountOverflow()
{
    // The place names the cartesian node: operators know the message by it.
    CVeltranoMessageHandler::instance()->appendMessage(VT_BufferOverrun, controller(),
                                                       QStringLiteral("CTssCartesianSampleSceneNode::appendVertices()"),
                                                       QStringLiteral("CHANNELNAME"), displayName());
}

void CQmdTopologySceneNode::processVeltranoOptionsVePaintModeChanged(QObject*, int newValue, int)
{
    // Only the new value matters here; setPaintModeIndex brings it into 0..1.
    if (m_material)
        m_material->setPaintModeIndex(newValue);
}

void CQmdTopologySceneNode::saveMaterialProperties(QSettings* settings)
{
    if (!settings)
        return;
    // The group is the class's key, not the channel's name, so all nodes of this class share one
    // set of values. What is written is the manual range mMin..mMax, not zMin..zMax.
    settings->beginGroup(StaticName);
    settings->setValue(TopologySampleSizeKey, double(m_material->size()));
    settings->setValue(ManualScalingKey, m_material->manualScaling());
    settings->setValue(ManualZMinKey, double(m_material->mMin()));
    settings->setValue(ManualZMaxKey, double(m_material->mMax()));
    settings->endGroup();
}

void CQmdTopologySceneNode::loadMaterialProperties(QSettings* settings)
{
    // Null settings mean a reset: size 6, automatic scaling and a manual range of 0..100. The size
    // of 8 from the constructor is replaced on either path.
    if (!settings) {
        m_material->setSize(float(DefaultTopologySampleSize));
        m_material->setManualScaling(false);
        m_material->setMMin(float(DefaultManualZMin));
        m_material->setMMax(float(DefaultManualZMax));
        return;
    }
    settings->beginGroup(StaticName);
    m_material->setSize(float(storedNumber(settings, TopologySampleSizeKey, DefaultTopologySampleSize)));
    m_material->setManualScaling(settings->value(ManualScalingKey, false).toBool());
    m_material->setMMin(float(storedNumber(settings, ManualZMinKey, DefaultManualZMin)));
    m_material->setMMax(float(storedNumber(settings, ManualZMaxKey, DefaultManualZMax)));
    // Pairs with beginGroup; without it, the caller's next keys would land inside this group.
    settings->endGroup();
}

void CQmdTopologySceneNode::dumpSceneTree(uint level, QString indent)
{
    // Names the ancestor directly, so an override in CTssSampleSceneNode, if there is one, is
    // passed over.
    CVectorEditorSceneNode::dumpSceneTree(level, indent);
}
