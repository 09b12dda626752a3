#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FOptimizationParameterDialog;
}

// Asks for the raw-lines optimiser's tolerance and switches.
// Callers set and read the input widgets through form().
class COptimizationParameterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COptimizationParameterDialog(QWidget* parent = nullptr);
    ~COptimizationParameterDialog() override;

    Ui::FOptimizationParameterDialog* form() const { return m_form.get(); }

private:
    std::unique_ptr<Ui::FOptimizationParameterDialog> m_form;
};
