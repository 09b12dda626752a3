/*
 * Builds and tears down the chart's 3D scene and turns keyboard, focus and mouse input into slider
 * and camera changes. The scene hangs under one root entity, and its parts are tied to render
 * passes by layers taken from the frame graph, which therefore has to exist first. Slider
 * selection runs in a loop: input handlers ask the slider container to select, the container
 * signals the change, and onSelectionChanged() records the index that the next input starts from.
 * Moves by key or mouse are checked against the camera's visible range before they reach the
 * container.
 */
#include "QorWidgets/charts/ChartPlotWidget.h"

#include "QorWidgets/charts/ChartDataSceneNode.h"
#include "QorWidgets/charts/ChartGridSceneNode.h"
#include "QorWidgets/charts/ChartPlotFrameGraph.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/FastChartDataSceneNode.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMaterial>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QRenderSettings>

#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>

#include <cmath>

using SliderType = CChartSlidersContainer::CHART_SLIDER_TYPE;

// The colours come from the application palette, so a QGuiApplication has to exist first. They are
// set ahead of init(), which passes them to the frame graph and the border.
CChartPlotWidget::CChartPlotWidget(QScreen* screen)
    : CGeneric3DWindow(screen)
    , m_backgroundColor(QGuiApplication::palette().color(QPalette::Base))
    , m_borderColor(QGuiApplication::palette().color(QPalette::Shadow))
{
    init();
}

CChartPlotWidget::~CChartPlotWidget()
{
    deinit();
}

// Creates the scene in dependency order: frame graph, root entity, cameras, then the nodes that
// need both a parent and a layer. An exception is reported and leaves the later members null,
// which is why other methods test their pointers before use.
void CChartPlotWidget::init()
{
    try {
        m_frameGraph = new CChartPlotFrameGraph();
        m_frameGraph->setSurface(this);
        m_frameGraph->setClearColor(m_backgroundColor);
        setActiveFrameGraph(m_frameGraph);
        // OnDemand draws a frame when something in the scene changes instead of continuously,
        // which spares the GPU while the chart is idle.
        renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);

        m_rootEntity = new Qt3DCore::QEntity();

        camera()->lens()->setOrthographicProjection(-100.0f, 100.0f, -100.0f, 100.0f, 100.0f, -100.0f);
        m_frameGraph->setContentCamera(camera());

        m_borderCamera = new Qt3DRender::QCamera();
        m_borderCamera->setObjectName(QStringLiteral("WidgetBorderCamera"));
        updateBorderCameraAspect();
        m_borderCamera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f);
        m_frameGraph->setWidgetBorderCamera(m_borderCamera);

        m_grid = new CChartGridSceneNode(m_rootEntity);
        m_grid->setObjectName(QStringLiteral("PlotGrid"));
        m_grid->addComponent(m_frameGraph->chartPlotGridLayer());

        // A fresh widget thus starts with one standard layer at index 0, the layer
        // slidersIncrement() measures.
        appendDataLayer();

        m_sliders = new CChartSlidersContainer(m_rootEntity);
        m_sliders->setObjectName(QStringLiteral("PlotAreaSliders"));
        m_sliders->addComponent(m_frameGraph->chartPlotMarkerLayer());
        m_sliders->setEnabled(true);
        connect(m_sliders, &CChartSlidersContainer::selectionChanged, this, &CChartPlotWidget::onSelectionChanged);

        m_windowFrame = new CGLWindowFrame(m_rootEntity);
        m_windowFrame->setObjectName(QStringLiteral("PlotAreaBorder"));
        m_windowFrame->addComponent(m_frameGraph->widgetBorderLayer());
        m_windowFrame->setEnabled(m_borderShow);
        m_windowFrame->setColor(m_borderColor);

        // The root is handed over last, so the engine receives a scene that is already complete.
        setRootEntity(m_rootEntity);
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CChartPlotWidget::init()"));
    }
}

