#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FVeltranoGuiPrefWidget;
}

// How the main window shows controller names, dock captions, the CPU load,
// job durations and toasts, and how the node properties take input.
class CVeltranoGuiPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVeltranoGuiPrefWidget(QWidget* parent = nullptr);
    ~CVeltranoGuiPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    void loadFromOptions();

    std::unique_ptr<Ui::FVeltranoGuiPrefWidget> m_Form;
};
