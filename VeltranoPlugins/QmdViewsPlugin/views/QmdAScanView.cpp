#include "VeltranoPlugins/QmdViewsPlugin/views/QmdAScanView.h"

#include <QCoreApplication>

CQmdAScanView::CQmdAScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent)
    : QWidget(parent), m_Stack(stack)
{
    setObjectName(QStringLiteral("FQmdAScanView"));
    setWindowTitle(QCoreApplication::translate("FQmdAScanView", "QMD AScan"));
}

void CQmdAScanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void CQmdAScanView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
