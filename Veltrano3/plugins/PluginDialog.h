#pragma once

#include <QDialog>
#include <QIcon>

class ITelvorPlugin;
class QFileInfo;
class QPushButton;
class QTreeWidget;

// "Plugin Information": every loaded base plug-in and navigator filter with
// its file, the interface it was accepted under, and its name and version.
class CPluginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CPluginDialog(QWidget* parent = nullptr);

    void addPluginEntry(const QString& interfaceName, ITelvorPlugin* plugin, const QFileInfo& file);

    QTreeWidget* getTree() const { return m_Tree; }

private:
    QTreeWidget* m_Tree;
    QPushButton* m_CloseButton;
    QIcon m_InterfaceIcon;
    QIcon m_EntryIcon;
};
