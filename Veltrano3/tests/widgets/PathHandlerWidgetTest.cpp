/*
 * Works CPathHandlerWidget as a user would, by clicking its buttons, with folders made in a
 * temporary directory. Results are read back as the path list, the current row and the enabled
 * buttons. A click on the add button blocks until the folder chooser closes, so the ModalAnswer
 * that will operate the chooser has to be in place before the click.
 */
#include "Veltrano3/widgets/PathHandlerWidget.h"

#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/widgets/ExtendedListView.h"

#include "support/CapturedDebugOutput.h"

#include "TestSupport/ModalAnswer.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::ModalAnswer;

// Lists compared as one readable text.
std::string joined(const QStringList& list)
{
    return list.join(" | ").toStdString();
}

class PathHandlerWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResourceManager::instance();
        ASSERT_TRUE(folder.isValid());
        // mkdir() fails for a folder that already exists, so making both "fonts" and "Fonts" needs
        // a file system that tells letter case apart.
        for (const char* name : {"fonts", "Fonts", "pens", "plugins"})
            ASSERT_TRUE(QDir(folder.path()).mkdir(name));
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    // The widget keeps native separators, so expected paths are converted the same way.
    QString path(const char* name) const { return QDir::toNativeSeparators(folder.filePath(name)); }
    QPushButton* button(const char* name) { return widget.findChild<QPushButton*>(name); }
    CExtendedListView* list() { return widget.findChild<CExtendedListView*>("lv_SearchPaths"); }
    int currentRow() { return list()->currentIndex().isValid() ? list()->currentIndex().row() : -1; }
    // Enabled states of remove, up and down.
    std::vector<bool> states()
    {
        return {button("btn_Remove")->isEnabled(), button("btn_Up")->isEnabled(), button("btn_Down")->isEnabled()};
    }
    // Answers the folder chooser as a user: opens 'opened', types 'typed'
    // into the name field (empty: none) and accepts. The chooser lists the
    // folder in the background, which can reset the field, so the answer
    // waits until the choice holds.
    void chooseFolder(const QString& opened, const QString& typed = QString())
    {
        // The path the chooser has to report: the opened folder itself, or with "pens" typed the
        // folder "pens" inside it.
        const QString chosen = typed.isEmpty() ? opened : opened + "/" + typed;
        // Captures by copy and is set up before the click, which returns once the dialog is
        // closed.
        ModalAnswer answer([=](QWidget* dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(dialog);
            auto* nameField = chooser ? chooser->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!nameField)
                return false;
            chooser->setDirectory(opened);
            // Each round types the name again if the chooser has reset it, and the wait ends when
            // the selection is exactly the chosen path; after 5 seconds the attempt is given up.
            const bool held = QTest::qWaitFor([&] {
                if (nameField->text() != typed)
                    nameField->setText(typed);
                return chooser->selectedFiles() == QStringList{chosen};
            }, 5000);
            if (!held)
                return false;
            // QFileDialog::accept() is protected; through QDialog it is public, and the virtual
            // call still reaches QFileDialog's version.
            static_cast<QDialog*>(chooser)->accept();
            return true;
        });
        QTest::mouseClick(button("btn_Add"), Qt::LeftButton);
    }
    void chooseFolder(const char* name) { chooseFolder(folder.filePath(name)); }

    // Declared before the widget, so the directory is removed after the widget is gone.
    QTemporaryDir folder;
    CPathHandlerWidget widget;
};

} // namespace

