#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FVectorEditorPagePrefWidget;
}

// The vector editor's page: user defined by four borders in millimetres, or
// the scan field of the viewed controller.
class CVectorEditorPagePrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVectorEditorPagePrefWidget(QWidget* parent = nullptr);
    ~CVectorEditorPagePrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

public slots:
    void onUserPageSizeStateChanged(int newstate);

private:
    std::unique_ptr<Ui::FVectorEditorPagePrefWidget> m_Form;
};
