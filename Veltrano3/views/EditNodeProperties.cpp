/*
 * Fills a small form with one variable's limits and unit and writes back what the user altered.
 * setNode() keeps two baselines for a limit: the float read from the node and the value the spin
 * box made of it. On Ok, writeLimits() compares the boxes with the second, refuses a minimum above
 * the maximum and sets both limits in one call; the unit follows and the window closes. Call
 * setNode() before each new use, because writing does not renew the baselines.
 */
#include "Veltrano3/views/EditNodeProperties.h"

#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/mainwindow/Toast.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The largest finite 32-bit float. As the range of both spin boxes it keeps the float casts in
// writeLimits() from overflowing.
constexpr double kGreatestFloat = 3.4028234663852886e38;

QDoubleSpinBox* limitBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(80);
    box->setDecimals(6);
    return box;
}

QLabel* propertyLabel(QWidget* parent, const char* name)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setMinimumWidth(60);
    return text;
}

// The controller keeps limits as 32-bit floats: true when the value shown with
// the spin box's decimals survives that.
bool fitsFloat(double value, int decimals)
{
    // Both sides are rounded to the shown decimals before they are compared. With six decimals 0.1
    // passes, because float(0.1) is off only from the ninth decimal on; 16777217 fails, because it
    // becomes 16777216.
    const double scale = std::pow(10.0, decimals);
    return std::round(double(float(value)) * scale) / scale == std::round(value * scale) / scale;
}

// A limit as the controller holds it. Its text carries six significant
// digits only; REAL nodes give the float itself, integer nodes a whole number
// that is taken when it reads as the same text.
float exactLimit(TLV_CAL::CVariableNode* node, bool maximum)
{
    const QString text = maximum ? node->getMaxValueAsString() : node->getMinValueAsString();
    if (auto* real32 = qobject_cast<TLV_CAL::CFloatVariableNode*>(node))
        return maximum ? real32->getMax() : real32->getMin();
    if (auto* real64 = qobject_cast<TLV_CAL::CFloat64VariableNode*>(node))
        return float(maximum ? real64->getMax() : real64->getMin());
    // An integer maximum of 2147483647 becomes the float 2147483648, which formats as 2.14748e+09.
    // If the node's text reads the same, that float is used and not the coarser 2147480000 parsed
    // from the text. A text that differs wins over the getter.
    double whole = 0.0;
    if (auto* int32 = qobject_cast<TLV_CAL::CIntVariableNode*>(node))
        whole = maximum ? int32->getMax() : int32->getMin();
    else if (auto* int64 = qobject_cast<TLV_CAL::CInt64VariableNode*>(node))
        whole = double(maximum ? int64->getMax() : int64->getMin());
    else
        return text.toFloat();
    const float candidate = float(whole);
    return QStringLiteral("%1").arg(double(candidate), 0, 'g', -1) == text ? candidate : text.toFloat();
}

} // namespace

CEditNodeProperties::CEditNodeProperties(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CEditNodeProperties"));
    resize(247, 131);
    // The inner layouts start without a parent and are adopted by addLayout(); the widgets are
    // children of the window, so Qt deletes them with it.
    m_outerLayout = new QHBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_outerLayout->setSpacing(6);
    m_outerLayout->setContentsMargins(11, 11, 11, 11);
    m_verticalLayout = new QVBoxLayout();
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_gridLayout = new QGridLayout();
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(6);
    m_minLabel = propertyLabel(this, "label");
    m_min = limitBox(this, "sp_Min");
    m_maxLabel = propertyLabel(this, "label_2");
    m_max = limitBox(this, "sp_Max");
    m_unitLabel = propertyLabel(this, "label_3");
    m_unit = new QLineEdit(this);
    m_unit->setObjectName(QStringLiteral("le_Unit"));
    m_gridLayout->addWidget(m_minLabel, 0, 0);
    m_gridLayout->addWidget(m_min, 0, 1);
    m_gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_gridLayout->addWidget(m_maxLabel, 1, 0);
    m_gridLayout->addWidget(m_max, 1, 1);
    m_gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    m_gridLayout->addWidget(m_unitLabel, 2, 0);
    m_gridLayout->addWidget(m_unit, 2, 1, 1, 2);
    m_verticalLayout->addLayout(m_gridLayout);
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buttonLayout = new QHBoxLayout();
    m_buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_buttonLayout->setSpacing(6);
    m_buttonLayout->addStretch(1);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btn_Ok"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btn_Cancel"));
    m_buttonLayout->addWidget(m_ok);
    m_buttonLayout->addWidget(m_cancel);
    m_verticalLayout->addLayout(m_buttonLayout);
    m_outerLayout->addLayout(m_verticalLayout);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);

    // A QDoubleSpinBox starts with the range 0 to 99.99. It must be widened before setNode() sets
    // a value, or the limits would be clamped.
    m_min->setRange(-kGreatestFloat, kGreatestFloat);
    m_max->setRange(-kGreatestFloat, kGreatestFloat);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ok, &QPushButton::clicked, this, &CEditNodeProperties::onOkPressed);
}

