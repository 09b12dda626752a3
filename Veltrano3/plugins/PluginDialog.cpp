/*
 * Shows the loaded plug-ins as a tree of three levels: file, interface, then name with version.
 * The constructor builds the widgets, asks the plug-in manager for its base plug-ins and navigator
 * filters and passes each to addPluginEntry. Without a manager the tree stays empty.
 */
#include "Veltrano3/plugins/PluginDialog.h"

#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

CPluginDialog::CPluginDialog(QWidget* parent)
    : QDialog(parent), m_Tree(new QTreeWidget(this)), m_CloseButton(new QPushButton(this))
{
    QStyle* style = this->style();
    // A tree view draws an expanded row with the On pixmap and a collapsed one with Off, so the
    // folder opens and closes with its row.
    m_InterfaceIcon.addPixmap(style->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Normal, QIcon::On);
    m_InterfaceIcon.addPixmap(style->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal, QIcon::Off);
    m_EntryIcon.addPixmap(style->standardPixmap(QStyle::SP_FileIcon), QIcon::Normal, QIcon::Off);

    m_Tree->setColumnCount(1);
    m_Tree->setHeaderHidden(true);
    m_Tree->setAlternatingRowColors(false);
    m_Tree->setSelectionMode(QAbstractItemView::NoSelection);

    m_CloseButton->setText(tr("OK"));
    m_CloseButton->setDefault(true);
    connect(m_CloseButton, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QGridLayout(this);
    // Equal stretch on both sides keeps the button in the middle column centred below the tree,
    // which spans all three.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(m_Tree, 0, 0, 1, 3);
    layout->addWidget(m_CloseButton, 1, 1, Qt::AlignHCenter);

    setWindowTitle(tr("Plugin Information"));

    CPluginManager* manager = CVeltranoLifetimeManager::getPluginManager();
    if (!manager)
        return;
    // A plug-in's getters may throw; the dialog still opens.
    try {
        // The file is looked up by the very interface pointer from the list, since the manager
        // stored it under that address.
        for (ITelvorPlugin* plugin : manager->getBasePlugins())
            addPluginEntry(QStringLiteral("IVeltranoPlugin"), plugin, manager->getPluginFileInfo(plugin));
        for (INavigatorFilter* filter : manager->getNavigatorFilterPlugins())
            addPluginEntry(QStringLiteral("INavigatorFilter"), filter, manager->getPluginFileInfo(filter));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CPluginDialog::CPluginDialog()"));
    }
}

void CPluginDialog::addPluginEntry(const QString& interfaceName, ITelvorPlugin* plugin, const QFileInfo& file)
{
    if (!plugin)
        return;
    auto* fileItem = new QTreeWidgetItem(m_Tree, {file.fileName()});
    fileItem->setToolTip(0, file.absolutePath());
    QFont bold = fileItem->font(0);
    bold.setBold(true);
    fileItem->setFont(0, bold);
    auto* interfaceItem = new QTreeWidgetItem(fileItem, {interfaceName});
    interfaceItem->setIcon(0, m_InterfaceIcon);
    // The getters run after the two upper rows exist; if one throws, these rows stay and the
    // constructor's loops end.
    auto* entryItem =
        new QTreeWidgetItem(interfaceItem, {plugin->getName() + QStringLiteral(" V") + plugin->getVersion()});
    entryItem->setIcon(0, m_EntryIcon);
    fileItem->setExpanded(true);
}
