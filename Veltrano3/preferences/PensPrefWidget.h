#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FPensPrefWidget;
}

// The folders searched for pen files; applying hands them to every connected
// controller.
class CPensPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CPensPrefWidget(QWidget* parent = nullptr);
    ~CPensPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FPensPrefWidget> m_Form;
};
