#pragma once

#include <QString>
#include <QtDesigner/QFormBuilder>

// Builds the forms of the form containers. Containers made inside a restricted
// form (a job form) inherit its restriction. Widgets may come from another copy
// of this library (the plug-in), so they are reached through their meta-objects.
class CContainerFormBuilder : public QFormBuilder
{
public:
    explicit CContainerFormBuilder(bool restricted);

protected:
    QWidget* createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name) override;

private:
    const bool m_restricted;
};

// The base folder of job forms: the parent of the program's folder.
QString applicationBaseFolder();