// Takes the scene apart in reverse dependency: detach it from the window, delete the nodes, then
// the border camera, root and frame graph. Pointers are nulled and the layer list emptied, so a
// second call, such as the destructor's after an explicit one, finds nothing left to delete.
void CChartPlotWidget::deinit()
{
    try {
        if (m_rootEntity) {
            // The scene is disabled and detached from the window before its nodes go, so the
            // window no longer refers to entities being deleted.
            m_rootEntity->setEnabled(false);
            setRootEntity(nullptr);
        }
        if (m_grid) {
            // Unparenting first takes the node out of the root's children, so deleting the root
            // later cannot delete it a second time. The cast picks the QNode overload of
            // setParent(), since a bare nullptr would not name one.
            m_grid->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
            delete m_grid;
            m_grid = nullptr;
        }
        while (!m_dataLayers.isEmpty()) {
            CGenericChartDataSceneNode* layer = m_dataLayers.takeLast();
            if (layer) {
                layer->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
                delete layer;
            }
        }
        if (m_sliders) {
            disconnect(m_sliders, &CChartSlidersContainer::selectionChanged, this,
                       &CChartPlotWidget::onSelectionChanged);
            m_sliders->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
            delete m_sliders;
            m_sliders = nullptr;
        }
        if (m_windowFrame) {
            m_windowFrame->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
            delete m_windowFrame;
            m_windowFrame = nullptr;
        }
        // The camera goes before the frame graph it was given to, and the frame graph goes last
        // because the nodes above carried its layers as components.
        delete m_borderCamera;
        m_borderCamera = nullptr;
        delete m_rootEntity;
        m_rootEntity = nullptr;
        delete m_frameGraph;
        m_frameGraph = nullptr;
    } catch (...) {
        qDebug() << "";
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("CChartPlotWidget::deinit()"));
    }
}

// One body serves both layer kinds, which differ in their node class alone. It is defined in this
// source file because its two instantiations are here as well.
template <class Layer>
void CChartPlotWidget::appendLayer()
{
    auto* layer = new Layer(m_rootEntity);
    // The number is the list size before the append, so the first layer is called PlotData0 and
    // the second PlotData1.
    layer->setObjectName(QStringLiteral("PlotData%1").arg(m_dataLayers.size()));
    if (m_frameGraph)
        layer->addComponent(m_frameGraph->chartPlotDataLayer());
    layer->setEnabled(true);
    m_dataLayers.append(layer);
}

void CChartPlotWidget::appendDataLayer()
{
    appendLayer<CChartDataSceneNode>();
}

void CChartPlotWidget::appendFastDataLayer()
{
    appendLayer<CFastChartDataSceneNode>();
}

// Layers behind the removed one move down by one: after removing index 0 of three, the former
// index 1 answers to 0. Indices kept by callers have to be adjusted.
void CChartPlotWidget::removeDataLayer(int index)
{
    CGenericChartDataSceneNode* layer = dataLayer(index);
    if (!layer)
        return;
    layer->setEnabled(false);
    layer->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    m_dataLayers.removeOne(layer);
    delete layer;
}

// The single place where a layer index is checked. geometry(), material(), setLayerGeometry() and
// removeDataLayer() go through it and rely on null for a bad index.
CGenericChartDataSceneNode* CChartPlotWidget::dataLayer(int index) const
{
    return (index >= 0 && index < m_dataLayers.size()) ? m_dataLayers.at(index) : nullptr;
}

CChartPlotGeometry* CChartPlotWidget::geometry(int index) const
{
    CGenericChartDataSceneNode* layer = dataLayer(index);
    return layer ? layer->chartPlotGeometry() : nullptr;
}

void CChartPlotWidget::setLayerGeometry(int index, CChartPlotGeometry* geometry)
{
    if (CGenericChartDataSceneNode* layer = dataLayer(index))
        layer->setChartPlotGeometry(geometry);
    else
        delete geometry;
}

Qt3DRender::QMaterial* CChartPlotWidget::material(int index) const
{
    CGenericChartDataSceneNode* layer = dataLayer(index);
    return layer ? layer->chartPlotMaterial() : nullptr;
}

void CChartPlotWidget::setBackgroundColor(QColor color)
{
    if (color == m_backgroundColor)
        return;
    // The colour is stored even without a frame graph, and a later init() picks it up from the
    // member.
    m_backgroundColor = color;
    if (m_frameGraph)
        m_frameGraph->setClearColor(color);
}

void CChartPlotWidget::setBorderColor(QColor color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    if (m_windowFrame)
        m_windowFrame->setColor(color);
}

