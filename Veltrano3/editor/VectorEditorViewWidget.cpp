#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include <QLabel>
#include <QVBoxLayout>

CVectorEditorViewWidget::CVectorEditorViewWidget(QWidget* parent)
    : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CVectorEditorViewWidget::~CVectorEditorViewWidget() = default;

void CVectorEditorViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
}

void CVectorEditorViewWidget::retranslateUi()
{
    m_Label->setText(tr("Vector Editor"));
}
