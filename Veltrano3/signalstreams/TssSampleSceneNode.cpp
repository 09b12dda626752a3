/*
 * Draws one signal-stream channel as points, using two renderers on the same ring-buffer geometry
 * so that a wrapped ring is covered by two vertex ranges. Enabling the node connects to the
 * channel's geometry, builds the two parts and requests data; disabling it aborts the channel and
 * takes the parts down. In between, each geometry change leads to updateRendererRanges, which
 * recomputes what the renderers draw. The geometry belongs to the controller's data manager and is
 * only lent to the renderers, so it must leave them before they are deleted.
 */
#include "Veltrano3/signalstreams/TssSampleSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QMaterial>

#include <QReadLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QWindow>

// Leaves the node without material and signal connection; setUpNode has to run before the node is
// enabled.
CTssSampleSceneNode::CTssSampleSceneNode(Qt3DCore::QNode* parent, QObject* owner,
                                         TLV_CAL::CAbstractSystemController* controller, unsigned int channelId,
                                         const QString& channelName, const QString& additionalText)
    : CVectorEditorSceneNode(parent, owner)
    , CTssSceneNodeData(controller, channelId, channelName, additionalText)
{
}

CTssSampleSceneNode::~CTssSampleSceneNode()
{
    // Cut first, so that a change of the enabled state during destruction cannot start a request
    // or a second cancel.
    disconnect(this, &Qt3DCore::QNode::enabledChanged, this, &CTssSampleSceneNode::processEnabledChanged);
    // When cancelling succeeds it sets the container and renderer pointers to null, and the steps
    // below find nothing to do. They matter when it returned early or threw.
    if (m_firstPartContainer && m_secondPartContainer)
        cancelTssData();
    // Whatever cancelling could not do (the controller gone), the channel's
    // geometry never goes down with the renderers: the data manager owns it.
    for (Qt3DRender::QGeometryRenderer* renderer : {m_firstPartRenderer, m_secondPartRenderer}) {
        if (!renderer)
            continue;
        if (Qt3DRender::QGeometry* geometry = renderer->geometry()) {
            disconnect(geometry, nullptr, this, nullptr);
            renderer->setGeometry(nullptr);
            // Only the renderer that is the Qt parent gives the geometry up. If that is the first
            // one, its pass makes the geometry parentless, and the second pass merely drops its
            // own reference. A geometry left as a child would be deleted with its renderer.
            if (geometry->parent() == renderer)
                geometry->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
        }
    }
    if (m_firstPartContainer)
        removePartContainer(&m_firstPartContainer, &m_firstPartRenderer);
    if (m_secondPartContainer)
        removePartContainer(&m_secondPartContainer, &m_secondPartRenderer);
}

// The material must not be null. It is kept for both part containers, which share it.
void CTssSampleSceneNode::setUpNode(Qt3DRender::QMaterial* material)
{
    // In the constructor metaObject() would still answer for this class and not for a derived one.
    // The name goes into the messages built by place().
    m_className = QString::fromLatin1(metaObject()->className());
    m_material = material;
    setObjectName(channelName());
    // Comes before the connection, so that this first change does not run cancelTssData. Data is
    // requested at the next change to enabled.
    setEnabled(false);
    connect(this, &Qt3DCore::QNode::enabledChanged, this, &CTssSampleSceneNode::processEnabledChanged);
    m_material->setObjectName(QStringLiteral("material of %1").arg(displayName()));
}

// Returns the fallback for a missing key and for any text other than "#" and eight hex digits:
// "#FF800040" is read, "#FF8000" is not.
QColor CTssSampleSceneNode::storedColor(QSettings* settings, const QString& key, const QColor& fallback)
{
    // The colour reader takes any text; only what the writer writes counts here.
    static const QRegularExpression written(QStringLiteral("^#[0-9a-fA-F]{8}$"));
    const QString text = settings->value(key).toString();
    if (!written.match(text).hasMatch())
        return fallback;
    return TLV_Common::CColorUtil::colorFromRGBAString(text, fallback);
}

double CTssSampleSceneNode::storedNumber(QSettings* settings, const QString& key, double fallback)
{
    bool ok = false;
    // A missing key yields the fallback through value() itself; a stored text such as "abc" fails
    // the conversion and gets it in the line below.
    const double value = settings->value(key, fallback).toDouble(&ok);
    return ok ? value : fallback;
}

QString CTssSampleSceneNode::place(const char* operation) const
{
    return QStringLiteral("%1::%2()").arg(m_className, QLatin1String(operation));
}

// Null when there is no controller, so callers have to test the result.
TLV_CAL::CTssDataManager* CTssSampleSceneNode::dataManager() const
{
    TLV_CAL::CAbstractSystemController* systemController = controller();
    return systemController ? systemController->getTssDataManager() : nullptr;
}

TLV_CAL::CTssAbstractData* CTssSampleSceneNode::channelGeometry() const
{
    TLV_CAL::CTssDataManager* manager = dataManager();
    return manager ? manager->getGeometry(channelId()) : nullptr;
}

