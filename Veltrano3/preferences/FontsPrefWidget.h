#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FFontsPrefWidget;
}

// The folders searched for fonts; applying hands them to every connected
// controller.
class CFontsPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CFontsPrefWidget(QWidget* parent = nullptr);
    ~CFontsPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FFontsPrefWidget> m_Form;
};