void CChartPlotWidget::setBorderShow(bool show)
{
    if (show == m_borderShow)
        return;
    // Kept in the member as well, so that init() can give a newly built frame the same visibility.
    m_borderShow = show;
    if (m_windowFrame)
        m_windowFrame->setEnabled(show);
}

// Fits the content camera to a rectangle in world units. The projection is symmetric about the
// view centre and the camera is moved to the middle of the rectangle. For (0, 5) to (10, 5) the
// width is 10 and the height 0 becomes 1, giving a projection of -5 to 5 by -0.5 to 0.5 centred on
// (5, 5), so y runs from 4.5 to 5.5.
void CChartPlotWidget::zoomTo(QVector2D minimum, QVector2D maximum)
{
    Qt3DRender::QCamera* contentCamera = camera();
    if (!contentCamera)
        return;
    // Signals stay blocked while projection, position, centre and up vector change one by one, so
    // listeners on the camera don't react to a half-updated view. The earlier state is remembered
    // for a caller that had blocked them already.
    const bool wasBlocked = contentCamera->blockSignals(true);
    float w = maximum.x() - minimum.x();
    float h = maximum.y() - minimum.y();
    // A constant curve has no extent on one axis: show one unit around it
    // rather than a singular projection.
    if (w == 0.0f)
        w = 1.0f;
    if (h == 0.0f)
        h = 1.0f;
    contentCamera->lens()->setOrthographicProjection(-w / 2.0f, w / 2.0f, -h / 2.0f, h / 2.0f, 100.0f, -100.0f);
    const QVector2D centre = (minimum + maximum) / 2.0f;
    // With the near plane at 100 from the call above, the camera sits at z = 90 and looks straight
    // down at the z = 0 plane.
    contentCamera->setPosition(QVector3D(centre.x(), centre.y(), 0.9f * contentCamera->nearPlane()));
    contentCamera->setViewCenter(QVector3D(centre.x(), centre.y(), 0.0f));
    contentCamera->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));
    if (!wasBlocked)
        contentCamera->blockSignals(false);
    // Makes up for the notifications held back above with a single one. If the caller had blocked
    // the signals beforehand, this one is suppressed too.
    emit contentCamera->projectionMatrixChanged(contentCamera->projectionMatrix());
}

void CChartPlotWidget::zoomTo(const CBox3D& box)
{
    zoomTo(box.minimum().toVector2D(), box.maximum().toVector2D());
}

// Unites the boxes of the layers and fits the view to the result. Without layers, or when the
// united box has no width or no height, the view stays as it is.
void CChartPlotWidget::zoomToData()
{
    CBox3D box;
    for (CGenericChartDataSceneNode* layer : qAsConst(m_dataLayers)) {
        if (!layer)
            continue;
        const CBox3D layerBox = layer->boundingBox();
        // The first usable layer box replaces the empty start box instead of being united with it,
        // so the start value adds no point of its own to the extent.
        if (!box.isValid())
            box = layerBox;
        else
            box.unite(layerBox);
    }
    const QRectF rect = box.toRectF();
    if (rect.width() > 0 && rect.height() > 0)
        zoomTo(box);
}

// Keeps m_selectedSlider in step with the container. A deselection counts only if it concerns the
// recorded slider: when 2 is recorded and slider 1 reports its deselection, 2 stays.
void CChartPlotWidget::onSelectionChanged(unsigned int index, bool selected)
{
    if (selected)
        m_selectedSlider = int(index);
    else if (int(index) == m_selectedSlider)
        m_selectedSlider = -1;
}

// Callers test this before casting the index to unsigned, where -1 would turn into a huge number.
bool CChartPlotWidget::isSelectedIndexValid() const
{
    return m_sliders && m_selectedSlider >= 0 && m_selectedSlider < m_sliders->count();
}

// Moves the selection to the next selectable slider. False means there is none or movement is off;
// the selection is then untouched, and callers take it as the cue to pass keyboard focus on.
bool CChartPlotWidget::selectNextSlider()
{
    if (!m_slidersMovementEnabled || !m_sliders || m_selectedSlider >= m_sliders->count())
        return false;
    const int next = m_sliders->getIndexOfNextSelectableSlider(m_selectedSlider);
    if (next < 0 || next >= m_sliders->count())
        return false;
    // The old slider has to be released first. Selecting makes onSelectionChanged() store the new
    // index at once, so in the opposite order this line would read that index and deselect the
    // slider just chosen. With nothing selected the index is -1, whose unsigned form lies beyond
    // the sliders, and the call has no effect.
    m_sliders->setSelectedAt(unsigned(m_selectedSlider), false, TLV_Common::IMMEDIATE);
    m_sliders->setSelectedAt(unsigned(next), true, TLV_Common::IMMEDIATE);
    return true;
}

