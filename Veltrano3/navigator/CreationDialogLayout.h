#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

// The layout the creation forms of the navigator share: lines of text at the
// top, a frame with a form for the fields, OK and Cancel at the bottom; the
// object names are the forms' own.
namespace CreationDialogLayout {

inline QVBoxLayout* begin(QDialog* dialog, const char* objectName, int width, int height, const QString& title)
{
    dialog->setObjectName(QLatin1String(objectName));
    dialog->resize(width, height);
    dialog->setWindowTitle(title);
    auto* vertical = new QVBoxLayout(dialog);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    return vertical;
}

inline QLabel* addLine(QVBoxLayout* vertical, const QString& text, const char* objectName)
{
    auto* label = new QLabel(text, vertical->parentWidget());
    label->setObjectName(QLatin1String(objectName));
    vertical->addWidget(label);
    return label;
}

// The frame's form; the frame is its parent widget.
inline QFormLayout* addForm(QVBoxLayout* vertical, QFrame::Shape shape, int margin)
{
    auto* frame = new QFrame(vertical->parentWidget());
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    auto* form = new QFormLayout(frame);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    form->setContentsMargins(margin, margin, margin, margin);
    vertical->addWidget(frame);
    return form;
}

inline QDialogButtonBox* finish(QDialog* dialog, QVBoxLayout* vertical)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    vertical->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace CreationDialogLayout
