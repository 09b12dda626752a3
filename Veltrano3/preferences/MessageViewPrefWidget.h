#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FMessageViewPrefWidget;
}

// How the message view shows its messages: as a list or one in detail, and
// whether it follows the last message.
class CMessageViewPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CMessageViewPrefWidget(QWidget* parent = nullptr);
    ~CMessageViewPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FMessageViewPrefWidget> m_Form;
};
