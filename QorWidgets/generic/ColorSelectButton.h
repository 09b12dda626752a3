#pragma once

#include "QorWidgets/generic/GenericColorSelectButton.h"

// The colour button with its colour and alpha switch as designer properties.
class QORWIDGETS_EXPORT CColorSelectButton : public CGenericColorSelectButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ getColor WRITE setColor RESET resetColor)
    Q_PROPERTY(bool showAlpha READ getShowAlpha WRITE setShowAlpha RESET resetShowAlpha)

public:
    explicit CColorSelectButton(QWidget* parent = nullptr);
    ~CColorSelectButton() override;
};
