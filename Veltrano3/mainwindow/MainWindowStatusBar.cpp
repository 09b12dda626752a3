// The main window's status bar: memory use, firmware info, the controller's
// memory and CPU load, and the vector editor's cursor position.
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/widgets/ElidedLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVector3D>

#include <cmath>
#include <limits>
#include <memory>

namespace {

int g_PreviousCpuLoad = -1;
std::unique_ptr<TLV_Common::CActivityGuard> g_CpuLoadActivity;

QWidget* createStatusBarField(std::initializer_list<QWidget*> widgets)
{
    auto* field = new QWidget();
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(3, 0, 3, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0);
    return field;
}

// NaN, negative and huge megabyte values would make the conversion undefined.
quint64 megabytesToBytes(float megabytes)
{
    if (std::isnan(megabytes) || megabytes <= 0.0f)
        return 0;
    const long double bytes = static_cast<long double>(megabytes) * 1024.0L * 1024.0L;
    if (bytes >= static_cast<long double>(std::numeric_limits<quint64>::max()))
        return std::numeric_limits<quint64>::max();
    return static_cast<quint64>(bytes);
}

// A field's value while there is no figure to show.
QString noValueText()
{
    return QStringLiteral("\u2014");
}

} // namespace

void CMainWindow::createStatusBar()
{
    m_MemoryCaption = new QLabel(tr("Memory usage:"));
    m_MemoryValue = new QLabel();
    // Cut in the middle where room is short: address and state stay readable.
    m_FirmwareInfo = new CElidedLabel();
    m_FirmwareInfo->setObjectName(QStringLiteral("lab_firmwareInfo"));
    m_CpuLoadCaption = new QLabel(tr("CPU-load:"));
    m_FirmwareMemoryCaption = new QLabel(tr("Firmware memory usage:"));
    m_FirmwareMemoryValue = new QLabel();
    m_CpuLoadBar = new QProgressBar();
    m_CpuLoadNone = new QLabel(noValueText());
    m_CpuLoadNone->setObjectName(QStringLiteral("lab_cpuLoadNone"));
    m_FirmwareMemoryValue->setObjectName(QStringLiteral("lab_firmwareMemory"));
    // Without a controller the fields keep their place and say that there is no figure.
    m_FirmwareMemoryValue->setText(noValueText());
    m_Position = new QLabel();

    m_CpuLoadBar->setMaximumWidth(100);
    m_CpuLoadBar->setMaximumHeight(16);
    m_CpuLoadBar->setRange(0, 100);
    m_CpuLoadBar->hide();
    const int valueWidth = QFontMetrics(m_MemoryValue->font()).horizontalAdvance(QStringLiteral("9999.9 MB"));
    m_MemoryValue->setFixedWidth(valueWidth);
    m_FirmwareMemoryValue->setFixedWidth(valueWidth);
    // The controller's name and build and the cursor's position are shown
    // whole where there is room, but never widen the window by themselves
    // (beyond the screen, or at each move of the mouse): the controller's
    // field keeps at least an address's width.
    m_FirmwareInfo->setMinimumWidth(
        QFontMetrics(m_FirmwareInfo->font()).horizontalAdvance(QStringLiteral("255.255.255.255")));
    m_Position->setMinimumWidth(1);

    QStatusBar* bar = statusBar();
    bar->addWidget(createStatusBarField({m_MemoryCaption, m_MemoryValue}), 0);
    bar->addWidget(createStatusBarField({m_FirmwareInfo}), 0);
    bar->addWidget(createStatusBarField({m_FirmwareMemoryCaption, m_FirmwareMemoryValue}), 0);
    bar->addWidget(createStatusBarField({m_CpuLoadCaption, m_CpuLoadBar, m_CpuLoadNone}), 0);
    bar->addWidget(new QLabel(), 1);
    bar->addPermanentWidget(createStatusBarField({m_Position}));
}

