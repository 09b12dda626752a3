// The vertex property form as the raw-lines dialogs use it: its rows, names,
// title and tab order, a dialog's changes to it, and what a translator gets.
#include "Veltrano3/editor/VertexPropertyEditor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QGridLayout>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Row
{
    QLabel* label;
    QLineEdit* field;
    const char* text;
};

TEST(VertexPropertyEditor, ShowsFourEmptyRowsInOrder)
{
    CVertexPropertyEditor editor;
    EXPECT_EQ(editor.objectName(), QStringLiteral("FVertexPropertyEditor"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Vertex Property Editor"));
    EXPECT_EQ(editor.size(), QSize(229, 136));
    EXPECT_NE(editor.qt_metacast("Ui::FVertexPropertyEditor"), nullptr);
    ASSERT_EQ(editor.layout(), editor.formLayout);
    EXPECT_EQ(editor.formLayout->spacing(), 6);
    EXPECT_EQ(editor.formLayout->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(editor.formLayout->rowCount(), 4);

    const Row rows[] = {
        {editor.lab_xPosition, editor.dle_xPosition, "X"},
        {editor.lab_yPosition, editor.dle_yPosition, "Y"},
        {editor.lab_zPosition, editor.dle_zPosition, "Z"},
        {editor.lab_penId, editor.ile_penId, "Pen"},
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[row].text);
        EXPECT_EQ(rows[row].label->text(), QString::fromLatin1(rows[row].text));
        EXPECT_EQ(editor.formLayout->itemAt(row, QFormLayout::LabelRole)->widget(), rows[row].label);
        EXPECT_EQ(editor.formLayout->itemAt(row, QFormLayout::FieldRole)->widget(), rows[row].field);
        EXPECT_TRUE(rows[row].field->text().isEmpty());
    }
    EXPECT_TRUE(editor.dle_xPosition->isEmpty());
    EXPECT_TRUE(editor.ile_penId->isEmpty());
    EXPECT_EQ(editor.dle_xPosition->objectName(), QStringLiteral("dle_xPosition"));
    EXPECT_EQ(editor.ile_penId->objectName(), QStringLiteral("ile_penId"));

    EXPECT_EQ(editor.dle_xPosition->nextInFocusChain(), editor.dle_yPosition);
    EXPECT_EQ(editor.dle_yPosition->nextInFocusChain(), editor.dle_zPosition);
}

TEST(VertexPropertyEditor, DialogHidesThePenAndAddsItsButtonsBelow)
{
    QDialog dialog;
    auto* editor = new CVertexPropertyEditor(&dialog);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, editor);
    editor->formLayout->addRow(buttons);
    auto* grid = new QGridLayout(&dialog);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(editor);
    editor->lab_penId->hide();
    editor->ile_penId->hide();
    editor->dle_xPosition->setText(QStringLiteral("12.5"));
    editor->dle_yPosition->setText(QStringLiteral("++3"));
    dialog.show();
    dialog.layout()->activate();
    if (qEnvironmentVariableIsSet("VELTRANO_KEEP_CAPTURES"))
        dialog.grab().save(qEnvironmentVariable("VELTRANO_KEEP_CAPTURES") + QStringLiteral("/vertex-offset-dialog.png"));

    int buttonRow = -1;
    QFormLayout::ItemRole role;
    editor->formLayout->getWidgetPosition(buttons, &buttonRow, &role);
    EXPECT_EQ(buttonRow, 4);
    EXPECT_EQ(role, QFormLayout::SpanningRole);
    int visibleRows = 0;
    for (QLineEdit* field : {static_cast<QLineEdit*>(editor->dle_xPosition),
                             static_cast<QLineEdit*>(editor->dle_yPosition),
                             static_cast<QLineEdit*>(editor->dle_zPosition),
                             static_cast<QLineEdit*>(editor->ile_penId)})
        visibleRows += field->isVisible() ? 1 : 0;
    EXPECT_EQ(visibleRows, 3);
    // The buttons come right below Z, where the pen row would be.
    EXPECT_GT(buttons->geometry().top(), editor->dle_zPosition->geometry().bottom());
    EXPECT_LT(buttons->geometry().top() - editor->dle_zPosition->geometry().bottom(),
              editor->dle_zPosition->height());
}

TEST(VertexPropertyEditor, LupdateListsTheLabelsInTheFormContext)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ts = folder.filePath(QStringLiteral("editor.ts"));
    const QString form =
        qEnvironmentVariable("VELTRANO_SOURCE_DIR") + QStringLiteral("/Veltrano3/editor/VertexPropertyEditor.ui");
    QProcess lupdate;
    lupdate.start(QStringLiteral(VELTRANO_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), form,
                   QStringLiteral("-ts"), ts});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    QMap<QString, QStringList> contexts;
    for (QDomElement context = document.documentElement().firstChildElement(QStringLiteral("context"));
         !context.isNull(); context = context.nextSiblingElement(QStringLiteral("context")))
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message")))
            contexts[context.firstChildElement(QStringLiteral("name")).text()].append(
                message.firstChildElement(QStringLiteral("source")).text());
    const QMap<QString, QStringList> expected {{QStringLiteral("FVertexPropertyEditor"), {"X", "Y", "Z", "Pen"}}};
    EXPECT_EQ(contexts, expected);
}

} // namespace