// Mirror of selectNextSlider(). With nothing selected the search starts behind the last slider, so
// Backtab enters the chart from its end.
bool CChartPlotWidget::selectPrevSlider()
{
    if (!m_slidersMovementEnabled || !m_sliders || m_selectedSlider >= m_sliders->count())
        return false;
    const int previous = m_sliders->getIndexOfPrevSelectableSlider(m_selectedSlider);
    if (previous < 0 || previous >= m_sliders->count())
        return false;
    m_sliders->setSelectedAt(unsigned(m_selectedSlider), false, TLV_Common::IMMEDIATE);
    m_sliders->setSelectedAt(unsigned(previous), true, TLV_Common::IMMEDIATE);
    return true;
}

void CChartPlotWidget::deselectCurrentSlider()
{
    if (isSelectedIndexValid())
        m_sliders->setSelectedAt(unsigned(m_selectedSlider), false, TLV_Common::IMMEDIATE);
}

// Step for one key press along an axis, 0 for x and 1 for y, measured on layer 0. Plain arrows
// move by 1% of the data extent, Shift by 5%, Ctrl by the distance between the first two samples;
// other modifier combinations give 1. An extent of 200 yields steps of 2 and 10.
float CChartPlotWidget::slidersIncrement(Qt::KeyboardModifiers modifiers, int axis)
{
    CChartPlotGeometry* layerGeometry = geometry(0);
    // Two samples are needed because the Ctrl step reads vertices 0 and 1. A non-null geometry
    // also proves that layer 0 exists, so dataLayer(0) below needs no check.
    if (!layerGeometry || layerGeometry->sampleCount() < 2)
        return 1.0f;
    if (modifiers == Qt::ShiftModifier || modifiers == Qt::NoModifier) {
        const CBox3D box = dataLayer(0)->boundingBox();
        float d = std::fabs(box.maximum()[axis] - box.minimum()[axis]) *
                  (modifiers == Qt::ShiftModifier ? 0.05f : 0.01f);
        // Steps above 1 are rounded to whole units while smaller ones stay fractional: an extent
        // of 130 gives 1.3 and so 1, an extent of 50 gives 0.5.
        return d > 1.0f ? float(qRound(d)) : d;
    }
    if (modifiers == Qt::ControlModifier)
        return std::fabs(layerGeometry->customVertexAt(1)[axis] - layerGeometry->customVertexAt(0)[axis]);
    return 1.0f;
}

float CChartPlotWidget::getVerticalSlidersIncrement(Qt::KeyboardModifiers modifiers)
{
    // A vertical slider is a line at a fixed x, so its step is measured along axis 0; the
    // horizontal counterpart uses axis 1.
    return slidersIncrement(modifiers, 0);
}

float CChartPlotWidget::getHorizontalSlidersIncrement(Qt::KeyboardModifiers modifiers)
{
    return slidersIncrement(modifiers, 1);
}

// Compares a position with the camera's view along the axis the slider moves on, both edges
// included. With a view centre of x = 5 and a lens from -5 to 5, vertical sliders may stand from 0
// to 10. Types other than vertical are checked against y.
bool CChartPlotWidget::inVisibleRange(float position, SliderType type) const
{
    Qt3DRender::QCamera* contentCamera = camera();
    if (!contentCamera)
        return false;
    const QVector3D centre = contentCamera->viewCenter();
    if (type == CChartSlidersContainer::CST_VERTICAL) {
        const float half = (contentCamera->right() - contentCamera->left()) / 2.0f;
        return position >= centre.x() - half && position <= centre.x() + half;
    }
    const float half = (contentCamera->top() - contentCamera->bottom()) / 2.0f;
    return position >= centre.y() - half && position <= centre.y() + half;
}

