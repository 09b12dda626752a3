/*
 * Paints the narrow state column of the navigator tree. paint() takes the node handle from the
 * index's internal id, looks up the nav node through the view widget and picks one state icon by
 * the kind of row. The managed mark and the icon of the views that show the row are worked out
 * separately, and each of the three has its own slot. Nothing is stored per row, so a change shows
 * up when the view next repaints the cell. Icons are loaded once per path and then come from a
 * cache.
 */
#include "Veltrano3/navigator/NavigatorViewStateColumnDelegate.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/interfaces/IDockWidgetType.h"
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/DeviceNavNode.h"
#include "Veltrano3/navigator/JobsNavNode.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <exception>

namespace {

const char* const kStates = ":/Resources/Icons/States/";

QString statePath(const char* name)
{
    return QLatin1String(kStates) + QLatin1String(name) + QLatin1String(".svg");
}

QString smallBox(const char* colour)
{
    // The joined QByteArray is a temporary that lives until the full expression ends, so its
    // pointer stays valid while statePath() copies it. "Yellow" gives
    // ":/Resources/Icons/States/SmallboxYellow.svg".
    return statePath((QByteArray("Smallbox") + colour).constData());
}

QString viewKindPath(int kind)
{
    static const char* const names[] = {nullptr,       "Inspector", "JobControl",      "Messages",    "Navigator",
                                        "NodeProperties", nullptr,  "Plugin", "UIFileContainer", "VectorEditor"};
    // Kind 4 gives Views/Navigator.svg. Kinds 0 and 6 have no name and 10 lies past the ten
    // entries, so they get the SingleView icon.
    if (kind > 0 && kind < int(sizeof names / sizeof *names) && names[kind])
        return QStringLiteral(":/Resources/Icons/Views/") + QLatin1String(names[kind]) + QLatin1String(".svg");
    return statePath("SingleView");
}

// Returns null when the option carries no navigator view, the view has no reader, or the map lacks
// the handle.
CAbstractNavNode* navNodeOf(const QStyleOptionViewItem& option, quint32 handle)
{
    auto* view = qobject_cast<const CNavigatorViewWidget*>(option.widget);
    INavNodeMapReader* reader = view ? view->getNavigatorModel() : nullptr;
    return reader ? reader->getNavNodeMap()->value(handle) : nullptr;
}

} // namespace

CNavigatorViewStateColumnDelegate::CNavigatorViewStateColumnDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

void CNavigatorViewStateColumnDelegate::setViewManager(CViewManager* viewManager)
{
    m_viewManager = viewManager;
}

QIcon CNavigatorViewStateColumnDelegate::icon(const QString& path) const
{
    if (path.isEmpty())
        return QIcon();
    auto it = m_icons.find(path);
    if (it == m_icons.end())
        it = m_icons.insert(path, QIcon(path));
    return *it;
}

QPixmap CNavigatorViewStateColumnDelegate::pixmap(const QString& path) const
{
    return icon(path).pixmap(16, 16);
}

// The first slot is centred in a third of the width, while further slots follow at one row height
// each. With a 69 x 23 cell at the origin, x0 is (23 - 16) / 2 + 1 = 4 and y0 is 3, so the slots
// start at x = 4, 27 and 50.
QPoint CNavigatorViewStateColumnDelegate::slotPosition(const QRect& rect, int slot)
{
    const int x0 = ((rect.width() / 3) - 16) / 2 + 1;
    const int y0 = (rect.height() - 16) / 2;
    return QPoint(rect.x() + x0 + slot * rect.height(), rect.y() + y0);
}

void CNavigatorViewStateColumnDelegate::drawActiveFrame(QPixmap& pixmap, int size)
{
    if (pixmap.isNull())
        return;
    if (pixmap.width() != size || pixmap.height() != size)
        pixmap = pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(1.0);
    painter.setPen(QPen(Qt::green, 1));
    painter.setBrush(Qt::NoBrush);
    const int w = pixmap.width(), h = pixmap.height();
    // A 1-px pen makes drawRect() cover one pixel more than the given size, hence w - 1. At 16 px
    // the two rectangles cover pixels 0 to 15 and 1 to 14.
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.drawRect(1, 1, w - 3, h - 3);
}

void CNavigatorViewStateColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (!index.isValid() || !index.model())
        return;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Each way out below must pass exactly one restore(): the early return has its own, the normal
    // and the exception paths share the last one.
    painter->save();
    try {
        painter->setClipRect(opt.rect, Qt::ReplaceClip);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->proxy()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);

        const quint32 handle = quint32(index.internalId());
        if (handle == 0xFFFFFFFFu) {
            painter->restore();
            return;
        }
        CAbstractNavNode* navNode = navNodeOf(opt, handle);
        QString statePathText, managedPath;
        TLV_CAL::CAbstractSystemController* rowController = nullptr;
        if (auto* controllerRow = qobject_cast<CControllerNavNode*>(navNode)) {
            rowController = controllerRow->getControllerContext();
            if (rowController) {
                static const char* const names[] = {"ControllerDisconnected", "ControllerConnecting",
                                                    "ControllerConnected", "ControllerDisconnecting"};
                // The value indexes the table, so the order of the names must match it. A value
                // outside 0 to 3 leaves the slot empty.
                const int state = int(rowController->getConnectionState());
                if (state >= 0 && state < 4)
                    statePathText = statePath(names[state]);
            }
        } else if (auto* deviceRow = qobject_cast<CDeviceNavNode*>(navNode)) {
            if (auto* device = dynamic_cast<TLV_CAL::CDeviceNode*>(deviceRow->getNode())) {
                // Several error states share a colour, for example 3, 5 and 6 are all dark red. A
                // value not listed, such as 0, shows no box.
                switch (int(device->getErrorState())) {
                case 1: statePathText = smallBox("DarkGreen"); break;
                case 2: case 4: statePathText = smallBox("Yellow"); break;
                case 3: case 5: case 6: statePathText = smallBox("DarkRed"); break;
                case 7: statePathText = smallBox("BrightGrey"); break;
                default: break;
                }
                if (device->isManaged())
                    managedPath = statePath("ManagedState");
            }
        } else if (auto* devicesRow = qobject_cast<CDeviceContainerNavNode*>(navNode)) {
            TLV_CAL::CAbstractSystemController* controller = devicesRow->getControllerContext();
            if (TLV_CAL::CPLCState* plc = controller ? controller->getPLCState() : nullptr) {
                // The order sets the priority: a PLC state that reports both failure and ready
                // shows dark red. Grey means that none of the three is reported.
                if (plc->isDeviceFailure())
                    statePathText = smallBox("DarkRed");
                else if (plc->isDeviceSetup())
                    statePathText = smallBox("Yellow");
                else if (plc->isDeviceReady())
                    statePathText = smallBox("DarkGreen");
                else
                    statePathText = smallBox("BrightGrey");
            }
        } else if (auto* jobRow = qobject_cast<CJobsNavNode*>(navNode)) {
            TLV_CAL::CAbstractNode* node = jobRow->getNode();
            TLV_CAL::CAbstractSystemController* owner = node ? node->getOwner() : nullptr;
            if (owner && owner->getSelectedNode() == node)
                statePathText = statePath(owner->isJobAbortAllowed() ? "NodeMarking" : "NodeSelected");
        }

        QIcon viewsIcon;
        // The QPointer turns null when the view manager set here is destroyed, and the
        // application's one is used again.
        if (CViewManager* views = m_viewManager ? m_viewManager.data() : CVeltranoLifetimeManager::getViewManager()) {
            QList<QWidget*> shown = views->getViewsOfNode(handle);
            // Views of the root node count for the controller row; rowController is set for no
            // other kind of row.
            if (rowController && rowController->getRootNode())
                shown += views->getViewsOfNode(rowController->getRootNode()->getNodeHandle());
            QPixmap viewsPixmap;
            if (shown.size() == 1) {
                auto* type = qobject_cast<IDockWidgetType*>(shown.first());
                viewsPixmap = pixmap(viewKindPath(type ? type->getDockWidgetType() : 0));
            } else if (shown.size() > 1) {
                viewsPixmap = pixmap(statePath("MultipleView"));
            }
            // Painting detaches the pixmap from any shared copy, so the green frame does not end
            // up in the cached icon.
            if (!viewsPixmap.isNull() && views->getActiveView() && shown.contains(views->getActiveView()))
                drawActiveFrame(viewsPixmap, 16);
            if (!viewsPixmap.isNull())
                viewsIcon = QIcon(viewsPixmap);
        }

        const QIcon::Mode mode = !(opt.state & QStyle::State_Enabled) ? QIcon::Disabled
                                 : (opt.state & QStyle::State_Selected) ? QIcon::Selected
                                                                        : QIcon::Normal;
        const QIcon::State state = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        const QIcon icons[3] = {icon(statePathText), icon(managedPath), viewsIcon};
        // Slots are fixed: a missing icon leaves a gap, so a lone view icon is still drawn in the
        // third place.
        for (int slot = 0; slot < 3; ++slot)
            if (!icons[slot].isNull())
                icons[slot].paint(painter, QRect(slotPosition(opt.rect, slot), QSize(16, 16)),
                                  opt.decorationAlignment, mode, state);
    } catch (const std::exception& exception) {
        // Exceptions are reported and go no further, because Qt does not support throwing out of
        // event handling.
        CVeltranoMessageHandler::instance()->appendException(nullptr, QStringLiteral("CNavigatorViewStateColumnDelegate::paint()"),
                                                             QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(nullptr, QStringLiteral("CNavigatorViewStateColumnDelegate::paint()"));
    }
    painter->restore();
}
