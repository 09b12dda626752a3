// Showing the main window: the first action states, the default layout, the
// graphics report; the status-bar controller text and the second shortcut of
// the node selection action.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/util/StringUtil.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/OpenGLDebugLog.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QAction>
#include <QKeySequence>
#include <QLocale>

#include <exception>

namespace {

// 1 shifted left by 30 is 1073741824 bytes, that is 1 GiB.
constexpr quint64 RecommendedGraphicsMemory = quint64(1) << 30;

// One step of showGUI: what it throws is reported and the next step runs, so
// that a failing update never keeps the window hidden.
template <typename Step>
void guardedStep(QObject* manager, Step step)
{
    LifetimeManagerSlots::reported(manager, "showGUI", step);
}

QString fileSize(quint64 bytes)
{
    // The C locale keeps the number format in the log the same whatever language the user has set.
    return TLV_Common::CStringUtil::fileSizeToString(bytes, 2, false, QLocale::c());
}

} // namespace

// Sets the action states first, then shows the window, then starts the OpenGL log and writes the
// graphics report. The steps are guarded separately, and inside one step an exception skips the
// calls that follow it, so unrelated updates belong in different steps.
void CVeltranoLifetimeManager::showGUI()
{
    // Null when there is no context manager; the controller updaters below are then called with
    // null.
    TLV_CAL::CAbstractSystemController* controller =
        m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    guardedStep(this, [&] {
        updateFileActions();
        updateEditActions();
        updateViewActions();
    });
    guardedStep(this, [&] {
        updateControllerActions(controller);
        updateControllerJobActions(controller);
    });
    guardedStep(this, [&] {
        updateLayoutActions();
        updateMessageActions();
        updateOptionsActions();
        updateZoomActions();
        updateJobCreationActions();
    });
    guardedStep(this, [&] {
        updateVectorEditorActions();
    });
    guardedStep(this, [&] {
        updateNodeActions(currentContextNode());
        updateDeviceActions(currentContextNode());
    });
    guardedStep(this, [&] {
        // Without any dock widget the default layout is built by emitting the reset action's
        // signal. Emitting it directly reaches the connected slots even if the action is disabled,
        // which QAction::trigger() would not do.
        if (m_MainWindow && m_DockManager && m_DockManager->getDockWidgets().isEmpty())
            if (QAction* reset = m_MainWindow->getAction(QStringLiteral("layoutReset")))
                emit reset->triggered(false);
    });
    guardedStep(this, [&] {
        if (m_MainWindow) {
            m_MainWindow->show();
            m_MainWindow->fitFirstStartIntoScreen();
        }
    });
    guardedStep(this, [&] {
        // The debug-context option: the main window's first OpenGL context
        // reports to "OpenGL.log".
        const QSurfaceFormat format = getDefaultSurfaceFormat();
        // The search among direct children keeps it to one log per main window, so a second
        // showGUI call starts no other. The log is a child of the window and is deleted with it.
        if (m_MainWindow && format.testOption(QSurfaceFormat::DebugContext)
            && !m_MainWindow->findChild<COpenGLDebugLog*>(QString(), Qt::FindDirectChildrenOnly)) {
            auto* log = new COpenGLDebugLog(m_MainWindow);
            log->setObjectName(QStringLiteral("OpenGLDebugLog"));
            log->start(format);
        }
    });
    guardedStep(this, [&] {
        if (m_MainWindow && m_MemoryInfo)
            m_MainWindow->setMemoryInfo(m_MemoryInfo);
        logGraphicsReport();
    });
}

