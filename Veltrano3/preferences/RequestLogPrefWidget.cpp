/*
 * Shows three request log options in two check boxes and a spin box and stores them again on
 * apply. The constructor fills the controls from the current values, restoreDefaults from the
 * defaults. checkModified compares controls and options, and apply writes the options and then has
 * the lifetime manager act on them. The two slots pass the log file and the log folder on to
 * LogFileOpening.
 */
#include "Veltrano3/preferences/RequestLogPrefWidget.h"

#include "ui_FRequestLogPrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/preferences/LogFileOpening.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CRequestLogPrefWidget::CRequestLogPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FRequestLogPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("RequestLog"));
    setCategory(tr("Log files"));
    // The texts come from the form, so this has to follow setupUi, and name() has to follow
    // setName.
    m_Keywords << name() << m_Form->btn_openlogdirectory->text() << m_Form->cb_requestLogEnable->text()
               << m_Form->cb_requestLogDeleteOnStartUp->text() << m_Form->lab_requestLogMaxFileSize->text();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_Form->cb_requestLogEnable->setChecked(options->getRequestLogEnabled()->getValue());
        m_Form->cb_requestLogDeleteOnStartUp->setChecked(options->getRequestLogDeleteFirst()->getValue());
        m_Form->spb_requestLogMaxFileSize->setValue(options->getRequestLogMaxSizeInMB()->getValue());
    }
    connect(m_Form->btn_requestLogView, &QPushButton::clicked, this, &CRequestLogPrefWidget::onBtnRequestLogViewClicked);
    connect(m_Form->btn_openlogdirectory, &QPushButton::clicked, this,
            &CRequestLogPrefWidget::onBtnOpenLogDirectoryClicked);
    m_Form->btn_requestLogView->hide();
}

CRequestLogPrefWidget::~CRequestLogPrefWidget() = default;

void CRequestLogPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // All three are stored before the lifetime manager is called, so the options already hold the
    // page's values when it runs. They are written whether changed or not.
    options->getRequestLogEnabled()->setValue(m_Form->cb_requestLogEnable->isChecked());
    options->getRequestLogDeleteFirst()->setValue(m_Form->cb_requestLogDeleteOnStartUp->isChecked());
    options->getRequestLogMaxSizeInMB()->setValue(m_Form->spb_requestLogMaxFileSize->value());
    // The protocol library follows at once; the file written so far stays.
    CVeltranoLifetimeManager::instance()->applyRequestLogOptions(false);
}

bool CRequestLogPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // One difference is enough: with a stored size of 10 and 20 in the spin box the page is
    // modified even if both check boxes agree. Without options it counts as unmodified.
    m_Modified = options
        && (m_Form->cb_requestLogEnable->isChecked() != options->getRequestLogEnabled()->getValue()
            || m_Form->cb_requestLogDeleteOnStartUp->isChecked() != options->getRequestLogDeleteFirst()->getValue()
            || m_Form->spb_requestLogMaxFileSize->value() != options->getRequestLogMaxSizeInMB()->getValue());
    return m_Modified;
}

void CRequestLogPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // The defaults go into the controls alone; the options stay as they are until apply.
    m_Form->cb_requestLogEnable->setChecked(options->getRequestLogEnabled()->getDefault());
    m_Form->cb_requestLogDeleteOnStartUp->setChecked(options->getRequestLogDeleteFirst()->getDefault());
    m_Form->spb_requestLogMaxFileSize->setValue(options->getRequestLogMaxSizeInMB()->getDefault());
}

void CRequestLogPrefWidget::onBtnRequestLogViewClicked()
{
    // The last argument spells out this slot's name, so renaming the slot means changing it here
    // too.
    LogFileOpening::openLogFile(this, QStringLiteral("request.log"),
                                QStringLiteral("CRequestLogPrefWidget::onBtnRequestLogViewClicked"));
}

void CRequestLogPrefWidget::onBtnOpenLogDirectoryClicked()
{
    LogFileOpening::openLogFolder();
}
