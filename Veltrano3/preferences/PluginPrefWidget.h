#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FPluginPrefWidget;
}

// The folders searched for plug-ins; they are loaded at start, so a changed
// list asks for a restart.
class CPluginPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CPluginPrefWidget(QWidget* parent = nullptr);
    ~CPluginPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FPluginPrefWidget> m_Form;
};
