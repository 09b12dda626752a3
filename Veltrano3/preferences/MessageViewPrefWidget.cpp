#include "Veltrano3/preferences/MessageViewPrefWidget.h"

#include "ui_FMessageViewPrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

namespace {

const int DetailedViewMode = 1;

} // namespace

CMessageViewPrefWidget::CMessageViewPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FMessageViewPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Message view"));
    setCategory(tr("Message view"));
    m_Keywords << name() << m_Form->cb_focusLast->text() << m_Form->groupBox_2->title()
               << m_Form->rb_viewDetail->text() << m_Form->rb_viewList->text();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_Form->cb_focusLast->setChecked(options->getMessageViewFocusLastMessage()->getValue());
        // Every mode but the detailed one shows the list.
        const bool detailed = options->getMessageViewViewMode()->getValue() == DetailedViewMode;
        (detailed ? m_Form->rb_viewDetail : m_Form->rb_viewList)->setChecked(true);
    }
}

CMessageViewPrefWidget::~CMessageViewPrefWidget() = default;

void CMessageViewPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    options->getMessageViewViewMode()->setValue(m_Form->rb_viewList->isChecked() ? 0 : DetailedViewMode);
    options->getMessageViewFocusLastMessage()->setValue(m_Form->cb_focusLast->isChecked());
}

bool CMessageViewPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    const int mode = m_Form->rb_viewList->isChecked() ? 0 : DetailedViewMode;
    m_Modified = options
        && (m_Form->cb_focusLast->isChecked() != options->getMessageViewFocusLastMessage()->getValue()
            || mode != options->getMessageViewViewMode()->getValue());
    return m_Modified;
}

void CMessageViewPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    m_Form->cb_focusLast->setChecked(options->getMessageViewFocusLastMessage()->getDefault());
    const bool detailed = options->getMessageViewViewMode()->getDefault() == DetailedViewMode;
    (detailed ? m_Form->rb_viewDetail : m_Form->rb_viewList)->setChecked(true);
}
