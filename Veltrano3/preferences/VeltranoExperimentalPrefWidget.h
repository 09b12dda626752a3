#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class VeltranoExperimentPrefWidget;
}

// Switches for support sessions: version check, watchdog and the controller
// services in the node properties. Shown only with "--support".
class CVeltranoExperimentalPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVeltranoExperimentalPrefWidget(QWidget* parent = nullptr);
    ~CVeltranoExperimentalPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    // Puts the stored values back, so unapplied edits are discarded.
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::VeltranoExperimentPrefWidget> m_Form;
};