void CEditNodeProperties::retranslateUi()
{
    setWindowTitle(tr("Edit node properties"));
    m_minLabel->setText(tr("Minimum"));
    m_maxLabel->setText(tr("Maximum"));
    m_unitLabel->setText(tr("Unit"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void CEditNodeProperties::setNode(TLV_CAL::CVariableNode* node)
{
    m_node = node;
    m_loadedMin = node ? exactLimit(node, false) : 0.0f;
    m_loadedMax = node ? exactLimit(node, true) : 0.0f;
    m_min->setValue(m_loadedMin);
    m_max->setValue(m_loadedMax);
    m_unit->setText(node ? node->getUnit() : QString());
    // Read back after setValue(), because the box rounds to its decimals. A limit of 0.0000001 is
    // shown as 0, and 0 is then the value that counts as untouched.
    m_shownMin = m_min->value();
    m_shownMax = m_max->value();
}

TLV_CAL::CVariableNode* CEditNodeProperties::getNode() const
{
    return m_node;
}

// Limits are written only when one of them was changed, so that limits the
// spin boxes cannot show exactly (INT64, REAL64, tiny values) stay as they are.
bool CEditNodeProperties::writeLimits()
{
    const bool minChanged = m_min->value() != m_shownMin;
    const bool maxChanged = m_max->value() != m_shownMax;
    if (!minChanged && !maxChanged)
        return true;
    // An untouched limit is passed on as loaded, not as displayed: if only the maximum was edited,
    // a loaded minimum of 0.0000001 is written again and not the 0 in the box.
    const double minimum = minChanged ? m_min->value() : double(m_loadedMin);
    const double maximum = maxChanged ? m_max->value() : double(m_loadedMax);
    if (minimum > maximum) {
        CToast::showErrorToast(tr("The minimum must not be greater than the maximum."));
        return false;
    }
    // Rounding is no reason to refuse. The values are collected for a notice and the limits are
    // written all the same. Untouched limits are floats already and need no test.
    QStringList inexact;
    if (minChanged && !fitsFloat(minimum, m_min->decimals()))
        inexact << QLocale::c().toString(minimum, 'f', m_min->decimals());
    if (maxChanged && !fitsFloat(maximum, m_max->decimals()))
        inexact << QLocale::c().toString(maximum, 'f', m_max->decimals());
    m_node->setMinMax(float(minimum), float(maximum));
    if (!inexact.isEmpty())
        CToast::showToast(tr("The controller keeps limits as 32-bit floating point numbers: %1 is stored rounded.")
                              .arg(inexact.join(QStringLiteral(", "))));
    return true;
}

void CEditNodeProperties::onOkPressed()
{
    // The QPointer turns null when the node is destroyed; Ok then just closes the window.
    if (m_node) {
        // Limits come first, so that a refusal keeps the window open and leaves the unit unwritten
        // too.
        if (!writeLimits())
            return;
        const QString unit = m_unit->text().trimmed();
        if (unit != m_node->getUnit())
            m_node->setUnit(unit);
    }
    close();
}
