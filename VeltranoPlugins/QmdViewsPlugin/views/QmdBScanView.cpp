#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include <QCoreApplication>

CQmdBScanView::CQmdBScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent)
    : QWidget(parent), m_Stack(stack)
{
    setObjectName(QStringLiteral("FQmdBScanView"));
    setWindowTitle(QCoreApplication::translate("FQmdBScanView", "QMD BScan"));
}

void CQmdBScanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void CQmdBScanView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
