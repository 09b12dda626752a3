/*
 * Sets up the generated form; the destructor is defaulted here, where the form's type is complete
 * for unique_ptr.
 */
#include "QorWidgets/vectorfiles/VectorImportOptionsDialog.h"

#include "ui_VectorImportOptionsDialog.h"

CVectorImportOptionsDialog::CVectorImportOptionsDialog(QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::FVectorImportOptionsDialog>())
{
    m_form->setupUi(this);
}

CVectorImportOptionsDialog::~CVectorImportOptionsDialog() = default;
