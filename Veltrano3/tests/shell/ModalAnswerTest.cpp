#include "TestSupport/ModalAnswer.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using TestSupport::ModalAnswer;

TEST(ModalAnswerTest, AnswersInputFileAndMenuDialogs)
{
    {
        ModalAnswer answer(ModalAnswer::inputDialogText("job7"));
        bool accepted = false;
        EXPECT_EQ(QInputDialog::getText(nullptr, "Name", "New name:", QLineEdit::Normal, "", &accepted), "job7");
        EXPECT_TRUE(accepted);
    }
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("pens.pen");
        ModalAnswer answer(ModalAnswer::fileDialogPath(path));
        EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, "Save", folder.path(), QString(), nullptr,
                                               QFileDialog::DontUseNativeDialog),
                  path);
    }
    {
        QMenu menu;
        menu.addAction("Copy");
        QAction* paste = menu.addAction("Paste");
        ModalAnswer answer(ModalAnswer::menuEntry("Paste"));
        EXPECT_EQ(menu.exec(QPoint(10, 10)), paste);
    }
}

TEST(ModalAnswerTest, WrongDialogOrNoDialogFailsInsteadOfHanging)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswer answer(ModalAnswer::messageBoxButton(QMessageBox::Yes));
            bool accepted = true;
            QInputDialog::getText(nullptr, "Name", "New name:", QLineEdit::Normal, "", &accepted);
            EXPECT_FALSE(accepted);
        },
        "cannot answer the QInputDialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswer answer(ModalAnswer::messageBoxButton(QMessageBox::Yes), 30);
            QTest::qWait(100);
            EXPECT_FALSE(answer.wasAnswered());
        },
        "no modal dialog or popup appeared in time");
}
