#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FRequestLogPrefWidget;
}

// The page of the request log: whether request.log is written, deleted at
// start and how large it may grow, and the log folder. Applying switches the
// log at once.
class CRequestLogPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CRequestLogPrefWidget(QWidget* parent = nullptr);
    ~CRequestLogPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

public slots:
    void onBtnRequestLogViewClicked();
    void onBtnOpenLogDirectoryClicked();

private:
    std::unique_ptr<Ui::FRequestLogPrefWidget> m_Form;
};