// Logs the OpenGL version, then a hint about an unused discrete card, then a memory warning. It
// reads the vendor and renderer kept by setRecordedOpenGLStrings, which therefore has to be called
// first.
void CVeltranoLifetimeManager::logGraphicsReport()
{
    TLV_Common::CApplicationLog* log = TLV_Common::CApplicationLog::instance();
    const int major = getOpenGLMajorVersion();
    const int minor = getOpenGLMinorVersion();
    // The version is compared as one number, major times ten plus minor: 3.1 gives 31 and fails,
    // 3.2 gives 32 and passes, 4.0 gives 40 and passes. The 3 and 2 printed as required must be
    // changed together with the 32.
    log->add(QStringLiteral("***** GL VERSION *****\nRequired GL Version: %1.%2\nCurrent GL Version: %3.%4\n\n%5")
                 .arg(3)
                 .arg(2)
                 .arg(major)
                 .arg(minor)
                 .arg(major * 10 + minor >= 32 ? QStringLiteral("GL Requirements are met.")
                                               : QStringLiteral("WARNING: GL Requirements were not met.")));

    const CGpuInfo gpus = m_GpuInfoRoot.isEmpty() ? CGpuInfo() : CGpuInfo(m_GpuInfoRoot);
    const int count = gpus.numberOfGPUs();
    // With a single card there is no choice to comment on. With several, the hint appears when the
    // upper-cased vendor starts with none of the three prefixes although a discrete card is
    // present.
    if (count > 1) {
        const QString vendor = m_OpenGLVendor.toUpper();
        const bool knownVendor = vendor.startsWith(QLatin1String("NVIDIA")) || vendor.startsWith(QLatin1String("ATI"))
            || vendor.startsWith(QLatin1String("AMD"));
        if (!knownVendor && gpus.hasDiscreteGPU())
            log->add(QStringLiteral("Unused descrete graphic card. Available: %1, Used: %2 %3")
                         .arg(gpus.getFirstAvailableGpuDeviceDescription(CGpuInfo::GPU_DISCRETE), m_OpenGLVendor,
                              m_OpenGLRenderer));
    }
    // -1 means that the card in use is not known. A single card is taken without comparing names;
    // among several, the description must equal the renderer string exactly. If none matches, the
    // memory check is skipped rather than made against the wrong card.
    int used = -1;
    if (count == 1) {
        used = 0;
    } else {
        for (int i = 0; i < count && used < 0; ++i)
            if (gpus.deviceDescription(i) == m_OpenGLRenderer)
                used = i;
    }
    // Exactly 1 GiB passes; 512 MiB leads to the warning. Testing used first keeps -1 from serving
    // as an index.
    if (used >= 0 && gpus.dedicatedVideoMemory(used) < RecommendedGraphicsMemory)
        log->add(QStringLiteral("Warning: Insufficient graphics memory. Available: %1, Recommended: %2")
                     .arg(fileSize(gpus.dedicatedVideoMemory(used)), fileSize(RecommendedGraphicsMemory)),
                 LifetimeManagerSlots::slotPlace("showGUI"));
}

// Chooses the text by connection state: a connected controller shows its name with the firmware
// build, or a notice if it does not answer; one that is not connected shows its name; null clears
// the text.
void CVeltranoLifetimeManager::updateMainWindowStatusBarInfo(TLV_CAL::CAbstractSystemController* controller)
{
    if (!m_MainWindow || m_MainWindow->isClosing())
        return;
    try {
        const bool connected = controller && controller->getConnectionState() == TLV_CAL::Connected;
        QString text;
        if (connected && !controller->isAnswering())
            text = tr("%1 - the controller does not answer").arg(controller->getName());
        else if (connected)
            text = controller->getName() + QStringLiteral(" - ") + controller->getFirmwareBuildName();
        else if (controller)
            text = controller->getName();
        m_MainWindow->setStatusBarFirmwareInfo(text);
        // The load and memory displays follow the connection alone, so they stay visible while a
        // connected controller does not answer.
        m_MainWindow->setCpuLoadVisible(connected);
        m_MainWindow->setFwMemoryUsageVisible(connected);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, LifetimeManagerSlots::slotPlace("updateMainWindowStatusBarInfo"));
    }
}

void CVeltranoLifetimeManager::addNodeToggleSelectionShortcut()
{
    if (!m_MainWindow)
        return;
    QAction* action = m_MainWindow->getAction(QStringLiteral("nodeToggleSelection"));
    if (!action)
        return;
    // setShortcuts replaces the whole list, so the existing shortcut is read first and put back in
    // front. As shortcut() returns the first entry, a repeated call gives the same two entries
    // again.
    const QKeySequence formShortcut = action->shortcut();
    // Qt tells the keypad's Enter from the main Return key, so it needs a key sequence of its own
    // with the keypad modifier.
    action->setShortcuts({formShortcut, QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Enter)});
}

void CVeltranoLifetimeManager::setRecordedOpenGLStrings(const QString& vendor, const QString& renderer)
{
    m_OpenGLVendor = vendor;
    m_OpenGLRenderer = renderer;
}
