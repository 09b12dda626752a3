#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FVectorImportOptionsDialog;
}

// Asks for the flatness of an import and whether to optimise afterwards.
// Callers set and read the input widgets through form().
class CVectorImportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVectorImportOptionsDialog(QWidget* parent = nullptr);
    ~CVectorImportOptionsDialog() override;

    Ui::FVectorImportOptionsDialog* form() const { return m_form.get(); }

private:
    std::unique_ptr<Ui::FVectorImportOptionsDialog> m_form;
};
