// The real program under Xvfb against the demo controller, served from this
// process: an undone deletion shows the restored node whole and in its place
// in the navigator, and a job pasted onto a job lands beside it in Jobs.
#include "support/InProcessDemo.h"

#include <algorithm>
#include <string>
#include <vector>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace UndoRestoreEndToEndTesting {

using namespace ProgramProbe;

class UndoRestoreEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo({})); }

    std::vector<std::string> children(const std::string& path) const
    {
        std::vector<std::string> names = demo->tree().childNames(path);
        names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
        return names;
    }

    QStringList treeChildren(const std::string& path) const
    {
        QStringList names;
        for (const std::string& name : children(path))
            names << QString::fromStdString(name);
        return names;
    }

    std::string rowsText() const { return QJsonDocument(report.value("rows").toArray()).toJson().toStdString(); }

    // The rows below the path that are unfolded on screen.
    static QStringList shownRows(const QJsonObject& state, const QStringList& path)
    {
        QStringList rows;
        for (const QJsonValue& row : navigatorRow(state, path).value("children").toArray())
            if (row.toObject().contains("centre"))
                rows << row.toObject().value("text").toString();
        return rows;
    }

    // Waits until the navigator shows exactly these rows below the path.
    bool waitForRows(const QStringList& path, const QStringList& rows)
    {
        return waitForReport([&](const QJsonObject& state) {
            return childTexts(state, path) == rows && shownRows(state, path) == rows;
        });
    }

    // Waits until the navigator shows the job's row right after the other's.
    bool rowFollows(const QString& job, const QString& other)
    {
        return waitForReport([&](const QJsonObject& state) {
            const QStringList rows = childTexts(state, {QStringLiteral("Jobs")});
            return rows.contains(job) && rows.indexOf(job) == rows.indexOf(other) + 1;
        });
    }

    // Deletes the node of the row, then undoes that; the navigator then shows
    // the rows it showed before, as it shows them after a restart.
    void deleteAndUndo(const QStringList& row, const std::string& path)
    {
        const QStringList parent = row.mid(0, row.size() - 1);
        QStringList subtree = treeChildren(path);
        ASSERT_TRUE(clickRow(row)) << rowsText();
        const QStringList before = childTexts(report, parent);
        // The rows below it shown, so that a restore must bring them back.
        if (!subtree.isEmpty()) {
            ASSERT_TRUE(xdotool(QStringLiteral("key Right")));
            ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
                return shownRows(state, row).size() == subtree.size();
            })) << rowsText();
            subtree = shownRows(report, row);
        }
        ASSERT_TRUE(xdotool(QStringLiteral("key Delete")));
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            return !demo->tree().exists(path) && !childTexts(state, parent).contains(row.last());
        })) << rowsText();
        ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+z")));
        ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return demo->tree().exists(path); }));
        EXPECT_TRUE(waitForRows(parent, before)) << rowsText();
        if (!subtree.isEmpty()) {
            // Unfolded, and again after folding it and unfolding it once more.
            ASSERT_TRUE(clickRow(row)) << rowsText();
            ASSERT_TRUE(xdotool(QStringLiteral("key Right")));
            EXPECT_TRUE(waitForRows(row, subtree)) << rowsText();
            ASSERT_TRUE(xdotool(QStringLiteral("key Left")));
            ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return shownRows(state, row).isEmpty(); }));
            ASSERT_TRUE(xdotool(QStringLiteral("key Right")));
            EXPECT_TRUE(waitForRows(row, subtree)) << rowsText();
        }
    }
};

// A font and a pen deleted and brought back with Undo show in the navigator
// whole and where they were; a job copied and pasted onto another job, or
// onto itself, lands right after it in Jobs, and not inside it.
TEST_F(UndoRestoreEndToEnd, UndoneDeletionsShowWholeAndJobsPasteBesideJobs)
{
    const QString fonts = QStringLiteral("Fonts");
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
    }, 60000));
    ASSERT_NO_FATAL_FAILURE(deleteAndUndo({fonts, QStringLiteral("Sans")}, "usr.data.fonts.Sans"));
    screenshot(QStringLiteral("undo-restore-font.png"));
    ASSERT_NO_FATAL_FAILURE(deleteAndUndo({QStringLiteral("Pens"), QStringLiteral("Marking")}, "usr.pens.Marking"));
    screenshot(QStringLiteral("undo-restore-pen.png"));

    // Lines onto Logo: a new job right after Logo, Logo's elements untouched.
    const QStringList logoElements = treeChildren("usr.job.Logo");
    const QStringList linesParts = treeChildren("usr.job.Lines");
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Lines")})) << rowsText();
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+c")));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")})) << rowsText();
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return demo->tree().exists("usr.job.Lines_1"); }))
        << treeChildren("usr.job").join(' ').toStdString() << treeChildren("usr.job.Logo").join(' ').toStdString();
    QStringList jobs = treeChildren("usr.job");
    EXPECT_EQ(jobs.indexOf(QStringLiteral("Lines_1")), jobs.indexOf(QStringLiteral("Logo")) + 1) << jobs.join(' ').toStdString();
    EXPECT_EQ(treeChildren("usr.job.Logo"), logoElements);
    EXPECT_TRUE(rowFollows(QStringLiteral("Lines_1"), QStringLiteral("Logo"))) << rowsText();

    // Lines onto itself: beside it again, Lines keeps its parts alone.
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Lines")})) << rowsText();
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return demo->tree().exists("usr.job.Lines_2"); }))
        << treeChildren("usr.job").join(' ').toStdString() << treeChildren("usr.job.Lines").join(' ').toStdString();
    jobs = treeChildren("usr.job");
    EXPECT_EQ(jobs.indexOf(QStringLiteral("Lines_2")), jobs.indexOf(QStringLiteral("Lines")) + 1) << jobs.join(' ').toStdString();
    EXPECT_EQ(treeChildren("usr.job.Lines"), linesParts);
    EXPECT_EQ(treeChildren("usr.job.Lines_2"), linesParts);
    EXPECT_TRUE(rowFollows(QStringLiteral("Lines_2"), QStringLiteral("Lines"))) << rowsText();
    screenshot(QStringLiteral("undo-restore-pasted-jobs.png"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace UndoRestoreEndToEndTesting
