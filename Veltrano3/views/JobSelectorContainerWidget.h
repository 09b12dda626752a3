#pragma once

#include <QWidget>

// Hosts the widget library's job selector in the job tool bar; this form is
// empty.
class CJobSelectorContainerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CJobSelectorContainerWidget(QWidget* parent = nullptr);
    ~CJobSelectorContainerWidget() override;
};
