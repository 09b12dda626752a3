#pragma once

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

class CVectorEditorPensPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorPensPrefWidget(QWidget* parent = nullptr)
        : CPreferencesPlaceholderPage(parent), m_DefaultPenColor(new CGenericColorSelectButton(this))
    {
        setName(tr("Pens"));
        setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
        m_Keywords << name() << category();
    }

    // The colour button of pen 1, the default pen.
    CGenericColorSelectButton* getDefaultPenColorButton() const { return m_DefaultPenColor; }

public slots:
    void on_defaultPenColorChanged(QColor newColor)
    {
        if (m_DefaultPenColor->getColor() != newColor)
            m_DefaultPenColor->setColor(newColor);
    }

private:
    CGenericColorSelectButton* m_DefaultPenColor;
};
