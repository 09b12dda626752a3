/*
 * Checks the helper that answers a modal dialog while the call that opened it is still blocking.
 * An answer object is built before the call, because getText, getSaveFileName and exec return only
 * once their dialog or popup has closed. The answer function can also be applied directly to a
 * dialog that is already showing. The last test turns to the failing side: a dialog of another
 * kind and no dialog at all must both end in a reported failure.
 */
#include "TestSupport/ModalAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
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
        // A native dialog is not made of Qt widgets, so the option is needed for the answer to
        // find and fill it.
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

TEST(ModalAnswerTest, FileDialogTakesThePathWhileItsNameFieldHasTheFocus)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFileDialog dialog(nullptr, "Save", folder.path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    // As the operator finds it once the window is active: typing goes to the name field.
    ASSERT_TRUE(QTest::qWaitFor(
        [&dialog] {
            QWidget* focus = QApplication::focusWidget();
            return qobject_cast<QLineEdit*>(focus) && dialog.isAncestorOf(focus);
        },
        TestSupport::WaitBoundMs));
    const QString path = folder.filePath("later.csv");
    // Called without a ModalAnswer object, so the focus set up above is still in place when the
    // path is entered.
    EXPECT_TRUE(ModalAnswer::fileDialogPath(path)(&dialog));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{path});
}

TEST(ModalAnswerTest, WrongDialogOrNoDialogFailsInsteadOfHanging)
{
    // Passes only if the block raises exactly one failure with this text, so getText must also
    // have returned with accepted false.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswer answer(ModalAnswer::messageBoxButton(QMessageBox::Yes));
            bool accepted = true;
            QInputDialog::getText(nullptr, "Name", "New name:", QLineEdit::Normal, "", &accepted);
            EXPECT_FALSE(accepted);
        },
        "cannot answer the QInputDialog");
    // No blocking call runs in this block, so qWaitFor has to process the events that drive the
    // helper's polls.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswer answer(ModalAnswer::messageBoxButton(QMessageBox::Yes), 30);
            // Until the answer gave up: a loaded machine may not run its polls within a fixed wait.
            EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.hasFailed(); }, TestSupport::WaitBoundMs));
            EXPECT_FALSE(answer.wasAnswered());
        },
        "no modal dialog or popup appeared in time");
}
