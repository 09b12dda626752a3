#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FDataStoragePrefWidget;
}

// Where the file dialogs start (the data path mode) and how job files are
// saved automatically.
class CDataStoragePrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CDataStoragePrefWidget(QWidget* parent = nullptr);
    ~CDataStoragePrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FDataStoragePrefWidget> m_Form;
};
