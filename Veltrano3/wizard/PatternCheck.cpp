/*
 * Checks a page's input values against a list of rules, shows the reason of the first broken one
 * in a red label and disables the start widget meanwhile. Watched spin boxes lead to check(),
 * which asks problem() and then emits changed(), whether or not the outcome differs from the last
 * one.
 */
#include "Veltrano3/wizard/PatternCheck.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

CPatternCheck::CPatternCheck(QGroupBox* pattern, QWidget* jobStart, QObject* parent)
    : QObject(parent)
    , m_label(new QLabel(pattern))
    , m_jobStart(jobStart)
{
    m_label->setObjectName(QStringLiteral("lab_patternProblem"));
    m_label->setStyleSheet(QStringLiteral("color: red"));
    m_label->setWordWrap(true);
    m_label->hide();
    // In a grid the label gets a new row below the others and spans all columns; in a box layout
    // it goes last.
    if (auto* grid = qobject_cast<QGridLayout*>(pattern->layout()))
        grid->addWidget(m_label, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    else if (auto* box = qobject_cast<QBoxLayout*>(pattern->layout()))
        box->addWidget(m_label);
}

void CPatternCheck::addRule(Rule rule)
{
    m_rules.push_back(std::move(rule));
}

void CPatternCheck::watch(QAbstractSpinBox* box)
{
    // A value being typed is checked once the box is left; reacting to each
    // keystroke would disturb the typing.
    const auto shown = [this, box] {
        const QLineEdit* text = box->findChild<QLineEdit*>();
        // Typing sets the line edit's modified flag and setText clears it, so arrow steps and
        // values set by code are checked at once, even with the focus in the box.
        if (!(box->hasFocus() && text && text->isModified()))
            check();
    };
    if (auto* integer = qobject_cast<QSpinBox*>(box))
        connect(integer, QOverload<int>::of(&QSpinBox::valueChanged), this, shown);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(box))
        connect(real, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, shown);
    connect(box, &QAbstractSpinBox::editingFinished, this, &CPatternCheck::check);
}

QString CPatternCheck::problem() const
{
    // Rules run in the order they were added and stop at the first reason.
    for (const Rule& rule : m_rules) {
        const QString reason = rule();
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

void CPatternCheck::check()
{
    const QString reason = problem();
    m_label->setText(reason);
    m_label->setVisible(!reason.isEmpty());
    // The job buttons follow the controller's state themselves; disabled
    // from outside they stay off whatever that state says.
    if (m_jobStart)
        m_jobStart->setEnabled(reason.isEmpty());
    emit changed();
}
