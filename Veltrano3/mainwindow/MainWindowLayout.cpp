// Geometry of the main window and the layout of its docks.
#include "Veltrano3/mainwindow/MainWindow.h"

#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/WindowPlacement.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCommandLineParser>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QScreen>
#include <QStyle>

namespace {

// loadLayout() and saveLayout() both look for this name in the environment's configPath(), so they
// must go on sharing it for a saved layout to be found again.
const QString DefaultLayoutName = QStringLiteral("standard.lay3");

QString layoutPlace(const char* operation)
{
    return QStringLiteral("CMainWindow::%1()").arg(QLatin1String(operation));
}

// Whether the command line names a layout file, and which.
bool commandLineLayout(QString* fileName)
{
    // isParsed() is asked before isSet(), because QCommandLineParser can answer only after it has
    // parsed the arguments.
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    QCommandLineParser* parser = CVeltranoLifetimeManager::getCommandLineParser();
    if (!options || !parser || !options->isParsed() || !parser->isSet(options->getLayoutOption()))
        return false;
    // saveLayout() passes null, as it needs only the yes or no. An option given with an empty
    // value still returns true: loadLayout() then falls back to the default file, while
    // saveLayout() writes nothing.
    if (fileName)
        *fileName = parser->value(options->getLayoutOption());
    return true;
}

// Null stands for a missing dock, a dock without a view, and a view that does not implement
// IWidgetData, so callers need a single test.
IWidgetData* dockViewData(CDockWidgetView* dock)
{
    return dock && dock->getView() ? qobject_cast<IWidgetData*>(dock->getView()) : nullptr;
}

} // namespace

void CMainWindow::loadSettings()
{
    try {
        QSettings* settings = m_Options ? m_Options->settings() : nullptr;
        if (!settings)
            return;
        settings->beginGroup(QStringLiteral("CMainWindow"));
        // The "size" key alone decides whether geometry counts as saved, and it must be asked
        // inside the group. fitFirstStartIntoScreen() leaves the window alone when this is true.
        m_GeometrySaved = settings->contains(QStringLiteral("size"));
        const QPoint position = settings->value(QStringLiteral("pos"), QPoint(200, 200)).toPoint();
        const QSize size = settings->value(QStringLiteral("size"), QSize(400, 400)).toSize();
        settings->endGroup();
        resize(size);
        move(position);
        // A position saved for a screen that is gone or smaller comes back onto one.
        if (m_GeometrySaved)
            WindowPlacement::keepOnScreen(this);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, layoutPlace("loadSettings"));
    }
}

// Acts only on a visible window for which loadSettings() found no saved size, so a size the user
// left behind is never overridden.
void CMainWindow::fitFirstStartIntoScreen()
{
    const QScreen* shownOn = screen();
    if (m_GeometrySaved || !shownOn || !isVisible())
        return;
    const QRect available = shownOn->availableGeometry();
    // Without a window manager's frame yet, a title bar of the style's height.
    const int frameTop = frameGeometry().height() > height() ? geometry().top() - frameGeometry().top()
                                                             : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // As large as its bars and docks ask, as far as the screen has room.
    resize(size().expandedTo(sizeHint()).boundedTo(QSize(available.width(), available.height() - frameTop)));
    // Where the window is larger than the screen (its minimum), its top left stays on it.
    const int left = qMax(available.left(), qMin(pos().x(), available.left() + available.width() - width()));
    // resize() takes the size without the frame, while pos() and move() include it, hence frameTop
    // in both calculations. With 1920x1040 available at (0, 0), a frameTop of 30, a hint of
    // 1400x1200 and the window at (200, 200), the size becomes 1400x1010, left stays at min(200,
    // 520) = 200 and top becomes min(200, 0) = 0.
    const int top =
        qMax(available.top(), qMin(pos().y(), available.top() + available.height() - frameTop - height()));
    move(left, top);
}

void CMainWindow::saveSettings()
{
    try {
        QSettings* settings = m_Options ? m_Options->settings() : nullptr;
        if (!settings)
            return;
        settings->beginGroup(QStringLiteral("CMainWindow"));
        // pos() and size() are the counterparts of the move() and resize() in loadSettings().
        // Storing geometry() instead would shift the window by its frame at each start.
        settings->setValue(QStringLiteral("pos"), pos());
        settings->setValue(QStringLiteral("size"), size());
        settings->endGroup();
        settings->sync();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, layoutPlace("saveSettings"));
    }
}

// A file named on the command line comes first; the default file is tried only without one and
// with the reload preference on. True means that the dock manager has loaded a layout; false
// covers no file wanted, file not found, no dock manager and an exception.
bool CMainWindow::loadLayout()
{
    try {
        QString fileName;
        commandLineLayout(&fileName);
        bool defaultLayout = false;
        if (fileName.isEmpty() && m_Options && m_Environment &&
            m_Options->getPreferencesReloadLayout()->getValue()) {
            fileName = QDir(m_Environment->configPath()).filePath(DefaultLayoutName);
            defaultLayout = true;
        }
        if (fileName.isEmpty())
            return false;
        // A missing default file is only logged as information, since none exists until a layout
        // has been saved. A missing file that was asked for by name goes to the message handler.
        if (!QFileInfo::exists(fileName)) {
            if (defaultLayout)
                TLV_Common::CApplicationLog::instance()->info(DefaultLayoutName + QStringLiteral(" not found. Using default."),
                                                              layoutPlace("loadLayout"));
            else
                CVeltranoMessageHandler::instance()->appendMessage(VT_FileNotFound, this, layoutPlace("loadLayout"),
                                                                   QStringLiteral("FILE"), fileName);
            return false;
        }
        return m_DockManager && m_DockManager->loadLayout(fileName);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, layoutPlace("loadLayout"));
    }
    return false;
}

void CMainWindow::saveLayout()
{
    try {
        // A layout given on the command line is never written.
        if (commandLineLayout(nullptr) || !m_Options || !m_Environment ||
            !m_Options->getPreferencesSaveLayout()->getValue())
            return;
        if (m_DockManager)
            m_DockManager->saveLayout(QDir(m_Environment->configPath()).filePath(DefaultLayoutName));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, layoutPlace("saveLayout"));
    }
}

// Stream layout: a qint32 version, the navigator's bytes, the message view's bytes. A view that is
// not there writes an empty array, so the second array keeps its place. setWidgetData() must read
// in the same order.
QByteArray CMainWindow::getWidgetData() const
{
    IWidgetData* navigator = dockViewData(m_NavigatorDock);
    IWidgetData* messages = dockViewData(m_MessageDock);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint32(1) << (navigator ? navigator->getWidgetData() : QByteArray())
           << (messages ? messages->getWidgetData() : QByteArray());
    return data;
}

bool CMainWindow::setWidgetData(const QByteArray& data, int)
{
    try {
        QDataStream stream(data);
        qint32 version = 0;
        QByteArray navigatorData, messageData;
        // The version has to be read to get past it to the arrays. QDataStream does not throw on
        // data that ends early; it leaves the remaining arrays empty, and the views are handed
        // those.
        stream >> version >> navigatorData >> messageData;
        if (IWidgetData* navigator = dockViewData(m_NavigatorDock))
            navigator->setWidgetData(navigatorData, 0);
        if (IWidgetData* messages = dockViewData(m_MessageDock))
            messages->setWidgetData(messageData, 0);
        return true;
    } catch (...) {
    }
    return false;
}
