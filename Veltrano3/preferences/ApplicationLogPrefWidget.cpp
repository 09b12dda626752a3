#include "Veltrano3/preferences/ApplicationLogPrefWidget.h"

#include "ui_FApplicationLogPrefWidget.h"

#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/preferences/LogFileOpening.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CApplicationLogPrefWidget::CApplicationLogPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FApplicationLogPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("ApplicationLog"));
    setCategory(tr("Log files"));
    m_Keywords << name() << m_Form->btn_applicationLogView->text() << m_Form->btn_openlogdirectory->text()
               << m_Form->cb_applicationLogDeleteOnStartUp->text();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->cb_applicationLogDeleteOnStartUp->setChecked(options->getApplicationLogDeleteFirst()->getValue());
    connect(m_Form->btn_applicationLogView, &QPushButton::clicked, this,
            &CApplicationLogPrefWidget::onBtnApplicationLogViewClicked);
    connect(m_Form->btn_openlogdirectory, &QPushButton::clicked, this,
            &CApplicationLogPrefWidget::onBtnOpenLogDirectoryClicked);
    m_Form->btn_applicationLogView->hide();
}

CApplicationLogPrefWidget::~CApplicationLogPrefWidget() = default;

void CApplicationLogPrefWidget::apply()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        options->getApplicationLogDeleteFirst()->setValue(m_Form->cb_applicationLogDeleteOnStartUp->isChecked());
}

bool CApplicationLogPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_Modified = options
        && m_Form->cb_applicationLogDeleteOnStartUp->isChecked() != options->getApplicationLogDeleteFirst()->getValue();
    return m_Modified;
}

void CApplicationLogPrefWidget::restoreDefaults()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->cb_applicationLogDeleteOnStartUp->setChecked(options->getApplicationLogDeleteFirst()->getDefault());
}

void CApplicationLogPrefWidget::onBtnApplicationLogViewClicked()
{
    LogFileOpening::openLogFile(this, TLV_Common::CApplicationLog::fileName(),
                                QStringLiteral("CApplicationLogPrefWidget::onBtnApplicationLogViewClicked"));
}

void CApplicationLogPrefWidget::onBtnOpenLogDirectoryClicked()
{
    LogFileOpening::openLogFolder();
}
