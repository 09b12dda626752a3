#include "Veltrano3/views/JobControlViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QLabel>
#include <QVBoxLayout>

CJobControlViewWidget::CJobControlViewWidget(QWidget* parent)
    : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CJobControlViewWidget::~CJobControlViewWidget() = default;

TLV_CAL::CAbstractSystemController* CJobControlViewWidget::getViewedController() const
{
    return m_ViewedController;
}

void CJobControlViewWidget::setViewedController(TLV_CAL::CAbstractSystemController* controller)
{
    TLV_CAL::CAbstractSystemController* previous = m_ViewedController;
    if (controller == previous)
        return;
    m_ViewedController = controller;
    retranslateUi();
    emit viewedControllerChanged(controller, previous);
}

void CJobControlViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
}

void CJobControlViewWidget::retranslateUi()
{
    m_Label->setText(m_ViewedController ? tr("Job Control: %1").arg(m_ViewedController->getName()) : tr("Job Control"));
}
