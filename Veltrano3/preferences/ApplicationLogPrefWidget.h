#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FApplicationLogPrefWidget;
}

// The page of the application log: whether application.log is deleted at
// start, and the log folder.
class CApplicationLogPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CApplicationLogPrefWidget(QWidget* parent = nullptr);
    ~CApplicationLogPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

public slots:
    void onBtnApplicationLogViewClicked();
    void onBtnOpenLogDirectoryClicked();

private:
    std::unique_ptr<Ui::FApplicationLogPrefWidget> m_Form;
};
