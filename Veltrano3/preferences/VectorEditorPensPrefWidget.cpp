/*
 * Lets the user edit the standard pens in a table with one row of widgets per pen, and copies the
 * values between those widgets and the program's option vectors. The constructor builds the rows
 * first and then fills them, so each widget list is indexed by pen number and all the lists have
 * the same length. The page's buttons and restoreDefaults change the widgets alone; the options
 * change in apply, and checkModified compares the two sides. Without an options object the rows
 * still appear, but nothing is loaded or stored and no change is reported.
 */
#include "Veltrano3/preferences/VectorEditorPensPrefWidget.h"

#include "ui_FVectorEditorPensPrefWidget.h"

#include "QorWidgets/generic/ColorSelectButton.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "Veltrano3/preferences/DefaultPen.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>

namespace {

// A small gap after pen 0 and after every fourth pen groups the pens 1 to 4, 5 to 8, ...
const int PensPerGroup = 4;

} // namespace

CVectorEditorPensPrefWidget::CVectorEditorPensPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVectorEditorPensPrefWidget>())
{
    // Must run before buildPenRows, which looks up the layout of the scroll area contents that
    // setupUi creates.
    m_Form->setupUi(this);
    setName(tr("Pens"));
    setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
    buildPenRows();
    const Ui::FVectorEditorPensPrefWidget& form = *m_Form;
    // Name and category are set before this point because both are read back here. The tooltips of
    // the pen rows are already in the list, added by buildPenRows.
    m_Keywords << name() << category() << form.lab_vectorEditorPensDescription->text()
               << form.lab_vectorEditorPensColumnNumber->text() << form.lab_vectorEditorPensColumnShow->text()
               << form.lab_vectorEditorPensColumnColor->text() << form.lab_vectorEditorPensColumnSize->text()
               << form.lab_vectorEditorPensColumnUnit->text() << form.pbn_enableAllPens->toolTip()
               << form.pbn_disableAllPens->toolTip() << form.pbn_setVeltranoDefaultColors->toolTip()
               << form.pbn_setHpglDefaultColors->toolTip();

    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // The bound is the number of rows built, not StandardPenCount, so at() stays in range even if
    // buildPenRows returned early.
    for (int pen = 0; pen < m_ColorButtons.size(); ++pen) {
        m_ShowBoxes.at(pen)->setChecked(options->getStandardPenShowFlags()->getValueAsBoolAt(pen));
        m_ColorButtons.at(pen)->setColor(options->getStandardPenColors()->getValueAt(pen));
        m_SizeBoxes.at(pen)->setValue(options->getStandardPenSizes()->getValueAt(pen));
        m_UnitBoxes.at(pen)->setCurrentIndex(options->getStandardPenUnits()->getValueAt(pen));
    }
}

// Defined here because the unique_ptr needs the complete form type to delete it, and the header
// only declares that type.
CVectorEditorPensPrefWidget::~CVectorEditorPensPrefWidget() = default;

