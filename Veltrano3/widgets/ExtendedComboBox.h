#pragma once

#include <QComboBox>

// A combo box that opens its list the first time it gets the focus, so that
// an item delegate's editor shows its choices at once.
class CExtendedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CExtendedComboBox(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_popupOnFirstFocus = true;
    bool m_firstFocusPending = true;
};
