/*
 * Fetches a controller's correction grid and draws it as three families of planes, of which one
 * plane of one family is normally visible. setDataSource() loads the record into m_state, and
 * buildPlanes() turns that state into scene nodes sorted into an X, a Y and a Z container.
 * Selection changes from keys, mouse or callers go into m_state, whose signals then switch plane
 * visibility, update the point highlight and notify listeners. showPlane() picks the family, and
 * resetView() turns the content so that this family faces the camera. init() and deinit() build
 * and tear down the scene around all this.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionFramegraph.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGrid.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPlaneGeometry.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionSolidMaterial.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWireframeMaterial.h"
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcLegendSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcVerticalPlaneSceneNode.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QRenderSettings>

#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QColor XPlaneColour(204, 0, 0);
const QColor YPlaneColour(78, 154, 6);
const QColor ZPlaneColour(0, 0, 184);

// Relative comparison with a tolerance of one part in 100000 of the smaller magnitude. For 220 and
// 220.001 the scaled difference is 100, below 220, so they are equal; for 220 and 220.01 it is
// 1000, so they differ. If either side is zero, only an exact match counts as equal.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 100000.0 <= std::min(std::abs(a), std::abs(b));
}

// Compares vectors component by component and everything else as double. Only the type of a is
// examined, so both variants must hold the same type; resetView() ensures this by reading the same
// property from two cameras.
bool fuzzyEqual(const QVariant& a, const QVariant& b)
{
    if (a.userType() == QMetaType::QVector3D) {
        const QVector3D u = a.value<QVector3D>();
        const QVector3D v = b.value<QVector3D>();
        return fuzzyEqual(u.x(), v.x()) && fuzzyEqual(u.y(), v.y()) && fuzzyEqual(u.z(), v.z());
    }
    return fuzzyEqual(a.toDouble(), b.toDouble());
}

// Destroys a scene node exactly once: disabled, out of the scene, then gone.
template <class Node>
void destroyNode(Node*& node)
{
    if (!node)
        return;
    // Takes the pointer by reference and nulls it at the end, so a second call with the same
    // variable returns at the test above. The cast selects the setParent() overload for scene
    // nodes.
    node->setEnabled(false);
    node->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    delete node;
    node = nullptr;
}

} // namespace

CScanfieldCorrectionWidget::CScanfieldCorrectionWidget(QScreen* screen)
    : CGeneric3DWindow(screen)
    , m_state(new CScanfieldCorrectionGridState(this))
{
    // m_state has to exist before this call, because init() connects to its signals.
    init();
}

CScanfieldCorrectionWidget::~CScanfieldCorrectionWidget()
{
    deinit();
}

// Builds the scene from the frame graph down, since the nodes below ask m_framegraph for their
// layers and the cameras are handed to it. An exception is reported rather than passed on, which
// can leave later members null; that is why many methods test a pointer before using it.
void CScanfieldCorrectionWidget::init()
{
    try {
        m_framegraph = new CScanfieldCorrectionFramegraph();
        m_framegraph->setSurface(this);
        setActiveFrameGraph(m_framegraph);
        // With OnDemand, Qt 3D renders a frame when something in the scene changes instead of
        // continuously.
        renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);

        m_root = new CVectorEditorSceneNode(nullptr, this);
        m_framegraph->setCamera(camera());

        // This camera and the window frame camera are created without a parent, so deinit()
        // deletes them explicitly.
        m_viewportCamera = new Qt3DRender::QCamera();
        m_viewportCamera->setObjectName(QStringLiteral("ViewportCamera"));
        m_framegraph->setViewportCamera(m_viewportCamera);
        updateViewportCamera();
        m_windowFrameCamera = new Qt3DRender::QCamera();
        m_windowFrameCamera->setObjectName(QStringLiteral("WindowFrameCamera"));
        // A fixed range of -1 to 1 on every axis makes the frame independent of the window size; a
        // resize changes only the aspect ratio.
        m_windowFrameCamera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
        m_framegraph->setWindowFrameCamera(m_windowFrameCamera);
        updateWindowFrameCamera();

        // Everything that has to turn with the data hangs below m_content and its transform. The
        // legend and the window frame are attached to m_root instead, so the rotation set in
        // resetView() does not reach them.
        m_content = new CVectorEditorSceneNode(m_root, this);
        m_contentTransform = new Qt3DCore::QTransform(m_content);
        m_content->addComponent(m_contentTransform);

        m_grid = new CScanfieldCorrectionGrid(m_content, this);
        m_grid->setObjectName(QStringLiteral("3D Grid"));
        m_grid->setLayer(m_framegraph->correctionGridLayer());
        m_grid->setEnabled(true);

        const auto container = [this](const QString& name, bool enabled) {
            auto* node = new CVectorEditorSceneNode(m_content, this);
            node->setObjectName(name);
            node->setLayer(m_framegraph->correctionDataLayer());
            node->setEnabled(enabled);
            return node;
        };
        // The Z family is the one shown at start. Planes are later enabled one by one inside their
        // container, and a plane is visible only if its container is enabled as well.
        m_xContainer = container(QStringLiteral("XPlane container"), false);
        m_yContainer = container(QStringLiteral("YPlane container"), false);
        m_zContainer = container(QStringLiteral("ZPlane container"), true);

        m_axes = new CCoordinateAxes3DSceneNode(m_content, this);
        m_axes->setObjectName(QStringLiteral("CoordinateAxes3D"));
        m_axes->setLayer(m_framegraph->viewportLayer());
        m_axes->setEnabled(true);

        m_legend = new CSfcLegendSceneNode(m_root, this);
        m_legend->setObjectName(QStringLiteral("Legend"));
        m_legend->setLayer(m_framegraph->viewportLayer());
        m_legend->setEnabled(false);

        m_windowFrame = new CGLWindowFrame(m_root);
        m_windowFrame->setObjectName(QStringLiteral("WindowFrame"));
        m_windowFrame->addComponent(m_framegraph->windowFrameLayer());
        m_windowFrame->setEnabled(true);

        m_framegraph->setClearColor(QGuiApplication::palette().color(QPalette::Base));

        // m_state is the single source of the selection. Setters only write to it, and the visible
        // effects come back through these connections, so a selection made by key, mouse or caller
        // takes the same route.
        connect(m_state, &CScanfieldCorrectionGridState::selectionSet, this,
                &CScanfieldCorrectionWidget::applySelectionToMaterials);
        connect(m_state, &CScanfieldCorrectionGridState::columnSelected, this,
                [this](int x) { enableOnly(m_xPlanes, x); });
        connect(m_state, &CScanfieldCorrectionGridState::rowSelected, this,
                [this](int y) { enableOnly(m_yPlanes, y); });
        connect(m_state, &CScanfieldCorrectionGridState::planeSelected, this,
                [this](int z) { enableOnly(m_zPlanes, z); });
        connect(m_state, &CScanfieldCorrectionGridState::selectedIndexChanged, this,
                &CScanfieldCorrectionWidget::selectedIndexChanged);

        // The finished tree is handed to the window in one step, after all nodes have been set up.
        setRootEntity(m_root);
        // Keeps the axes aligned while the camera moves, including during the animated reset,
        // where the camera's signals are not blocked.
        connect(camera(), &Qt3DRender::QCamera::viewMatrixChanged, this,
                &CScanfieldCorrectionWidget::onViewMatrixChanged);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CScanfieldCorrectionWidget::init()"));
    }
}

// Tears down in a deliberate order: signals are cut first so that no slot runs on half-destroyed
// nodes, then the scene is taken out of the window, then the data and nodes go. It runs from the
// destructor, where an escaping exception would end the program, so exceptions are caught and only
// logged.
void CScanfieldCorrectionWidget::deinit()
{
    try {
        disconnect(camera(), &Qt3DRender::QCamera::viewMatrixChanged, this,
                   &CScanfieldCorrectionWidget::onViewMatrixChanged);
        disconnect(m_state, nullptr, this, nullptr);
        if (m_root)
            m_root->setEnabled(false);
        setRootEntity(nullptr);
        // The value -1 stands for no controller: this resets m_state and destroys the planes
        // without fetching anything. If no data source was set, it returns at once.
        setDataSource(-1);
        destroyNode(m_windowFrame);
        destroyNode(m_legend);
        destroyNode(m_axes);
        destroyNode(m_xContainer);
        destroyNode(m_yContainer);
        destroyNode(m_zContainer);
        destroyNode(m_content);
        destroyNode(m_grid);
        if (m_framegraph) {
            // The frame graph must let go of the cameras before they are deleted below, or it
            // would keep pointers to destroyed objects.
            m_framegraph->setCamera(nullptr);
            m_framegraph->setWindowFrameCamera(nullptr);
            m_framegraph->setViewportCamera(nullptr);
        }
        delete m_windowFrameCamera;
        m_windowFrameCamera = nullptr;
        delete m_viewportCamera;
        m_viewportCamera = nullptr;
        delete m_root;
        m_root = nullptr;
        setActiveFrameGraph(nullptr);
        delete m_framegraph;
        m_framegraph = nullptr;
    } catch (...) {
        qDebug() << "CScanfieldCorrectionWidget::deinit(): exception";
    }
}

Qt3DCore::QEntity* CScanfieldCorrectionWidget::rootNode() const
{
    return m_root;
}

// Returns null for a kind other than the three listed. The container stays owned by this widget
// and must not be deleted by the caller.
CVectorEditorSceneNode* CScanfieldCorrectionWidget::planeContainer(int planeKind) const
{
    switch (planeKind) {
    case XPlanes: return m_xContainer;
    case YPlanes: return m_yContainer;
    case ZPlanes: return m_zContainer;
    default: return nullptr;
    }
}

int CScanfieldCorrectionWidget::xCount() const { return m_state->xCount(); }
int CScanfieldCorrectionWidget::yCount() const { return m_state->yCount(); }
int CScanfieldCorrectionWidget::zCount() const { return m_state->zCount(); }
int CScanfieldCorrectionWidget::selectedX() const { return m_state->selectedX(); }
int CScanfieldCorrectionWidget::selectedY() const { return m_state->selectedY(); }
int CScanfieldCorrectionWidget::selectedZ() const { return m_state->selectedZ(); }
float CScanfieldCorrectionWidget::selectedPositionX() const { return m_state->selectedPositionX(); }
float CScanfieldCorrectionWidget::selectedPositionY() const { return m_state->selectedPositionY(); }
float CScanfieldCorrectionWidget::selectedPositionZ() const { return m_state->selectedPositionZ(); }
float CScanfieldCorrectionWidget::selectedSampleX() const { return m_state->selectedSampleX(); }
float CScanfieldCorrectionWidget::selectedSampleY() const { return m_state->selectedSampleY(); }
float CScanfieldCorrectionWidget::selectedSampleZ() const { return m_state->selectedSampleZ(); }

// The value is passed on unchecked, so any range handling is up to m_state. Showing the matching
// plane is not done here but by the lambda connected to the state's signal in init().
void CScanfieldCorrectionWidget::setSelectedIndexX(int value) { m_state->setSelectedIndexX(value); }
void CScanfieldCorrectionWidget::setSelectedIndexY(int value) { m_state->setSelectedIndexY(value); }
void CScanfieldCorrectionWidget::setSelectedIndexZ(int value) { m_state->setSelectedIndexZ(value); }
void CScanfieldCorrectionWidget::clearSelection() { m_state->clearSelection(); }

// Shows the plane at index and hides its siblings. An index outside the list, such as -1, matches
// no plane and hides them all; an empty list is left as it is.
template <class Node>
void CScanfieldCorrectionWidget::enableOnly(const QList<Node*>& planes, int index)
{
    for (int i = 0; i < planes.size(); ++i)
        planes.at(i)->setEnabled(i == index);
}

// Updates hidden Z planes too, so the highlighted column and row are already right when another Z
// plane is switched on.
void CScanfieldCorrectionWidget::applySelectionToMaterials(int x, int y)
{
    for (CSfcHorizontalPlaneSceneNode* plane : qAsConst(m_zPlanes)) {
        plane->pointMaterial()->setXSelected(x);
        plane->pointMaterial()->setYSelected(y);
    }
}

// Maps a nonzero result to a cause and a remedy. The code can come from GetCorrectionGrid() or
// from m_state->load(), as setDataSource() uses one variable for both; codes not listed get the
// general text.
QPair<QString, QString> CScanfieldCorrectionWidget::fetchFailureTexts(int result)
{
    switch (result) {
    case -10:
        return {QStringLiteral("The firmware you are currently using does not support this operation."),
                QStringLiteral("Upgrade your firmware to a more up to date version and try again.")};
    case CScanfieldCorrectionGridState::NotEnoughMemory:
        return {QStringLiteral("There is not enough memory to retrieve the CorrectionGrid."),
                QStringLiteral("Close all other applications or install more memory on this PC or upgrade to a more "
                               "powerful one with more memory and try again.")};
    default:
        return {QStringLiteral("Could not retrieve the CorrectionGrid for an unknown reason."),
                QStringLiteral("Restart Veltrano and the firmware and try again.")};
    }
}

// Each node is taken out of its list before it is destroyed, so the lists never hold a dangling
// pointer, even for a moment. Slots such as enableOnly() walk these lists.
void CScanfieldCorrectionWidget::clearPlanes()
{
    for (QList<CSfcVerticalPlaneSceneNode*>* list : {&m_xPlanes, &m_yPlanes})
        while (!list->isEmpty()) {
            CSfcVerticalPlaneSceneNode* node = list->takeLast();
            destroyNode(node);
        }
    while (!m_zPlanes.isEmpty()) {
        CSfcHorizontalPlaneSceneNode* node = m_zPlanes.takeLast();
        destroyNode(node);
    }
}

// Switches to another controller, or to none with -1. The old state and planes are dropped before
// the fetch, so a failure leaves an empty view rather than the previous controller's grid.
void CScanfieldCorrectionWidget::setDataSource(HController handle)
{
    if (handle == m_handle)
        return;
    // Stored before the fetch, so calling again with the same handle does nothing, even after a
    // failure. To read the grid afresh, pass -1 first and then the handle.
    m_handle = handle;
    m_state->reset();
    clearPlanes();
    if (handle == -1)
        return;

    // The guard lives until the function returns and so spans the fetch, any error message and the
    // building of the planes.
    TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
    TLV_CORRECTIONGRID record;
    std::memset(&record, 0, sizeof record);
    int result = GetCorrectionGrid(handle, &record);
    if (result == 0) {
        // A record the counts do not fit is refused before anything reads it.
        result = m_state->load(record);
        // Freed whether load() accepted the record or not, but only if the fetch itself succeeded.
        // Nothing after this line may read the record.
        FreeCorrectionGridData(&record);
    }
    if (result != 0) {
        const QPair<QString, QString> texts = fetchFailureTexts(result);
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, nullptr, QStringLiteral("CScanfieldCorrectionWidget::setDataSource()"),
            QStringLiteral("OPERATION"), QStringLiteral("GetCorrectionGrid"), QStringLiteral("CAUSE"), texts.first,
            QStringLiteral("REMEDY"), texts.second);
        return;
    }
    buildPlanes();
}

// Creates one node per plane index from the counts in m_state. For a grid of 5 columns, 4 rows and
// 3 layers that makes 3 Z planes, 5 X planes and 4 Y planes. Expects empty lists, which
// setDataSource() provides through clearPlanes(), because a plane's position in its list must
// equal its index for enableOnly().
void CScanfieldCorrectionWidget::buildPlanes()
{
    const int columns = m_state->xCount();
    const int rows = m_state->yCount();
    for (int z = 0; z < m_state->zCount(); ++z) {
        qDebug() << "zPlane" << z;
        auto* node = new CSfcHorizontalPlaneSceneNode(m_zContainer, this);
        node->setPlaneIndex(z);
        node->pointMaterial()->setColor(ZPlaneColour);
        node->pointMaterial()->setXDim(columns);
        node->pointMaterial()->setYDim(rows);
        // Nothing is highlighted before the operator selects.
        node->pointMaterial()->setXSelected(m_state->selectedX());
        // Materials created later than a selection would miss its signal, so the current values
        // are read from the state here.
        node->pointMaterial()->setYSelected(m_state->selectedY());
        node->wireframeMaterial()->setColor(ZPlaneColour);
        node->wireframeMaterial()->setXDim(columns);
        node->wireframeMaterial()->setYDim(rows);
        node->solidMaterial()->setZMin(-100.0f);
        node->solidMaterial()->setZMax(100.0f);
        node->clearGeometry();
        // Added to the list before it is filled, so that clearPlanes() can still find and destroy
        // the node if filling throws.
        m_zPlanes.append(node);
        ScanfieldCorrectionPlaneGeometry::fillHorizontalPlane(node, *m_state, z);
        // New planes start in the style chosen earlier, as setViewStyle() returns early when the
        // style is unchanged and would not reach them.
        node->setViewStyle(m_viewStyle);
        node->updateGeometry();
        node->checkGeometry();
        node->commitGeometry();
        // Only the first plane starts visible, in line with the Z index 0 selected after the loop.
        node->setEnabled(z == 0);
    }
    setSelectedIndexZ(0);

    // Shared by the X and Y families, which differ only in container, list, colour and polylines.
    // Geometry goes through the same sequence as above: clear, fill, update, check, commit.
    const auto vertical = [this](CVectorEditorSceneNode* container, QList<CSfcVerticalPlaneSceneNode*>& list,
                                 int index, const QColor& colour, const QVector<QVector<QVector3D>>& polylines) {
        auto* node = new CSfcVerticalPlaneSceneNode(container, this);
        node->setPlaneIndex(index);
        node->setLayer(m_framegraph->correctionDataLayer());
        node->material()->setColor(colour);
        node->clearGeometry();
        list.append(node);
        ScanfieldCorrectionPlaneGeometry::fillVerticalPlane(node, polylines);
        node->updateGeometry();
        node->checkGeometry();
        node->commitGeometry();
        node->setEnabled(index == 0);
    };
    for (int x = 0; x < columns; ++x)
        vertical(m_xContainer, m_xPlanes, x, XPlaneColour, m_state->columnPolylines(x));
    for (int y = 0; y < rows; ++y)
        vertical(m_yContainer, m_yPlanes, y, YPlaneColour, m_state->rowPolylines(y));
}

bool CScanfieldCorrectionWidget::zPlanesShown() const
{
    return m_zContainer && m_zContainer->isEnabled();
}

// The legend belongs to view style 3 of the Z planes, so this has to run whenever either the
// visible family or the style changes.
void CScanfieldCorrectionWidget::updateLegend()
{
    if (m_legend)
        m_legend->setEnabled(zPlanesShown() && m_viewStyle == 3);
}

// Shows one family and selects a plane in it. Containers are switched only where their state
// differs, and the view is reset only if one was switched. Going from Z plane 2 to Z plane 3
// therefore keeps the camera, while going from Z to X resets it. An unknown kind hides all three
// families.
void CScanfieldCorrectionWidget::showPlane(int planeKind, int index)
{
    bool changed = false;
    if (m_xContainer->isEnabled() != (planeKind == XPlanes)) {
        m_xContainer->setEnabled(planeKind == XPlanes);
        changed = true;
    }
    if (planeKind == XPlanes)
        setSelectedIndexX(index);
    if (m_yContainer->isEnabled() != (planeKind == YPlanes)) {
        m_yContainer->setEnabled(planeKind == YPlanes);
        changed = true;
    }
    if (planeKind == YPlanes)
        setSelectedIndexY(index);
    if (m_zContainer->isEnabled() != (planeKind == ZPlanes)) {
        m_zContainer->setEnabled(planeKind == ZPlanes);
        updateLegend();
        changed = true;
    }
    if (planeKind == ZPlanes)
        setSelectedIndexZ(index);
    if (changed)
        resetView(false);
}

void CScanfieldCorrectionWidget::setViewStyle(int style)
{
    if (style == m_viewStyle)
        return;
    m_viewStyle = style;
    if (zPlanesShown())
        for (CSfcHorizontalPlaneSceneNode* plane : qAsConst(m_zPlanes))
            plane->setViewStyle(style);
    updateLegend();
}

// Sets up an orthographic camera looking straight down the z axis at the origin, with a field of
// 220 by 220 fitted to the viewport shape. If the size stays 220 by 220, d is 2200, the near plane
// is -220 and the far plane 4180, which leaves ample depth for rotating the content.
void CScanfieldCorrectionWidget::calculateDefaultCamera(Qt3DRender::QCamera* target)
{
    float width = 220.0f;
    float height = 220.0f;
    const float aspect = COpenGLUtils::adjustSize(width, height, getGLViewport().size());
    const float d = 10.0f * std::max(width, height);
    target->lens()->setOrthographicProjection(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, -0.1f * d,
                                              1.9f * d);
    target->setAspectRatio(aspect);
    target->setPosition(QVector3D(0.0f, 0.0f, d));
    target->setViewCenter(QVector3D(0.0f, 0.0f, 0.0f));
    target->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));
}

// Turns the content so that the visible family faces the viewer, then moves the camera to its
// defaults, at once or over 250 ms. The rotation itself is applied immediately in both cases.
void CScanfieldCorrectionWidget::resetView(bool animated)
{
    // For X planes, y ends up pointing right and z up, with x towards the viewer. For Y planes, x
    // stays right and z points up. Z planes keep their natural orientation, x right and y up.
    if (m_xContainer->isEnabled())
        m_contentTransform->setRotation(Qt3DCore::QTransform::fromAxesAndAngles(
            QVector3D(0.0f, 1.0f, 0.0f), -90.0f, QVector3D(0.0f, 0.0f, 1.0f), -90.0f));
    else if (m_yContainer->isEnabled())
        m_contentTransform->setRotation(Qt3DCore::QTransform::fromAxisAndAngle(QVector3D(1.0f, 0.0f, 0.0f), -90.0f));
    else if (m_zContainer->isEnabled())
        m_contentTransform->setRotation(Qt3DCore::QTransform::fromAxisAndAngle(QVector3D(1.0f, 0.0f, 0.0f), 0.0f));

    Qt3DRender::QCamera defaults;
    calculateDefaultCamera(&defaults);
    Qt3DRender::QCamera* content = camera();
    if (!animated) {
        {
            // The setters would each trigger an axes update with a half-changed camera. Blocking
            // the signals leaves one update, made by hand once all values are in place.
            const QSignalBlocker blocker(content);
            content->lens()->setOrthographicProjection(defaults.left(), defaults.right(), defaults.bottom(),
                                                       defaults.top(), defaults.nearPlane(), defaults.farPlane());
            content->setAspectRatio(defaults.aspectRatio());
            content->setPosition(defaults.position());
            content->setViewCenter(defaults.viewCenter());
            content->setUpVector(defaults.upVector());
        }
        onViewMatrixChanged();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    for (const char* property : {"left", "right", "bottom", "top", "nearPlane", "farPlane", "aspectRatio", "position",
                                 "viewCenter", "upVector"}) {
        const QVariant current = content->property(property);
        const QVariant target = defaults.property(property);
        // Properties already at their target get no animation. If none is left, the group is
        // deleted below, because DeleteWhenStopped only cleans up a group that was started.
        if (fuzzyEqual(current, target))
            continue;
        auto* animation = new QPropertyAnimation(content, property, group);
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        animation->setStartValue(current);
        animation->setEndValue(target);
        group->addAnimation(animation);
    }
    if (group->animationCount() > 0)
        group->start(QAbstractAnimation::DeleteWhenStopped);
    else
        delete group;
}

void CScanfieldCorrectionWidget::onViewMatrixChanged()
{
    // The axes have to follow both the camera and the rotation of the content, hence the product
    // of the two matrices.
    if (m_axes)
        m_axes->setOrientation(camera()->viewMatrix() * m_contentTransform->matrix());
}

void CScanfieldCorrectionWidget::showEvent(QShowEvent* event)
{
    try {
        CGeneric3DWindow::showEvent(event);
        // Runs after the base class has handled the event, since the default camera is fitted to
        // the current viewport size.
        resetView(false);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CScanfieldCorrectionWidget::showEvent()"));
    }
}

void CScanfieldCorrectionWidget::resizeEvent(QResizeEvent* event)
{
    CGeneric3DWindow::resizeEvent(event);
    if (width() > 0 && height() > 0) {
        Qt3DRender::QCamera* content = camera();
        // Keeps the content undistorted by widening one side of the visible area. From a 220 by
        // 220 area, a window of 800 by 400 gives an aspect of 2 and an area of 440 by 220; one of
        // 400 by 800 gives 0.5 and 220 by 440. A window without width or height is skipped, which
        // avoids a division by zero.
        const QSignalBlocker blocker(content);
        float h = content->top() - content->bottom();
        float w = content->right() - content->left();
        const float a = float(width()) / float(height());
        if (a > 1.0f)
            w = a * h;
        else
            h = w / a;
        content->lens()->setOrthographicProjection(-w / 2.0f, w / 2.0f, -h / 2.0f, h / 2.0f, content->nearPlane(),
                                                   content->farPlane());
        content->setAspectRatio(a);
    }
    updateViewportCamera();
    updateWindowFrameCamera();
}

// Maps one scene unit to one window pixel with the origin at the lower left corner. At 800 by 600,
// d is 400 and the camera sits at (400, 300, 400) with a range of 400 to either side and 300 up
// and down, so x runs from 0 to 800 and y from 0 to 600. Sizes below 1 are raised to 1 to keep the
// ratio valid.
void CScanfieldCorrectionWidget::updateViewportCamera()
{
    if (!m_viewportCamera)
        return;
    const QSignalBlocker blocker(m_viewportCamera);
    const float w = float(std::max(1, width()));
    const float h = float(std::max(1, height()));
    const float d = std::max(w / 2.0f, h / 2.0f);
    m_viewportCamera->lens()->setOrthographicProjection(-w / 2.0f, w / 2.0f, -h / 2.0f, h / 2.0f, -0.1f * d, 1.9f * d);
    m_viewportCamera->setAspectRatio(w / h);
    m_viewportCamera->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));
    m_viewportCamera->setPosition(QVector3D(w / 2.0f, h / 2.0f, d));
    m_viewportCamera->setViewCenter(QVector3D(w / 2.0f, h / 2.0f, 0.0f));
}

void CScanfieldCorrectionWidget::updateWindowFrameCamera()
{
    if (m_windowFrameCamera)
        m_windowFrameCamera->setAspectRatio(float(std::max(1, width())) / float(std::max(1, height())));
}

void CScanfieldCorrectionWidget::keyPressEvent(QKeyEvent* event)
{
    try {
        // Arrow keys and Escape act on the selection only for Z planes in view styles 0 and 1.
        const bool selecting = zPlanesShown() && (m_viewStyle == 0 || m_viewStyle == 1);
        // The keypad flag is removed so that a key carrying it still counts as unmodified. Shift
        // steps by 5, no modifier by 1, and other combinations by 0: from column 7, Shift+Right
        // selects 12, while Ctrl+Right sets 7 again.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int step = modifiers == Qt::ShiftModifier ? 5 : (modifiers == Qt::NoModifier ? 1 : 0);
        switch (event->key()) {
        case Qt::Key_F4:
            COpenGLUtils::showCameraInfo(camera(), QStringLiteral("   "));
            break;
        case Qt::Key_F5:
            resetView(false);
            break;
        case Qt::Key_F6:
            if (zPlanesShown()) {
                Qt3DRender::QCamera defaults;
                calculateDefaultCamera(&defaults);
                const float halfHeight = 1.3f * (defaults.top() - defaults.bottom()) / 2.0f;
                const float halfWidth = defaults.aspectRatio() * halfHeight;
                Qt3DRender::QCamera* content = camera();
                content->lens()->setOrthographicProjection(-halfWidth, halfWidth, -halfHeight, halfHeight,
                                                           content->nearPlane(), content->farPlane());
                content->setPosition(QVector3D(-12.8156f, 19.3466f, -10.5357f));
                content->setViewCenter(QVector3D(-13.3273f, 20.1014f, -10.946f));
                content->setUpVector(QVector3D(2.69714e-06f, 0.477614f, 0.87857f));
                // Returns without calling the base class, unlike the other keys, which are passed
                // on after they have been handled here.
                event->accept();
                return;
            }
            break;
        default:
            if (selecting) {
                switch (event->key()) {
                case Qt::Key_Left: setSelectedIndexX(selectedX() - step); break;
                case Qt::Key_Right: setSelectedIndexX(selectedX() + step); break;
                case Qt::Key_Up: setSelectedIndexY(selectedY() + step); break;
                case Qt::Key_Down: setSelectedIndexY(selectedY() - step); break;
                case Qt::Key_Escape: clearSelection(); break;
                default: break;
                }
                qDebug() << "selection" << selectedX() << selectedY() << selectedZ();
            }
            break;
        }
        CGeneric3DWindow::keyPressEvent(event);
        event->accept();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CScanfieldCorrectionWidget::keyPressEvent()"));
    }
}

// A plain left click on a visible Z plane selects a grid point; the event goes on to the base
// class in any case, so navigation still gets it.
void CScanfieldCorrectionWidget::processMousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && zPlanesShown()) {
        const QRect viewport = getGLViewport();
        const QPoint position = event->pos();
        for (CSfcHorizontalPlaneSceneNode* plane : qAsConst(m_zPlanes)) {
            if (!plane->isEnabled())
                continue;
            const float tolerance = COpenGLUtils::getWorldMouseExtend(camera(), viewport, position, 0.0);
            // The ray is built from the camera alone, without the content transform. It fits the
            // plane's vertices because resetView() gives Z planes a rotation of zero degrees.
            const CRay3D ray = COpenGLUtils::windowCoordinatesToObjectRay(camera(), viewport, position);
            const QVector<QVector3D>& vertices = plane->vertices();
            for (int i = 0; i < vertices.size(); ++i)
                if (ray.distance(vertices.at(i)) < tolerance) {
                    // Takes the first vertex in list order that lies within the tolerance, not the
                    // closest one. The index is passed straight to m_state, so the vertex order of
                    // the plane must match the numbering that selectVertex() expects.
                    m_state->selectVertex(i);
                    break;
                }
        }
    }
    CGeneric3DWindow::processMousePressEvent(event);
}

bool CScanfieldCorrectionWidget::isSceneRoationEnabled()
{
    // Rotation is reserved for the Z family; X and Y planes stay in the face-on view set by
    // resetView().
    return zPlanesShown();
}
