#include "Veltrano3/preferences/DataStoragePrefWidget.h"

#include "ui_FDataStoragePrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <array>

namespace {

// The data path mode's buttons, index = mode.
std::array<QRadioButton*, 3> modeButtons(const Ui::FDataStoragePrefWidget& form)
{
    return {form.rb_dataPathModeUseDefaultPathPerFileType, form.rb_dataPathModeUseLastUsedPathPerFileType,
            form.rb_dataPathModeUseLastUsedPathForAllTypes};
}

// Checks the button of the mode; a mode without a button checks none.
void showMode(const Ui::FDataStoragePrefWidget& form, int mode)
{
    const std::array<QRadioButton*, 3> buttons = modeButtons(form);
    if (mode >= 0 && mode < int(buttons.size())) {
        buttons[size_t(mode)]->setChecked(true);
        return;
    }
    // An exclusive group only lets its last checked button go with exclusivity off.
    for (QRadioButton* button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// The mode of the first checked button; -1 when none is checked.
int shownMode(const Ui::FDataStoragePrefWidget& form)
{
    const std::array<QRadioButton*, 3> buttons = modeButtons(form);
    for (size_t mode = 0; mode < buttons.size(); ++mode)
        if (buttons[mode]->isChecked())
            return int(mode);
    return -1;
}

} // namespace

CDataStoragePrefWidget::CDataStoragePrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FDataStoragePrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Data storage"));
    setCategory(tr("Data storage"));
    const Ui::FDataStoragePrefWidget& form = *m_Form;
    m_Keywords << name() << category() << form.gb_dataPathMode->title();
    for (QRadioButton* button : modeButtons(form))
        m_Keywords << button->text();
    m_Keywords << form.gb_dataPathMode->toolTip();
    for (QRadioButton* button : modeButtons(form))
        m_Keywords << button->toolTip();
    m_Keywords << form.gb_autoSave->title() << form.chb_autoSaveExecuteOnTimerActive->text()
               << form.chb_autoSaveDeleteOnSaveJob->text() << form.chb_autoSaveDeleteOnStartActive->text()
               << form.chb_autoSaveUseJobPath->text() << form.gb_autoSave->toolTip()
               << form.chb_autoSaveExecuteOnTimerActive->toolTip() << form.cbb_AutoSaveExecuteOnTimerPeriod->toolTip()
               << form.chb_autoSaveDeleteOnSaveJob->toolTip() << form.chb_autoSaveDeleteOnStartActive->toolTip()
               << form.cbb_autoSaveDeleteOnStartAgeLimit->toolTip() << form.chb_autoSaveUseJobPath->toolTip();

    form.cbb_AutoSaveExecuteOnTimerPeriod->clear();
    form.cbb_AutoSaveExecuteOnTimerPeriod->addItems(CVeltranoOptions::getAutoSavePeriodTexts());
    form.cbb_autoSaveDeleteOnStartAgeLimit->clear();
    form.cbb_autoSaveDeleteOnStartAgeLimit->addItems(CVeltranoOptions::getAutoSaveAgeLimitTexts());

    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    showMode(form, options->getPreferencesDataPathMode()->getValue());
    form.chb_autoSaveExecuteOnTimerActive->setChecked(options->getAutoSaveExecuteOnTimerActive()->getValue());
    form.cbb_AutoSaveExecuteOnTimerPeriod->setCurrentIndex(options->getAutoSaveExecuteOnTimerPeriod()->getValue());
    form.chb_autoSaveDeleteOnSaveJob->setChecked(options->getAutoSaveDeleteOnSaveJob()->getValue());
    form.chb_autoSaveDeleteOnStartActive->setChecked(options->getAutoSaveDeleteOnStartActive()->getValue());
    form.cbb_autoSaveDeleteOnStartAgeLimit->setCurrentIndex(options->getAutoSaveDeleteOnStartAgeLimit()->getValue());
    form.chb_autoSaveUseJobPath->setChecked(options->getAutoSaveUseJobPath()->getValue());
}

CDataStoragePrefWidget::~CDataStoragePrefWidget() = default;

void CDataStoragePrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // No checked button leaves the stored mode as it is.
    const int mode = shownMode(*m_Form);
    if (mode >= 0)
        options->getPreferencesDataPathMode()->setValue(mode);
    options->getAutoSaveExecuteOnTimerActive()->setValue(m_Form->chb_autoSaveExecuteOnTimerActive->isChecked());
    options->getAutoSaveDeleteOnSaveJob()->setValue(m_Form->chb_autoSaveDeleteOnSaveJob->isChecked());
    options->getAutoSaveDeleteOnStartActive()->setValue(m_Form->chb_autoSaveDeleteOnStartActive->isChecked());
    options->getAutoSaveUseJobPath()->setValue(m_Form->chb_autoSaveUseJobPath->isChecked());
    options->getAutoSaveExecuteOnTimerPeriod()->setValue(m_Form->cbb_AutoSaveExecuteOnTimerPeriod->currentIndex());
    options->getAutoSaveDeleteOnStartAgeLimit()->setValue(m_Form->cbb_autoSaveDeleteOnStartAgeLimit->currentIndex());
}

bool CDataStoragePrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options) {
        m_Modified = false;
        return m_Modified;
    }
    const Ui::FDataStoragePrefWidget& form = *m_Form;
    const int mode = shownMode(form);
    m_Modified = (mode >= 0 && mode != options->getPreferencesDataPathMode()->getValue())
        || form.chb_autoSaveExecuteOnTimerActive->isChecked() != options->getAutoSaveExecuteOnTimerActive()->getValue()
        || form.chb_autoSaveDeleteOnSaveJob->isChecked() != options->getAutoSaveDeleteOnSaveJob()->getValue()
        || form.chb_autoSaveDeleteOnStartActive->isChecked() != options->getAutoSaveDeleteOnStartActive()->getValue()
        || form.chb_autoSaveUseJobPath->isChecked() != options->getAutoSaveUseJobPath()->getValue()
        || form.cbb_AutoSaveExecuteOnTimerPeriod->currentIndex() != options->getAutoSaveExecuteOnTimerPeriod()->getValue()
        || form.cbb_autoSaveDeleteOnStartAgeLimit->currentIndex()
            != options->getAutoSaveDeleteOnStartAgeLimit()->getValue();
    return m_Modified;
}

void CDataStoragePrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const Ui::FDataStoragePrefWidget& form = *m_Form;
    showMode(form, options->getPreferencesDataPathMode()->getDefault());
    form.chb_autoSaveExecuteOnTimerActive->setChecked(options->getAutoSaveExecuteOnTimerActive()->getDefault());
    form.cbb_AutoSaveExecuteOnTimerPeriod->setCurrentIndex(options->getAutoSaveExecuteOnTimerPeriod()->getDefault());
    form.chb_autoSaveDeleteOnSaveJob->setChecked(options->getAutoSaveDeleteOnSaveJob()->getDefault());
    form.chb_autoSaveDeleteOnStartActive->setChecked(options->getAutoSaveDeleteOnStartActive()->getDefault());
    form.cbb_autoSaveDeleteOnStartAgeLimit->setCurrentIndex(options->getAutoSaveDeleteOnStartAgeLimit()->getDefault());
    form.chb_autoSaveUseJobPath->setChecked(options->getAutoSaveUseJobPath()->getDefault());
}
