#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/ProgramConstants.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

CUiFileContainerViewWidget::CUiFileContainerViewWidget(QWidget* parent)
    : QWidget(parent), m_Label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    retranslateUi();
}

CUiFileContainerViewWidget::~CUiFileContainerViewWidget() = default;

TLV_CAL::CAbstractNode* CUiFileContainerViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CUiFileContainerViewWidget::setViewedNode(TLV_CAL::CAbstractNode* node)
{
    TLV_CAL::CAbstractNode* previous = m_ViewedNode;
    if (node == previous)
        return;
    m_ViewedNode = node;
    retranslateUi();
    emit viewedNodeChanged(node, previous);
}

void CUiFileContainerViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
}

void CUiFileContainerViewWidget::setUiFileName(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        CVeltranoMessageHandler::instance()->appendMessage(VT_FileNotFound, this,
                                                           QStringLiteral("CUiFileContainerViewWidget::setUiFileName()"),
                                                           QStringLiteral("FILE"), fileName);
        return;
    }
    m_UiFileName = fileName;
    retranslateUi();
    emit uiFileNameChanged();
}

void CUiFileContainerViewWidget::retranslateUi()
{
    QString text = m_ViewedNode ? tr("UI File Container: %1").arg(m_ViewedNode->getFullName()) : tr("UI File Container");
    if (!m_UiFileName.isEmpty())
        text += QLatin1Char('\n') + QFileInfo(m_UiFileName).fileName();
    m_Label->setText(text);
}