bool CTssSampleSceneNode::hasData()
{
    TLV_CAL::CTssAbstractData* geometry = channelGeometry();
    if (!geometry)
        return false;
    // The sample count is read under the geometry's lock, which holds off a writer until this
    // method returns.
    QReadLocker locker(geometry->getGeometryLock());
    return geometry->sampleCount() > 0;
}

void CTssSampleSceneNode::showGeometryInfo()
{
    // The cast gives null both for a channel without geometry and for a geometry that lacks the
    // interface, so either case does nothing.
    if (auto* info = qobject_cast<IGeometryInfo*>(channelGeometry()))
        info->showGeometryInfo();
}

void CTssSampleSceneNode::processEnabledChanged(bool enabled)
{
    if (enabled)
        requestTssData();
    else
        cancelTssData();
}

// cancelTssData and the destructor undo this by cutting all connections from the geometry to this
// node, including any others added to it.
void CTssSampleSceneNode::connectGeometry(TLV_CAL::CTssAbstractData* geometry)
{
    connect(geometry, &CRingBufferGeometry::geometryHasChanged, this, &CTssSampleSceneNode::processGeometryHasChanged);
}

QString CTssSampleSceneNode::geometryNameSuffix() const
{
    return displayName();
}

QString CTssSampleSceneNode::partContainerPrefix() const
{
    return displayName();
}

bool CTssSampleSceneNode::drawsGeometry(TLV_CAL::CTssAbstractData*) const
{
    return true;
}

// The geometry may already hold samples, and the new parts start disabled, so the ranges are set
// at once without waiting for the next change signal.
void CTssSampleSceneNode::partsBuilt()
{
    processGeometryHasChanged();
}

void CTssSampleSceneNode::requestTssData()
{
    const QString where = place("requestTssData");
    try {
        TLV_CAL::CAbstractSystemController* systemController = controller();
        Qt3DCore::QNode* parent = parentNode();
        // Without a controller or an enabled parent node nothing is requested and no message
        // appears.
        if (!systemController || !parent || !parent->isEnabled())
            return;
        TLV_CAL::CTssDataManager* manager = systemController->getTssDataManager();
        if (!manager)
            return;
        if (TLV_CAL::CTssAbstractData* geometry = manager->getGeometry(channelId())) {
            // A parentless geometry is drawn by no other editor.
            if (geometry->parent() != m_firstPartRenderer || geometry->parent() != m_secondPartRenderer) {
                CVeltranoMessageHandler::instance()->appendMessage(
                    VT_OperationFailed, systemController, where, QStringLiteral("OPERATION"),
                    tr("Activating the %1 layer").arg(displayName()), QStringLiteral("CAUSE"),
                    tr("There is VectorEditor instance with a %1 layer already. At the moment only one VectorEditor "
                       "instance can have this layer active!")
                        .arg(displayName()),
                    QStringLiteral("REMEDY"), QString());
                // Emits enabledChanged, which runs cancelTssData before this call returns. With no
                // parts built, that method stops before it aborts the channel, so a stream used by
                // another editor goes on.
                setEnabled(false);
                return;
            }
            geometry->setObjectName(QStringLiteral("geometry of %1").arg(geometryNameSuffix()));
            if (drawsGeometry(geometry)) {
                // Changes that arrive before both renderers exist are ignored by
                // updateRendererRanges.
                connectGeometry(geometry);
                m_firstPartContainer = createPartContainer(QStringLiteral(" first part container"),
                                                           &m_firstPartRenderer, geometry);
                m_secondPartContainer = createPartContainer(QStringLiteral(" second part container"),
                                                            &m_secondPartRenderer, geometry);
                partsBuilt();
                if (auto* window = qobject_cast<QWindow*>(owner()))
                    window->requestUpdate();
            }
        }
        // Comes after the connection and the parts, so that the first samples requested here
        // already find renderers.
        manager->requestDataForChannel(channelId());
    } catch (const std::exception& exception) {
        // Exceptions end here because this runs from a signal, and Qt does not support throwing
        // through signal delivery.
        CVeltranoMessageHandler::instance()->appendException(this, where, QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, where);
    }
}

// Returns the container and hands the renderer back through the pointer argument. The renderer is
// a child of the container and is deleted with it. Both start disabled and stay so until
// updateRendererRanges finds samples for them.
CVectorEditorSceneNode* CTssSampleSceneNode::createPartContainer(const QString& name,
                                                                 Qt3DRender::QGeometryRenderer** renderer,
                                                                 TLV_CAL::CTssAbstractData* geometry)
{
    auto* container = new CVectorEditorSceneNode(this, owner());
    container->setObjectName(partContainerPrefix() + name);
    container->setEnabled(false);
    *renderer = new Qt3DRender::QGeometryRenderer(container);
    (*renderer)->setEnabled(false);
    (*renderer)->setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
    (*renderer)->setPrimitiveRestartEnabled(false);
    // The first renderer becomes the parentless geometry's Qt parent.
    (*renderer)->setGeometry(geometry);
    container->addComponent(*renderer);
    container->addComponent(m_material);
    // A container without a layer is left as it is.
    if (Qt3DRender::QLayer* layer = container->layer())
        container->addComponent(layer);
    return container;
}

