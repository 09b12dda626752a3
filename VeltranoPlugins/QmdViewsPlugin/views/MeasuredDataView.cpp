#include "VeltranoPlugins/QmdViewsPlugin/views/MeasuredDataView.h"

#include <QCoreApplication>

CMeasuredDataView::CMeasuredDataView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FMeasuredDataView"));
    retranslateUi();
}

void CMeasuredDataView::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("FMeasuredDataView", "Measured data"));
}

void CMeasuredDataView::reset() {}

void CMeasuredDataView::process_newMeasuredData(QVector<QVector4D>) {}

void CMeasuredDataView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void CMeasuredDataView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
