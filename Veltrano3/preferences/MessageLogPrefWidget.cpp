#include "Veltrano3/preferences/MessageLogPrefWidget.h"

#include "ui_FMessageLogPrefWidget.h"

#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/preferences/LogFileOpening.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CMessageLogPrefWidget::CMessageLogPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FMessageLogPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("MessageLog"));
    setCategory(tr("Log files"));
    m_Keywords << name() << m_Form->btn_openlogdirectory->text()
               << m_Form->cb_messageLogDeleteOnStartUp->text();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->cb_messageLogDeleteOnStartUp->setChecked(options->getMessageLogDeleteFirst()->getValue());
    connect(m_Form->btn_messageLogView, &QPushButton::clicked, this,
            &CMessageLogPrefWidget::onBtnMessageLogViewClicked);
    connect(m_Form->btn_openlogdirectory, &QPushButton::clicked, this,
            &CMessageLogPrefWidget::onBtnOpenLogDirectoryClicked);
    m_Form->btn_messageLogView->hide();
}

CMessageLogPrefWidget::~CMessageLogPrefWidget() = default;

void CMessageLogPrefWidget::apply()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        options->getMessageLogDeleteFirst()->setValue(m_Form->cb_messageLogDeleteOnStartUp->isChecked());
}

bool CMessageLogPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_Modified = options
        && m_Form->cb_messageLogDeleteOnStartUp->isChecked() != options->getMessageLogDeleteFirst()->getValue();
    return m_Modified;
}

void CMessageLogPrefWidget::restoreDefaults()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->cb_messageLogDeleteOnStartUp->setChecked(options->getMessageLogDeleteFirst()->getDefault());
}

void CMessageLogPrefWidget::onBtnMessageLogViewClicked()
{
    LogFileOpening::openLogFile(this, TLV_Common::CMessageUtilities::messageLogFilename(),
                                QStringLiteral("CMessageLogPrefWidget::onBtnMessageLogViewClicked"));
}

void CMessageLogPrefWidget::onBtnOpenLogDirectoryClicked()
{
    LogFileOpening::openLogFolder();
}