// False before the parts are built and again after they are removed, so a repeated cancel does
// nothing.
bool CTssSampleSceneNode::hasAllParts() const
{
    return m_firstPartContainer && m_firstPartRenderer && m_secondPartContainer && m_secondPartRenderer;
}

void CTssSampleSceneNode::cancelTssData()
{
    const QString where = place("cancelTssData");
    try {
        TLV_CAL::CTssDataManager* manager = dataManager();
        // With the controller gone the parts stay as they are, and the destructor removes them.
        if (!manager || !hasAllParts())
            return;
        // The channel is stopped first, while the parts still exist, and drawing is switched off
        // before the geometry is taken away.
        manager->abortDataForChannel(channelId());
        for (Qt3DCore::QNode* part : std::initializer_list<Qt3DCore::QNode*>{
                 m_firstPartContainer, m_secondPartContainer, m_firstPartRenderer, m_secondPartRenderer})
            part->setEnabled(false);
        if (TLV_CAL::CTssAbstractData* geometry = manager->getGeometry(channelId())) {
            // Disconnected before it leaves the renderers, so that no signal
            // reaches a node on its way out; the data manager keeps it.
            disconnect(geometry, nullptr, this, nullptr);
            m_firstPartRenderer->setGeometry(nullptr);
            m_secondPartRenderer->setGeometry(nullptr);
            // Must happen before the containers are removed, as deleting a renderer also deletes
            // its child geometry. Being parentless again also lets a later request take the
            // geometry.
            geometry->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
        }
        removePartContainer(&m_firstPartContainer, &m_firstPartRenderer);
        removePartContainer(&m_secondPartContainer, &m_secondPartRenderer);
    } catch (const std::exception& exception) {
        CVeltranoMessageHandler::instance()->appendException(this, where, QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, where);
    }
}

// Expects a container that is not null. It takes addresses so that the caller's two fields become
// null at once, although the objects themselves are deleted later.
void CTssSampleSceneNode::removePartContainer(CVectorEditorSceneNode** container,
                                              Qt3DRender::QGeometryRenderer** renderer)
{
    CVectorEditorSceneNode* part = *container;
    // The material belongs to this node and the layer to the view.
    if (part->components().contains(m_material))
        part->removeComponent(m_material);
    if (Qt3DRender::QLayer* layer = part->layer()) {
        if (part->components().contains(layer))
            part->removeComponent(layer);
    }
    part->markBeingDeleted();
    part->detachFromScene();
    // Deletion waits for the event loop, so code further up the call stack that still uses the
    // part does not lose it.
    part->deleteLater();
    *container = nullptr;
    *renderer = nullptr;
}

void CTssSampleSceneNode::processGeometryHasChanged()
{
    updateRendererRanges(false);
}

void CTssSampleSceneNode::updateRendererRanges(bool reset)
{
    // The returns inside leave only the lambda. The place given is the slot's name, also when the
    // call comes with reset set.
    LifetimeManagerSlots::reported(this, place("processGeometryHasChanged"), [&] {
        TLV_CAL::CTssAbstractData* geometry = channelGeometry();
        if (!geometry || !m_firstPartRenderer || !m_secondPartRenderer)
            return;
        int first = 0;
        int count = 0;
        {
            // Both numbers are read under one lock so that they describe the same state of the
            // ring. The lock ends with this block, before resetGeometry is called.
            QReadLocker locker(geometry->getGeometryLock());
            first = geometry->firstSample();
            count = geometry->sampleCount();
        }
        m_firstPartRenderer->setFirstVertex(first);
        m_secondPartRenderer->setFirstVertex(0);
        // After a reset the count is taken as 0, which switches both parts off below.
        if (reset) {
            geometry->resetGeometry();
            count = 0;
        }
        const bool has = count > 0;
        // Container and renderer are switched together, and only when the presence of samples has
        // changed.
        if (m_firstPartContainer->isEnabled() != has) {
            m_firstPartContainer->setEnabled(has);
            m_firstPartRenderer->setEnabled(has);
        }
        // An emptied ring draws nothing: a renderer without a vertex count
        // would draw the whole buffer.
        const bool wrapped = first != 0 && !reset;
        // A first sample other than 0 is taken to mean a full ring. With room for 1000 samples and
        // the oldest at 300, the first part draws 700 vertices from 300 and the second 300
        // vertices from 0, which makes 1000.
        if (wrapped) {
            m_firstPartRenderer->setVertexCount(int(geometry->maxSampleCount()) - first);
            m_secondPartRenderer->setVertexCount(first);
        } else {
            // Before the ring wraps, the samples lie in one piece from 0: with 250 samples the
            // first part draws vertices 0 to 249.
            m_firstPartRenderer->setVertexCount(count);
            m_secondPartRenderer->setVertexCount(0);
        }
        // The second part is needed only for the samples at the start of the buffer, so it is off
        // whenever one range is enough.
        m_secondPartContainer->setEnabled(wrapped);
        m_secondPartRenderer->setEnabled(wrapped);
    });
}
