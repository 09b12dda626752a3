/*
 * Edits four floating-point and three integer options of the vector editor through spin boxes.
 * commonRowsOf pairs each box with its option, and the constructor, apply, checkModified and
 * restoreDefaults walk these pairs, floats before integers. The two kinds need separate lists
 * because their box and option types differ, and they are also compared differently, floats with a
 * tolerance and integers exactly. Without options the boxes stay as they are and the page counts
 * as unmodified.
 */
#include "Veltrano3/preferences/VectorEditorCommonPrefWidget.h"

#include "ui_FVectorEditorCommonPrefWidget.h"

#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QtMath>

#include <utility>
#include <vector>

namespace {

// Values closer than single precision resolves near 1 count as equal.
const double FloatTolerance = 1.1920928955078125e-7;

using FloatRows = std::vector<std::pair<QDoubleSpinBox*, TLV_Common::CFloatOption*>>;
using IntegerRows = std::vector<std::pair<QSpinBox*, TLV_Common::CIntegerOption*>>;

// The spin boxes with their options; the floats come first in the page's order.
struct CommonRows
{
    // Both lists hold borrowed pointers to boxes of the form and to options, and are rebuilt for
    // each pass.
    FloatRows floats;
    IntegerRows integers;
};

CommonRows commonRowsOf(const Ui::FVectorEditorCommonPrefWidget& form, const CVeltranoOptions& options)
{
    // The first inner list fills floats, the second integers. A spin box added here is loaded,
    // stored, compared and reset without further code; its label and tool tip still have to be
    // added to the keywords by hand.
    return {{{form.sb_stepWidthRotate, options.getVectorEditorStepWidthRotate()},
             {form.sb_stepWidthScale, options.getVectorEditorStepWidthScale()},
             {form.sb_stepWidthSlant, options.getVectorEditorStepWidthSlant()},
             {form.dspb_vectorImportFlatness, options.getVectorImportParametersFlatness()}},
            {{form.spb_lineStartPointSize, options.getVectorEditorObjectsLineStartPointsSize()},
             {form.spb_lineEndArrowLength, options.getVectorEditorObjectsLineEndPointArrowsLength()},
             {form.spb_lineEndArrowWidth, options.getVectorEditorObjectsLineEndPointArrowsWidth()}}};
}

} // namespace

CVectorEditorCommonPrefWidget::CVectorEditorCommonPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVectorEditorCommonPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Common"));
    // The same title as on the Background page, which makes both pages tabs of one category.
    setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
    const Ui::FVectorEditorCommonPrefWidget& form = *m_Form;
    // Titles, labels and tool tips are read from the form, so setupUi must have run. The dialog
    // also offers them as search completions.
    m_Keywords << name() << category() << form.gb_stepWidth->title() << form.gb_vectorImport->title()
               << form.gb_lineStartPoints->title() << form.gb_lineEndArrows->title()
               << form.gb_lineStartPoints->toolTip() << form.gb_lineEndArrows->toolTip()
               << form.lab_stepWidthRotate->text() << form.lab_stepWidthSlant->text()
               << form.lab_stepWidthScale->text() << form.sb_stepWidthRotate->toolTip()
               << form.sb_stepWidthScale->toolTip() << form.sb_stepWidthSlant->toolTip()
               << form.lab_vectorImportFlatness->text() << form.dspb_vectorImportFlatness->toolTip()
               << form.lab_lineStartPointSize->text() << form.spb_lineStartPointSize->toolTip()
               << form.lab_lineEndArrowLength->text() << form.lab_lineEndArrowWidth->text()
               << form.spb_lineEndArrowLength->toolTip() << form.spb_lineEndArrowWidth->toolTip();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        // QDoubleSpinBox rounds to its number of decimals and clamps to its range in setValue, so
        // a box may hold a slightly different number from its option.
        const CommonRows rows = commonRowsOf(form, *options);
        for (const auto& [spinBox, option] : rows.floats)
            spinBox->setValue(option->getValue());
        for (const auto& [spinBox, option] : rows.integers)
            spinBox->setValue(option->getValue());
    }
}

CVectorEditorCommonPrefWidget::~CVectorEditorCommonPrefWidget() = default;

void CVectorEditorCommonPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const CommonRows rows = commonRowsOf(*m_Form, *options);
    // Each option is written, changed or not, with the number its box holds after rounding.
    for (const auto& [spinBox, option] : rows.floats)
        option->setValue(spinBox->value());
    for (const auto& [spinBox, option] : rows.integers)
        option->setValue(spinBox->value());
}

bool CVectorEditorCommonPrefWidget::checkModified()
{
    // Cleared first, because the loops below can only turn the flag on.
    m_Modified = false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return m_Modified;
    const CommonRows rows = commonRowsOf(*m_Form, *options);
    // The tolerance is an absolute amount: 0.1 kept in single precision is off by about 1.5e-9 and
    // counts as equal, while 0.1 against 0.11 is off by 0.01 and counts as changed. Once the flag
    // is set, the || skips the remaining comparisons.
    for (const auto& [spinBox, option] : rows.floats)
        m_Modified = m_Modified || qAbs(option->getValue() - spinBox->value()) > FloatTolerance;
    // Integers are not rounded by a spin box, so they are compared exactly.
    for (const auto& [spinBox, option] : rows.integers)
        m_Modified = m_Modified || option->getValue() != spinBox->value();
    return m_Modified;
}

void CVectorEditorCommonPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const CommonRows rows = commonRowsOf(*m_Form, *options);
    // Only the boxes take the defaults. A following checkModified reports the page as modified if
    // a default differs from the stored value.
    for (const auto& [spinBox, option] : rows.floats)
        spinBox->setValue(option->getDefault());
    for (const auto& [spinBox, option] : rows.integers)
        spinBox->setValue(option->getDefault());
}
