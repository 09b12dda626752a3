#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FVeltranoCommonPrefWidget;
}

// How the program behaves at start and exit: reconnecting controllers, the
// exit question, the layout file, job selection after clear-and-load and
// the client time.
class CVeltranoCommonPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVeltranoCommonPrefWidget(QWidget* parent = nullptr);
    ~CVeltranoCommonPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FVeltranoCommonPrefWidget> m_Form;
};