TEST_F(PathHandlerWidgetTest, SetPathsMakesTheFirstRowCurrent)
{
    EXPECT_EQ(widget.objectName(), "FPathHandlerWidget");
    EXPECT_EQ(button("btn_Add")->toolTip(), "Adds a directory to the path list");
    const QStringList three = {path("fonts"), path("pens"), path("plugins")};
    widget.setPaths(three);
    EXPECT_EQ(joined(widget.getPaths()), joined(three));
    EXPECT_EQ(currentRow(), 0);
    // The first of three rows can be removed and moved down but not up.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(button("btn_Add")->isEnabled());

    widget.setPaths({});
    EXPECT_TRUE(widget.getPaths().isEmpty());
    EXPECT_EQ(currentRow(), -1);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(button("btn_Add")->isEnabled());

    // Paths are kept in native separators.
    widget.setPaths({folder.path() + "/fonts"});
    EXPECT_EQ(joined(widget.getPaths()), joined(QStringList{QDir::toNativeSeparators(folder.path() + "/fonts")}));
}

TEST_F(PathHandlerWidgetTest, ButtonsMoveAndRemoveTheCurrentRow)
{
    widget.setPaths({path("fonts"), path("pens"), path("plugins")});
    // The moved path stays current, so a second click moves the same path on, from row 1 to row 2.
    QTest::mouseClick(button("btn_Down"), Qt::LeftButton);
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("pens"), path("fonts"), path("plugins")})));
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
    QTest::mouseClick(button("btn_Down"), Qt::LeftButton);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false}));
    QTest::mouseClick(button("btn_Up"), Qt::LeftButton);
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("pens"), path("fonts"), path("plugins")})));
    EXPECT_EQ(currentRow(), 1);

    QTest::mouseClick(button("btn_Remove"), Qt::LeftButton);
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("pens"), path("plugins")})));

    list()->setCurrentIndex(QModelIndex());
    // Called directly rather than through the button: without a current row the slot itself must
    // remove nothing.
    widget.onRemoveButtonClicked();
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("pens"), path("plugins")})));
}

TEST_F(PathHandlerWidgetTest, AddsTheChosenFolderOnce)
{
    widget.setPaths({path("fonts"), path("pens")});
    chooseFolder("plugins");
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("fonts"), path("pens"), path("plugins")})));
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false}));

    // Letter case makes another folder.
    chooseFolder("Fonts");
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("fonts"), path("pens"), path("plugins"), path("Fonts")})));

    // Row 0 is made current so that a change shows. The refused "pens" is in row 1, yet the
    // current row becomes 3, the last.
    list()->setCurrentIndex(list()->model()->index(0, 0));
    CapturedDebugOutput output;
    chooseFolder("pens");
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("fonts"), path("pens"), path("plugins"), path("Fonts")})));
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(joined(output.lines()),
              "Directory already exists in list. It is not decided yet to display a message or not");
}

TEST_F(PathHandlerWidgetTest, AddsAFolderNamedInItsParentRatherThanTheParent)
{
    // The folder is named in its parent without being opened.
    chooseFolder(folder.path(), "pens");
    EXPECT_EQ(joined(widget.getPaths()), joined(QStringList{path("pens")}));
}

TEST_F(PathHandlerWidgetTest, CancellingTheChooserChangesNothing)
{
    widget.setPaths({path("fonts"), path("pens")});
    // Row 1 rather than the default row 0, so that a reset of the current row would be noticed.
    list()->setCurrentIndex(list()->model()->index(1, 0));
    ModalAnswer answer([](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        // Folders only, in Qt's own dialog.
        if (!chooser || chooser->fileMode() != QFileDialog::Directory || chooser->filter() != (QDir::AllDirs | QDir::System)
            || !chooser->testOption(QFileDialog::ShowDirsOnly)
            || !chooser->testOption(QFileDialog::DontUseNativeDialog))
            return false;
        chooser->reject();
        return true;
    });
    QTest::mouseClick(button("btn_Add"), Qt::LeftButton);
    // Shows that the chooser had the expected settings, since the answer returns false before
    // reject() otherwise.
    EXPECT_TRUE(answer.wasAnswered());
    EXPECT_EQ(joined(widget.getPaths()), joined((QStringList{path("fonts"), path("pens")})));
    EXPECT_EQ(currentRow(), 1);
}
