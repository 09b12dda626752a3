#include "Veltrano3/views/JobSelectorContainerWidget.h"

#include <QHBoxLayout>

CJobSelectorContainerWidget::CJobSelectorContainerWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CJobSelectorContainerWidget::~CJobSelectorContainerWidget() = default;