// Grid row and pen number drift apart because each gap takes a row of its own: pen 0 sits in row
// 1, its gap in row 2, pens 1 to 4 in rows 3 to 6, the next gap in row 7 and pen 5 in row 8. Reach
// a pen's widgets through the lists, never through a computed grid row. Without a grid layout the
// lists stay empty and the loops over them do nothing.
void CVectorEditorPensPrefWidget::buildPenRows()
{
    auto* grid = qobject_cast<QGridLayout*>(m_Form->sca_pensWidgetContents->layout());
    if (!grid)
        return;
    QWidget* contents = m_Form->sca_pensWidgetContents;
    int row = 1;
    // A negative height means not measured yet. The first gap takes a third of pen 0's label
    // height and the later gaps reuse it, so they are all equal.
    int spacerHeight = -1;
    for (int pen = 0; pen < StandardPenCount; ++pen) {
        // The parent widget deletes the row's widgets, so the lists hold plain pointers.
        auto* number = new QLabel(QString::number(pen), contents);
        number->setFrameShape(QFrame::NoFrame);
        number->setFrameShadow(QFrame::Sunken);
        number->setAlignment(Qt::AlignCenter);
        number->setToolTip(tr("This row contains the settings for pen id %1.").arg(pen));
        grid->addWidget(number, row, m_NumberColumn);
        m_NumberLabels.append(number);

        auto* show = new QCheckBox(contents);
        show->setToolTip(tr("Check to enable pen number %1 or uncheck to disable it.").arg(pen));
        grid->addWidget(show, row, m_ShowColumn, Qt::AlignCenter);
        m_ShowBoxes.append(show);

        auto* color = new CColorSelectButton(contents);
        color->setShowAlpha(true);
        color->setToolTip(tr("Click on the button to select the color for pen number %1.").arg(pen));
        grid->addWidget(color, row, m_ColorColumn);
        m_ColorButtons.append(color);

        auto* size = new QDoubleSpinBox(contents);
        // The decimals come before the range because the spin box rounds its limits to them: with
        // the default of two, the lower limit 0.0001 would become 0.
        size->setDecimals(4);
        size->setValue(0.1);
        size->setRange(0.0001, 100000.0);
        // Size and unit are shown disabled, yet they are loaded, compared, applied and restored
        // like the other columns.
        size->setEnabled(false);
        size->setToolTip(tr("Enter the desired size for pen number %1.").arg(pen));
        grid->addWidget(size, row, m_SizeColumn);
        m_SizeBoxes.append(size);

        auto* unit = new QComboBox(contents);
        // The position in this list is the stored unit, 0 for mm and 1 for pixel, so reordering
        // the entries would change the meaning of stored values.
        unit->addItems({tr("mm"), tr("pixel")});
        unit->setEnabled(false);
        unit->setToolTip(tr("Select the desired unit for the size of pen number %1.").arg(pen));
        grid->addWidget(unit, row, m_UnitColumn);
        m_UnitBoxes.append(unit);

        // The second test drops the gap below the last row: with 33 pens, pen 32 is a multiple of
        // four too.
        if (pen % PensPerGroup == 0 && pen < StandardPenCount - 1) {
            ++row;
            if (spacerHeight < 0)
                spacerHeight = number->height() / 3;
            grid->addItem(new QSpacerItem(1, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Minimum), row,
                          m_NumberColumn);
        }
        m_Keywords << number->toolTip() << show->toolTip() << color->toolTip() << size->toolTip()
                   << unit->toolTip();
        ++row;
    }
}

CGenericColorSelectButton* CVectorEditorPensPrefWidget::getDefaultPenColorButton() const
{
    // Unlike at(), value() yields a null pointer when no rows were built, so callers have to test
    // the result.
    return m_ColorButtons.value(DefaultPen);
}

void CVectorEditorPensPrefWidget::on_defaultPenColorChanged(QColor newColor)
{
    CGenericColorSelectButton* button = getDefaultPenColorButton();
    // An equal colour is not set again, so two pages that follow each other's button settle
    // instead of passing the change back and forth.
    if (button && button->getColor() != newColor)
        button->setColor(newColor);
}

void CVectorEditorPensPrefWidget::on_pbn_enableAllPens_clicked()
{
    setAllShown(true);
}

void CVectorEditorPensPrefWidget::on_pbn_disableAllPens_clicked()
{
    setAllShown(false);
}

void CVectorEditorPensPrefWidget::on_pbn_setVeltranoDefaultColors_clicked()
{
    setColors(defaultPenColors());
}

void CVectorEditorPensPrefWidget::on_pbn_setHpglDefaultColors_clicked()
{
    setColors(hpglPenColors());
}

void CVectorEditorPensPrefWidget::setColors(const QVector<QColor>& colors)
{
    // The shorter list ends the loop: eight colours would change pens 0 to 7 and leave the others
    // as they are.
    for (int pen = 0; pen < m_ColorButtons.size() && pen < colors.size(); ++pen)
        m_ColorButtons.at(pen)->setColor(colors.at(pen));
}

void CVectorEditorPensPrefWidget::setAllShown(bool shown)
{
    for (QCheckBox* box : qAsConst(m_ShowBoxes))
        box->setChecked(shown);
}

