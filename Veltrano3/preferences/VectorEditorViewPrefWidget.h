#pragma once

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

class CVectorEditorViewPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorViewPrefWidget(QWidget* parent = nullptr)
        : CPreferencesPlaceholderPage(parent), m_StandardObjectsColor(new CGenericColorSelectButton(this))
    {
        setName(tr("View"));
        setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
        m_Keywords << name() << category();
        m_StandardObjectsColor->setObjectName(QStringLiteral("pb_standardObjectsColor"));
    }

    // The colour of the default pen's objects.
    CGenericColorSelectButton* getStandardObjectsColorButton() const { return m_StandardObjectsColor; }

public slots:
    void on_defaultPenColorChanged(QColor newColor)
    {
        if (m_StandardObjectsColor->getColor() != newColor)
            m_StandardObjectsColor->setColor(newColor);
    }

private:
    CGenericColorSelectButton* m_StandardObjectsColor;
};