// Ignores the key when the selected slider is of the other type, so Left and Right leave a
// horizontal slider alone. A step that would leave the view is dropped, not clamped: at 9.5 in a
// view ending at 10, a step of 1 leaves the slider at 9.5.
void CChartPlotWidget::moveSelectedSlider(SliderType type, float delta)
{
    if (!isSelectedIndexValid() || m_sliders->getTypeAt(unsigned(m_selectedSlider)) != type)
        return;
    const float position = m_sliders->getPositionAt(unsigned(m_selectedSlider)) + delta;
    if (inVisibleRange(position, type))
        m_sliders->setPositionAt(unsigned(m_selectedSlider), position, TLV_Common::IMMEDIATE);
}

// Exceptions are caught here because Qt does not support letting them pass through its event loop.
void CChartPlotWidget::keyPressEvent(QKeyEvent* event)
{
    try {
        handleKey(event);
    } catch (...) {
        qDebug() << "CChartPlotWidget::keyPressEvent(): exception caught";
    }
}

// Tab and Backtab walk the sliders first and leave the widget once no further slider is found.
// They are accepted and return early, so the base class doesn't see them; other keys, the arrows
// included, go on to it at the end.
void CChartPlotWidget::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (hasFocus() && m_slidersMovementEnabled) {
        if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
            if (!selectNextSlider())
                emit focusNextRequested();
            event->accept();
            return;
        }
        // Tested without modifiers because Qt delivers Shift+Tab as Key_Backtab with the Shift
        // modifier still set.
        if (key == Qt::Key_Backtab) {
            if (!selectPrevSlider())
                emit focusPreviousRequested();
            event->accept();
            return;
        }
        using C = CChartSlidersContainer;
        switch (key) {
        case Qt::Key_Left:
            moveSelectedSlider(C::CST_VERTICAL, -getVerticalSlidersIncrement(modifiers));
            break;
        case Qt::Key_Right:
            moveSelectedSlider(C::CST_VERTICAL, getVerticalSlidersIncrement(modifiers));
            break;
        case Qt::Key_Up:
            moveSelectedSlider(C::CST_HORIZONTAL, getHorizontalSlidersIncrement(modifiers));
            break;
        case Qt::Key_Down:
            moveSelectedSlider(C::CST_HORIZONTAL, -getHorizontalSlidersIncrement(modifiers));
            break;
        default:
            break;
        }
    } else if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        emit focusNextRequested();
        event->accept();
        return;
    } else if (key == Qt::Key_Backtab) {
        emit focusPreviousRequested();
        event->accept();
        return;
    }
    if (key == Qt::Key_F5)
        requestUpdate();
    else if (key == Qt::Key_F8 && isSceneZoomingEnabled())
        zoomToData();
    CGeneric3DWindow::keyPressEvent(event);
}

// Focus entering by Backtab selects the last selectable slider, any other reason the first,
// provided none was selected before. If none can be selected, focus is passed on in the same
// direction; a chart without sliders simply keeps it.
void CChartPlotWidget::processFocusInEvent(QFocusEvent* event)
{
    CGeneric3DWindow::processFocusInEvent(event);
    if (!m_sliders || m_sliders->count() == 0)
        return;
    if (focusReason() == Qt::BacktabFocusReason) {
        if (!selectPrevSlider())
            emit focusPreviousRequested();
    } else if (!selectNextSlider()) {
        emit focusNextRequested();
    }
}

void CChartPlotWidget::processFocusOutEvent(QFocusEvent* event)
{
    CGeneric3DWindow::processFocusOutEvent(event);
    // Clearing the selection resets the index to -1, so the next focus entry starts at an end of
    // the slider list again.
    deselectCurrentSlider();
}

QVector3D CChartPlotWidget::mouseWorldPosition(const QPoint& position)
{
    const QRect viewport = getGLViewport();
    // Qt counts y downwards from the top while the viewport counts upwards from the bottom, hence
    // the flip: y = 100 in a viewport 400 high becomes 300. The depth of 0 does not affect x and
    // y, because the projection is orthographic and the view set by zoomTo() looks along z.
    const QVector3D window(float(position.x()), float(viewport.height() - position.y()), 0.0f);
    return window.unproject(camera()->viewMatrix(), camera()->projectionMatrix(), viewport);
}

