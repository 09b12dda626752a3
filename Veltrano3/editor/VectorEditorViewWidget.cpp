#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"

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

TLV_CAL::CAbstractNode* CVectorEditorViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CVectorEditorViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    TLV_CAL::CAbstractNode* previous = m_ViewedNode;
    if (node == previous)
        return;
    m_ViewedNode = node;
    emit viewedNodeChanged(node, previous);
}

void CVectorEditorViewWidget::applyPreferences()
{
    ++m_PreferencesReadCount;
    update();
}
