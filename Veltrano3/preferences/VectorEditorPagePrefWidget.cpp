/*
 * Chooses between the controller's page size and one the user defines, and edits the four borders
 * of the latter. The check box stands for the page mode option and also enables or disables the
 * border spin boxes through onUserPageSizeStateChanged. Loading, resetting and comparing cover the
 * mode and all four borders, while apply writes the borders only when the box is ticked. The mode
 * can thus be switched to the controller and back without losing the stored borders.
 */
#include "Veltrano3/preferences/VectorEditorPagePrefWidget.h"

#include "ui_FVectorEditorPagePrefWidget.h"

#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QtMath>

#include <utility>
#include <vector>

namespace {

// These two are the values written to the page mode option. The box is ticked for 1 alone; any
// other stored number shows as unticked.
const int UserDefinedMode = 1;
const int ControllerMode = 0;
// Borders closer than single precision resolves near 1 count as equal.
const double BorderTolerance = 1.1920928955078125e-7;

using Borders = std::vector<std::pair<QDoubleSpinBox*, TLV_Common::CFloatOption*>>;

// In the order apply writes them.
Borders bordersOf(const Ui::FVectorEditorPagePrefWidget& form, const CVeltranoOptions& options)
{
    // The pointers are borrowed from the form and the options, so the list is built anew for each
    // use.
    return {{form.sb_pageSizeBottom, options.getVectorEditorPageSizeBottom()},
            {form.sb_pageSizeLeft, options.getVectorEditorPageSizeLeft()},
            {form.sb_pageSizeRight, options.getVectorEditorPageSizeRight()},
            {form.sb_pageSizeTop, options.getVectorEditorPageSizeTop()}};
}

} // namespace

CVectorEditorPagePrefWidget::CVectorEditorPagePrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVectorEditorPagePrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Page"));
    setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
    const Ui::FVectorEditorPagePrefWidget& form = *m_Form;
    m_Keywords << name() << category() << form.gb_pageSize->title() << form.cb_userPageSize->text()
               << form.cb_userPageSize->toolTip() << form.lab_pageSizeLeft->text() << form.lab_pageSizeBottom->text()
               << form.lab_pageSizeTop->text() << form.lab_pageSizeRight->text() << form.sb_pageSizeLeft->toolTip()
               << form.sb_pageSizeTop->toolTip() << form.sb_pageSizeRight->toolTip()
               << form.sb_pageSizeBottom->toolTip();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        form.cb_userPageSize->setChecked(options->getVectorEditorPageMode()->getValue() == UserDefinedMode);
        for (const auto& [spinBox, option] : bordersOf(form, *options))
            spinBox->setValue(option->getValue());
    }
    // Called by hand because the connection is made only afterwards, and stateChanged would not be
    // sent at all if setChecked left the state as it was. Without this call the borders would
    // start enabled or disabled as the form has them, whatever the mode.
    onUserPageSizeStateChanged(form.cb_userPageSize->checkState());
    connect(form.cb_userPageSize, &QCheckBox::stateChanged, this,
            &CVectorEditorPagePrefWidget::onUserPageSizeStateChanged);
}

CVectorEditorPagePrefWidget::~CVectorEditorPagePrefWidget() = default;

void CVectorEditorPagePrefWidget::onUserPageSizeStateChanged(int newstate)
{
    // The state arrives as 0 for unticked, 1 for partly ticked and 2 for ticked; everything but 0
    // enables the borders.
    const bool userDefined = newstate != Qt::Unchecked;
    // Disabling a spin box keeps its number, so unticking and ticking again shows the same
    // borders.
    for (QWidget* spinBox : std::initializer_list<QWidget*>{m_Form->sb_pageSizeLeft, m_Form->sb_pageSizeTop,
                                                            m_Form->sb_pageSizeRight, m_Form->sb_pageSizeBottom})
        spinBox->setEnabled(userDefined);
}

void CVectorEditorPagePrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const bool userDefined = m_Form->cb_userPageSize->isChecked();
    options->getVectorEditorPageMode()->setValue(userDefined ? UserDefinedMode : ControllerMode);
    // The borders of the controller's scan field are not the user's: they stay as stored.
    if (userDefined)
        for (const auto& [spinBox, option] : bordersOf(*m_Form, *options))
            option->setValue(spinBox->value());
}

bool CVectorEditorPagePrefWidget::checkModified()
{
    m_Modified = false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return m_Modified;
    const int mode = options->getVectorEditorPageMode()->getValue();
    // A stored 1 with the box unticked is a change, as is a stored 0 with the box ticked. A stored
    // number other than these loads as unticked and counts as a change until apply writes one of
    // the two.
    m_Modified = m_Form->cb_userPageSize->isChecked() ? mode != UserDefinedMode : mode != ControllerMode;
    // A border of 50 against 50.00000001 counts as equal, against 50.01 as changed.
    for (const auto& [spinBox, option] : bordersOf(*m_Form, *options))
        m_Modified = m_Modified || qAbs(option->getValue() - spinBox->value()) > BorderTolerance;
    return m_Modified;
}

void CVectorEditorPagePrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    m_Form->cb_userPageSize->setChecked(options->getVectorEditorPageMode()->getDefault() == UserDefinedMode);
    // The borders take their defaults even if the default mode leaves their boxes disabled.
    for (const auto& [spinBox, option] : bordersOf(*m_Form, *options))
        spinBox->setValue(option->getDefault());
    // setChecked sends stateChanged only on an actual change, so the enabled state is set here in
    // either case; after a change the slot runs twice with the same result.
    onUserPageSizeStateChanged(m_Form->cb_userPageSize->checkState());
}
