#include "QorWidgets/charts/CustomPaintWidget.h"

#include <QPainter>

CCustomPaintWidget::CCustomPaintWidget(QWidget* parent)
    : QFrame(parent)
{
}

CCustomPaintWidget::~CCustomPaintWidget() = default;

void CCustomPaintWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    emit paint(this, &painter);
    painter.end();
}
