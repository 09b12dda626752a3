/*
 * Fills the dialog from its generated form class.
 */
#include "QorWidgets/vectorfiles/OptimizationParameterDialog.h"

#include "ui_OptimizationParameterDialog.h"

COptimizationParameterDialog::COptimizationParameterDialog(QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::FOptimizationParameterDialog>())
{
    m_form->setupUi(this);
}

// The unique_ptr can delete the form only where its class is complete.
COptimizationParameterDialog::~COptimizationParameterDialog() = default;
