/*
 * Drives one list model of title and URL pairs through reading by role, sorting, row changes and
 * writes. The blocks share that model, so each starts from the rows the one before left: the
 * descending sort fixes the order, insertion and removal bring the count back to three, and the
 * writes then overwrite rows 0 and 1. Moving a block changes what the later ones see.
 */
#include "Veltrano3/help/UrlListModel.h"

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

namespace {

const QUrl AppleUrl(QStringLiteral("qthelp://quorvale/Veltrano/apple.html"));

// Reads the stored list instead of data(), so the order checks do not depend on the role handling.
QStringList titles(const CUrlListModel& model)
{
    QStringList result;
    for (const tTitleUrlPair& pair : model.getList())
        result << pair.first;
    return result;
}

} // namespace

TEST(UrlListModel, RolesRowsSortAndSetData)
{
    CUrlListModel model;
    // Two titles differ only in case, so the sort has to put them in a fixed order too.
    model.setList({{QStringLiteral("banana"), QUrl(QStringLiteral("b"))},
                   {QStringLiteral("apple"), QUrl(QStringLiteral("a"))},
                   {QStringLiteral("Apple"), AppleUrl}});

    const QModelIndex third = model.index(2, 0);
    EXPECT_EQ(third.data(Qt::DisplayRole).toString(), QStringLiteral("Apple"));
    EXPECT_EQ(third.data(Qt::EditRole).toString(), QStringLiteral("Apple"));
    EXPECT_EQ(third.data(Qt::ToolTipRole).toUrl(), AppleUrl);
    EXPECT_EQ(third.data(Qt::UserRole).value<tTitleUrlPair>(), tTitleUrlPair(QStringLiteral("Apple"), AppleUrl));
    EXPECT_FALSE(third.data(Qt::DecorationRole).isValid());
    // The list is flat: an item used as parent has no rows.
    EXPECT_EQ(model.rowCount(third), 0);

    // A persistent index follows its pair through the sort.
    QPersistentModelIndex apple(third);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(titles(model), (QStringList{QStringLiteral("Apple"), QStringLiteral("apple"), QStringLiteral("banana")}));
    EXPECT_EQ(apple.row(), 0);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(titles(model), (QStringList{QStringLiteral("banana"), QStringLiteral("apple"), QStringLiteral("Apple")}));
    EXPECT_EQ(apple.row(), 2);
    EXPECT_EQ(apple.data(Qt::ToolTipRole).toUrl(), AppleUrl);

    // Rows: insertion up to the end, removal within the list.
    EXPECT_FALSE(model.insertRows(4, 1));
    EXPECT_FALSE(model.insertRows(0, 0));
    // Row 3 equals the row count, so this appends an empty pair.
    EXPECT_TRUE(model.insertRows(3, 1));
    EXPECT_EQ(model.getList().last(), tTitleUrlPair());
    EXPECT_FALSE(model.removeRows(4, 1));
    // Rows 3 and 4 are asked for but only 3 exists; the whole call is refused and row 3 stays for
    // the next removal.
    EXPECT_FALSE(model.removeRows(3, 2));
    EXPECT_TRUE(model.removeRows(3, 1));
    EXPECT_EQ(model.rowCount(), 3);

    // A value that is no pair empties the row; other roles change nothing.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x"), Qt::ToolTipRole));
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("plain text"), Qt::EditRole));
    EXPECT_EQ(model.getList().first(), tTitleUrlPair());
    EXPECT_TRUE(model.setData(model.index(1, 0), QVariant::fromValue(tTitleUrlPair(QStringLiteral("t"), AppleUrl))));
    EXPECT_EQ(model.getList().at(1), tTitleUrlPair(QStringLiteral("t"), AppleUrl));

    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // The invalid index stands for the list itself, outside its rows.
    EXPECT_TRUE(model.flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));
    EXPECT_FALSE(model.sibling(3, 0, model.index(0, 0)).isValid());
    EXPECT_EQ(model.sibling(2, 0, model.index(0, 0)), model.index(2, 0));
}
