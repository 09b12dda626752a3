#include "Veltrano3/docks/DockWidgetTitleButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

CDockWidgetTitleButton::CDockWidgetTitleButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

CDockWidgetTitleButton::~CDockWidgetTitleButton() = default;

QSize CDockWidgetTitleButton::sizeHint() const
{
    ensurePolished();
    int size = 2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, this);
    if (!icon().isNull()) {
        const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        const QSize actual = icon().actualSize(QSize(iconSize, iconSize));
        size += qMax(actual.width(), actual.height());
    }
    return QSize(size, size);
}

QSize CDockWidgetTitleButton::minimumSizeHint() const
{
    return sizeHint();
}

void CDockWidgetTitleButton::enterEvent(QEvent* event)
{
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(event);
}

void CDockWidgetTitleButton::leaveEvent(QEvent* event)
{
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(event);
}

void CDockWidgetTitleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.state |= QStyle::State_AutoRaise;
    if (style()->styleHint(QStyle::SH_DockWidget_ButtonsHaveFrame, nullptr, this)) {
        if (isEnabled() && underMouse() && !isChecked() && !isDown())
            option.state |= QStyle::State_Raised;
        if (isChecked())
            option.state |= QStyle::State_On;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    option.icon = icon();
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.features = QStyleOptionToolButton::None;
    option.arrowType = Qt::NoArrow;
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.iconSize = QSize(iconSize, iconSize);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}