// Writes only entries that differ and announces only vectors with such an entry: new colours for
// pens 3 and 7 give one valueChanged from the colours and none from the sizes, units or show
// flags.
void CVectorEditorPensPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    TLV_Common::CColorVectorOption* colors = options->getStandardPenColors();
    TLV_Common::CFloatVectorOption* sizes = options->getStandardPenSizes();
    TLV_Common::CIntegerVectorOption* units = options->getStandardPenUnits();
    TLV_Common::CIntegerVectorOption* showFlags = options->getStandardPenShowFlags();
    bool colorsChanged = false;
    bool sizesChanged = false;
    bool unitsChanged = false;
    bool showFlagsChanged = false;
    {
        // Listeners hear of each vector once, after all its entries are in place.
        const QSignalBlocker blockColors(colors);
        const QSignalBlocker blockSizes(sizes);
        const QSignalBlocker blockUnits(units);
        const QSignalBlocker blockShowFlags(showFlags);
        for (int pen = 0; pen < m_ColorButtons.size(); ++pen) {
            const QColor color = m_ColorButtons.at(pen)->getColor();
            if (color != colors->getValueAt(pen)) {
                colors->setValueAt(pen, color);
                colorsChanged = true;
            }
            const double size = m_SizeBoxes.at(pen)->value();
            if (size != sizes->getValueAt(pen)) {
                sizes->setValueAt(pen, size);
                sizesChanged = true;
            }
            const int unit = m_UnitBoxes.at(pen)->currentIndex();
            if (unit != units->getValueAt(pen)) {
                units->setValueAt(pen, unit);
                unitsChanged = true;
            }
            const bool shown = m_ShowBoxes.at(pen)->isChecked();
            if (shown != showFlags->getValueAsBoolAt(pen)) {
                showFlags->setValueAsBoolAt(pen, shown);
                showFlagsChanged = true;
            }
        }
    }
    // Entries written by index leave a vector clean; marked dirty, the option
    // set is written when the dialog closes.
    if (colorsChanged) {
        // The signal blockers ended with the block above; inside it the emit would be lost. The
        // dirty mark is set first, so listeners run after it.
        colors->setDirty();
        emit colors->valueChanged(colors);
    }
    if (sizesChanged) {
        sizes->setDirty();
        emit sizes->valueChanged(sizes);
    }
    if (unitsChanged) {
        units->setDirty();
        emit units->valueChanged(units);
    }
    if (showFlagsChanged) {
        showFlags->setDirty();
        emit showFlags->valueChanged(showFlags);
    }
}

bool CVectorEditorPensPrefWidget::checkModified()
{
    m_Modified = false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return m_Modified;
    // The test of m_Modified in the loop condition preserves a difference once found; without it
    // the next equal pen would overwrite the result with false.
    for (int pen = 0; pen < m_ColorButtons.size() && !m_Modified; ++pen)
        m_Modified = m_ColorButtons.at(pen)->getColor() != options->getStandardPenColors()->getValueAt(pen)
            || m_SizeBoxes.at(pen)->value() != options->getStandardPenSizes()->getValueAt(pen)
            || m_UnitBoxes.at(pen)->currentIndex() != options->getStandardPenUnits()->getValueAt(pen)
            || m_ShowBoxes.at(pen)->isChecked() != options->getStandardPenShowFlags()->getValueAsBoolAt(pen);
    return m_Modified;
}

// Uses the defaults kept by the options and covers all four columns, while the two colour preset
// buttons replace colours only.
void CVectorEditorPensPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    for (int pen = 0; pen < m_ColorButtons.size(); ++pen) {
        m_ShowBoxes.at(pen)->setChecked(options->getStandardPenShowFlags()->getDefaultAsBoolAt(pen));
        m_ColorButtons.at(pen)->setColor(options->getStandardPenColors()->getDefaultAt(pen));
        m_SizeBoxes.at(pen)->setValue(options->getStandardPenSizes()->getDefaultAt(pen));
        m_UnitBoxes.at(pen)->setCurrentIndex(options->getStandardPenUnits()->getDefaultAt(pen));
    }
}
