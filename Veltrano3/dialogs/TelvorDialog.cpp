/*
 * Brings a dialog back to where it last stood. Showing it reads size, position and screen number
 * from the settings, lets placement() correct the position and applies the result; hiding it
 * writes the three values back. placement() sees only its arguments, never the real screens.
 * Without settings the dialog opens at the default size in the middle of the primary screen, and
 * nothing is saved.
 */
#include "Veltrano3/dialogs/TelvorDialog.h"

#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtGlobal>

#include <algorithm>

namespace {

// Stands for "nothing stored", so a dialog saved at exactly (-1, -1) is centred as well.
const QPoint g_NoPosition(-1, -1);
const QSize g_DefaultSize(400, 400);

QSettings* mainSettings()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? options->settings() : nullptr;
}

QList<QRect> screenGeometries()
{
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}

int primaryScreenNumber()
{
    // indexOf() gives -1 when there is no primary screen; the result is then 0.
    return std::max(0, QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

} // namespace

CTelvorDialog::CTelvorDialog(QWidget* parent) : QDialog(parent)
{
    // The dialog deletes itself on closing, so it has to be created with new, and pointers to it
    // end with the close.
    if (!testAttribute(Qt::WA_DeleteOnClose))
        setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CTelvorDialog::~CTelvorDialog() = default;

QPoint CTelvorDialog::placement(const QSize& size, const QPoint& storedPosition, int storedScreen,
                                const QList<QRect>& screens, int primaryScreen, int margin)
{
    if (screens.isEmpty())
        return storedPosition == g_NoPosition ? QPoint(0, 0) : storedPosition;
    const QRect primary = screens.value(primaryScreen, screens.first());
    // Also covers the -1 that saveDialogGeometry() stores when the dialog's screen is not in the
    // list.
    const bool screenGone = storedScreen < 0 || storedScreen >= screens.size();
    const QRect target = screenGone ? primary : screens.at(storedScreen);
    QPoint position = storedPosition;
    // On a 1920 by 1080 primary screen at (0, 0), a 400 by 400 dialog goes to (760, 340).
    if (screenGone || storedPosition == g_NoPosition)
        position = QPoint(static_cast<int>(primary.left() + (primary.width() - size.width()) * 0.5),
                          static_cast<int>(primary.top() + (primary.height() - size.height()) * 0.5));
    // On the same screen with margin 40, x = 5000 becomes 1880 and x = -300 becomes 0. The sum of
    // left and width is used because QRect::right() is one less.
    return {std::min(std::max(position.x(), target.left()), target.left() + target.width() - margin),
            std::min(std::max(position.y(), target.top()), target.top() + target.height() - margin)};
}

void CTelvorDialog::restoreDialogGeometry()
{
    const int primary = primaryScreenNumber();
    QSize size = g_DefaultSize;
    QPoint position = g_NoPosition;
    int screen = primary;
    if (QSettings* settings = mainSettings()) {
        settings->beginGroup(getSettingsGroup());
        size = settings->value(QStringLiteral("size"), g_DefaultSize).toSize();
        position = settings->value(QStringLiteral("pos"), g_NoPosition).toPoint();
        screen = settings->value(QStringLiteral("screen"), primary).toInt();
        settings->endGroup();
    }
    const QPoint target = placement(size, position, screen, screenGeometries(), primary, m_screenMargin);
    resize(size);
    move(target);
}

void CTelvorDialog::saveDialogGeometry()
{
    QSettings* settings = mainSettings();
    if (!settings)
        return;
    settings->beginGroup(getSettingsGroup());
    settings->setValue(QStringLiteral("pos"), pos());
    settings->setValue(QStringLiteral("size"), size());
    settings->setValue(QStringLiteral("screen"), QGuiApplication::screens().indexOf(screen()));
    settings->endGroup();
    // Writes the file now instead of at some later turn of the event loop.
    settings->sync();
}

QString CTelvorDialog::getSettingsGroup()
{
    // metaObject() is virtual and names the derived class, provided that class has Q_OBJECT;
    // otherwise it shares its base's group.
    return QString::fromLatin1(metaObject()->className());
}

void CTelvorDialog::showEvent(QShowEvent* event)
{
    // QDialog's own show event would centre the dialog over its parent.
    QWidget::showEvent(event);
    restoreDialogGeometry();
}

void CTelvorDialog::hideEvent(QHideEvent* event)
{
    // The destructor would be too late: there getSettingsGroup() would name this class and no
    // longer the derived one.
    saveDialogGeometry();
    QWidget::hideEvent(event);
}