// Starts a slider drag if the press lands on a selectable slider. In pan and rotate mode the mouse
// belongs to the camera, so sliders don't react.
void CChartPlotWidget::processMousePressEvent(QMouseEvent* event)
{
    CGeneric3DWindow::processMousePressEvent(event);
    if (m_navigationMode == NavigationPan || m_navigationMode == NavigationRotate || !m_slidersMovementEnabled ||
        !m_sliders)
        return;
    const SliderType selectedType = isSelectedIndexValid() ? m_sliders->getTypeAt(unsigned(m_selectedSlider))
                                                           : CChartSlidersContainer::CST_UNDEFINED;
    // The tolerance is in world units, since the container compares it directly with slider
    // positions; it thus follows the current zoom.
    const float tolerance = selectedType == CChartSlidersContainer::CST_HORIZONTAL
                                ? COpenGLUtils::getVerticalWorldMouseExtend(camera(), getGLViewport())
                                : COpenGLUtils::getHorizontalWorldMouseExtend(camera(), getGLViewport());
    const int hit = m_sliders->getSelectableSliderIndexAtPosition(mouseWorldPosition(m_pressPos), tolerance);
    if (hit < 0 || hit >= m_sliders->count())
        return;
    if (hit != m_selectedSlider) {
        // Releasing comes first for the same reason as in selectNextSlider(): after the new
        // selection, deselectCurrentSlider() would act on the new slider.
        deselectCurrentSlider();
        m_sliders->setSelectedAt(unsigned(hit), true, TLV_Common::IMMEDIATE);
    }
    // Index and type are remembered for the whole drag, so a slider keeps following the mouse even
    // when the pointer passes over another one.
    m_draggedSlider = hit;
    m_dragType = m_sliders->getTypeAt(unsigned(hit));
}

void CChartPlotWidget::processMouseMoveEvent(QMouseEvent* event)
{
    CGeneric3DWindow::processMouseMoveEvent(event);
    if (m_navigationMode == NavigationPan || m_navigationMode == NavigationRotate || !m_slidersMovementEnabled ||
        !m_sliders || m_draggedSlider < 0)
        return;
    const QVector3D world = mouseWorldPosition(m_lastPos);
    float position;
    if (m_dragType == CChartSlidersContainer::CST_VERTICAL) {
        position = world.x();
        // Vertical sliders snap to whole numbers above 1, so 12.4 becomes 12, whereas 0.4 keeps
        // its fraction. Horizontal sliders follow the mouse without snapping.
        if (position > 1.0f)
            position = float(qRound(position));
    } else if (m_dragType == CChartSlidersContainer::CST_HORIZONTAL) {
        position = world.y();
    } else {
        return;
    }
    // Outside the view the slider keeps its last accepted position and resumes once the pointer
    // returns.
    if (inVisibleRange(position, m_dragType))
        m_sliders->setPositionAt(unsigned(m_draggedSlider), position, TLV_Common::IMMEDIATE);
}

// Ends the drag but leaves the slider selected, so the arrow keys can go on moving it.
void CChartPlotWidget::processMouseReleaseEvent(QMouseEvent* event)
{
    if (m_navigationMode != NavigationPan && m_navigationMode != NavigationRotate && m_draggedSlider >= 0) {
        m_draggedSlider = -1;
        m_dragType = CChartSlidersContainer::CST_UNDEFINED;
    }
    CGeneric3DWindow::processMouseReleaseEvent(event);
}

void CChartPlotWidget::updateBorderCameraAspect()
{
    // The qualified name is needed because geometry(int) of this class hides QWindow::geometry().
    // QRect::right() is left + width - 1, so adding 1 below restores the true width; the height
    // follows the same rule.
    const QRect rect = QWindow::geometry();
    const float width = float(rect.right() - rect.left() + 1);
    const float height = float(rect.bottom() - rect.top() + 1);
    // A window without height would lead to a division by zero, so the camera keeps its previous
    // ratio.
    if (m_borderCamera && height > 0.0f)
        m_borderCamera->setAspectRatio(width / height);
}

void CChartPlotWidget::resizeEvent(QResizeEvent* event)
{
    CGeneric3DWindow::resizeEvent(event);
    if (event->size() != event->oldSize() && m_borderCamera)
        updateBorderCameraAspect();
}

void CChartPlotWidget::showEvent(QShowEvent* event)
{
    CGeneric3DWindow::showEvent(event);
}
