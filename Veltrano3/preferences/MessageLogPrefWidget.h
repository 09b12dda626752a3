#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FMessageLogPrefWidget;
}

// The page of the message log: whether message.log is deleted at start, and
// the log folder.
class CMessageLogPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CMessageLogPrefWidget(QWidget* parent = nullptr);
    ~CMessageLogPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

public slots:
    void onBtnMessageLogViewClicked();
    void onBtnOpenLogDirectoryClicked();

private:
    std::unique_ptr<Ui::FMessageLogPrefWidget> m_Form;
};