void CMainWindow::process_currentPositionChanged(QVector3D* pPosition)
{
    if (!pPosition)
        return;
    m_Position->setText(QStringLiteral("x=%1 y=%2 z=%3")
                            .arg(pPosition->x(), 0, 'f', 3)
                            .arg(pPosition->y(), 0, 'f', 3)
                            .arg(pPosition->z(), 0, 'f', 3));
}

void CMainWindow::process_ShowCpuLoadChanged(QObject*, bool newValue, bool)
{
    setCpuLoadVisible(newValue);
}

void CMainWindow::setMemoryInfo(TLV_Common::CMemoryInfo* info)
{
    if (m_MemoryInfo == info)
        return;
    disconnect(m_MemoryInfoConnection);
    m_MemoryInfoConnection = QMetaObject::Connection();
    m_MemoryInfo = info;
    followMemoryInfo();
}

// A figure nobody can see is not worth a wake-up a second; shown again, the
// reader gives a fresh figure at once.
void CMainWindow::followMemoryInfo()
{
    const bool seen = m_MemoryInfo && isVisible() && !isMinimized();
    if (seen == bool(m_MemoryInfoConnection))
        return;
    if (seen) {
        m_MemoryInfoConnection = connect(m_MemoryInfo.data(), &TLV_Common::CMemoryInfo::memoryUsageChanged, this,
                                         &CMainWindow::setStatusBarVeltranoMemoryUsage);
    } else {
        disconnect(m_MemoryInfoConnection);
        m_MemoryInfoConnection = QMetaObject::Connection();
    }
}

// Called once a second with a figure that mostly stays the same.
void CMainWindow::setStatusBarVeltranoMemoryUsage(qulonglong usedMemoryValue, float)
{
    if (m_ShownMemoryValue == usedMemoryValue && !m_MemoryValue->text().isEmpty())
        return;
    m_ShownMemoryValue = usedMemoryValue;
    m_MemoryValue->setText(TLV_Common::CMemoryInfo::byteSizeAsString(usedMemoryValue, 1));
}

void CMainWindow::setStatusBarFirmwareInfo(QString text)
{
    m_FirmwareInfo->setText(text.trimmed());
}

void CMainWindow::setStatusBarFirmwareCpuLoad(int value)
{
    m_CpuLoadBar->setValue(value);
    const char* colour = value < 80 ? "lightgreen" : value < 95 ? "yellow" : "red";
    m_CpuLoadBar->setStyleSheet(
        QStringLiteral("QProgressBar {text-align : center;}QProgressBar::chunk {background-color: %1;}")
            .arg(QLatin1String(colour)));
    if (value >= 98 && g_PreviousCpuLoad < 98) {
        CToast::showToast(tr("Controller CPU load high"));
        g_CpuLoadActivity.reset(new TLV_Common::CActivityGuard(TLV_Common::CBackgroundActivity::instance()));
    } else {
        g_CpuLoadActivity.reset();
    }
    g_PreviousCpuLoad = value;
}

void CMainWindow::setStatusBarFirmwareMemory(float value)
{
    m_FirmwareMemoryValue->setText(TLV_Common::CMemoryInfo::byteSizeAsString(megabytesToBytes(value), 1));
}

void CMainWindow::setCpuLoadVisible(bool flag)
{
    m_CpuLoadCaption->setVisible(flag);
    m_CpuLoadBar->setVisible(flag);
    m_CpuLoadNone->setVisible(false);
}

void CMainWindow::setFwMemoryUsageVisible(bool flag)
{
    m_FirmwareMemoryCaption->setVisible(flag);
    m_FirmwareMemoryValue->setVisible(flag);
    // A figure of the controller before must not show for the next one.
    if (!flag)
        m_FirmwareMemoryValue->setText(noValueText());
}

void CMainWindow::retranslateStatusBar()
{
    if (m_CpuLoadCaption)
        m_CpuLoadCaption->setText(tr("CPU-load:"));
    // The figure's unit is translated too; the figure itself may not change for long.
    if (m_MemoryValue && !m_MemoryValue->text().isEmpty())
        m_MemoryValue->setText(TLV_Common::CMemoryInfo::byteSizeAsString(m_ShownMemoryValue, 1));
}
