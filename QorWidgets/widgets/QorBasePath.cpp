/*
 * Lets the user choose a base path and announces it to the objects that name this widget as their
 * base path proxy. Button, combo box and node renames all lead to setPathName, which normalises
 * the path, looks up its node, updates the combo box and emits basePathChanged. A new connection
 * makes the widget search the object tree for consumers, wire them to that signal and announce the
 * current path again. The controller handle, the path's node and its count of trailing dots are
 * kept together so that a rename can rebuild the path.
 */
#include "QorWidgets/widgets/QorBasePath.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/SignalWiring.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using QorWidgets::runGuarded;

namespace {
// A parent chain longer than this is no tree.
constexpr int g_MaxDepth = 4096;
} // namespace

QorBasePath::QorBasePath(QWidget* parent)
    : QWidget(parent)
{
    QorWidgets::registerHandleTypes();
    setWindowTitle(QStringLiteral("QorBasePath"));
    resize(200, 200);
    setGeometry(60, 50, 271, 81);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_verticalLayout = new QVBoxLayout();
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("basepath_label"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("basepath_combobox"));
    m_combo->setEditable(true);
    m_horizontalLayout->addWidget(m_label);
    m_horizontalLayout->addWidget(m_combo);
    m_verticalLayout->addLayout(m_horizontalLayout);
    m_horizontalLayout2 = new QHBoxLayout();
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("basepath_change_btn"));
    m_button->setText(QStringLiteral("Change path"));
    m_horizontalLayout2->addWidget(m_button);
    m_verticalLayout->addLayout(m_horizontalLayout2);
    m_gridLayout->addLayout(m_verticalLayout, 0, 0);

    connect(m_button, &QPushButton::clicked, this, &QorBasePath::change_path_slot);
    connect(m_combo, SIGNAL(currentIndexChanged(int)), this, SLOT(index_changed_slot(int)));
    updateLabelAlignment();
    setProperty("controllerProxy", QorWidgets::defaultProxyName());
    setToolTip(QString());
    reset_path_label();
    setPathName(QString());
}

QorBasePath::~QorBasePath() = default;

void QorBasePath::set_proxy_name(const QString& name)
{
    m_proxyName = name;
    // The edit field goes back to the stored path, so text typed but not yet taken over is
    // dropped.
    m_combo->setEditText(m_pathName);
}

void QorBasePath::reset_proxy_name() { set_proxy_name(QorWidgets::defaultProxyName()); }

void QorBasePath::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    for (QWidget* widget : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_combo),
                            static_cast<QWidget*>(m_button), static_cast<QWidget*>(this)})
        widget->setToolTip(tooltip);
}

void QorBasePath::reset_qor_tooltip() { set_qor_tooltip(QString()); }

void QorBasePath::set_label_horizontal_alignment(HorzAlign value)
{
    m_labelHAlign = value;
    updateLabelAlignment();
}

void QorBasePath::set_label_vertical_alignment(VertAlign value)
{
    m_labelVAlign = value;
    updateLabelAlignment();
}

void QorBasePath::updateLabelAlignment()
{
    m_label->setAlignment(Qt::Alignment(m_labelHAlign | m_labelVAlign));
}

// The parts' own flags, so they count as shown while the base path itself is hidden.
bool QorBasePath::get_label_visible() const { return !m_label->isHidden(); }
void QorBasePath::set_label_visible(bool visible) { m_label->setVisible(visible); }
bool QorBasePath::get_button_visible() const { return !m_button->isHidden(); }
void QorBasePath::set_button_visible(bool visible) { m_button->setVisible(visible); }
bool QorBasePath::get_combo_visible() const { return !m_combo->isHidden(); }
void QorBasePath::set_combo_visible(bool visible) { m_combo->setVisible(visible); }

void QorBasePath::set_path_label(const QString& text)
{
    m_pathLabel = text;
    m_label->setText(text);
}

void QorBasePath::reset_path_label() { set_path_label(QStringLiteral("QorBasePath")); }

void QorBasePath::setBasePathProxy(const QString& name)
{
    m_basePathProxy = name;
    m_combo->setEditText(m_pathName);
}

// Gives a path its closing dot: 'A.B' becomes 'A.B.', while 'A.B.' stays as it is. Empty text
// stays empty, so that having no path does not turn into the path '.'.
QString QorBasePath::put_the_point(const QString& text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

void QorBasePath::setPathName(QString text)
{
    runGuarded(this, "QorBasePath::setPathName()", [&]() {
        const QString path = put_the_point(text);
        // Comparing after the dot is added makes 'A.B' and 'A.B.' the same path. An unchanged path
        // causes no node lookup and no signal.
        if (path == m_pathName)
            return;
        m_pathName = path;
        // The old node is forgotten first, so an empty path or a missing connection leaves -1 and
        // process_nodeRenamed cannot act on a node of the previous path.
        m_pathNode = -1;
        m_trailingDots = 0;
        if (m_controllerHandle != -1 && !path.isEmpty()) {
            QString nodePath = path;
            // The node is looked up without the dots, and their number is kept for a later rename:
            // 'A.B..' looks up 'A.B' and leaves m_trailingDots at 2.
            while (nodePath.endsWith(QLatin1Char('.'))) {
                nodePath.chop(1);
                ++m_trailingDots;
            }
            const QByteArray utf8 = nodePath.toUtf8();
            m_pathNode = GetNodeFromCache(m_controllerHandle, utf8.constData());
        }
        if (m_combo->currentText() != path || m_combo->itemText(m_combo->currentIndex()) != path) {
            // Without the blocker, clearing the list would report index -1, and index_changed_slot
            // would call setPathName with an empty text and wipe the path just stored.
            const QSignalBlocker blocker(m_combo);
            m_combo->clear();
            m_combo->clearEditText();
            if (!path.isEmpty()) {
                m_combo->insertItem(0, path);
                m_combo->setCurrentIndex(0);
                m_combo->setEditText(path);
            }
        }
        // A disabled widget still stores and shows the path but does not announce it.
        if (isEnabled())
            emit basePathChanged(m_pathName);
    });
}

void QorBasePath::change_path_slot()
{
    setPathName(m_combo->currentText());
}

void QorBasePath::index_changed_slot(int index)
{
    setPathName(m_combo->itemText(index));
}

// Picks where the search for consumers starts: the nearest ancestor that is a CQorFrameProxy,
// which confines the search to that frame, or else the topmost ancestor. Without a parent it is
// this widget itself.
QObject* QorBasePath::get_root_object()
{
    QObject* root = this;
    for (QObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->inherits("CQorFrameProxy"))
            return ancestor;
        root = ancestor;
    }
    return root;
}

void QorBasePath::inspect_object(QObject* object, QList<QObject*>& bound)
{
    // An object without the property yields an invalid variant. That check comes first because its
    // empty string would otherwise match a widget that has no object name.
    const QVariant proxy = object->property("basePathProxy");
    if (proxy.isValid() && proxy.toString() == objectName()) {
        QorWidgets::wire(this, SIGNAL(basePathChanged(QString)), object, SLOT(process_basePathChanged(QString)));
        bound << object;
    }
    for (QObject* child : object->children())
        inspect_object(child, bound);
}

void QorBasePath::bindConsumers()
{
    QList<QObject*> bound;
    inspect_object(get_root_object(), bound);
}

void QorBasePath::process_connectionStateChanged(HController hc)
{
    runGuarded(this, "QorBasePath::process_connectionStateChanged()", [&]() {
        // The handle is stored before the early return, so a disconnect is recorded too, and so is
        // the handle of a widget that has a base path proxy of its own.
        m_controllerHandle = hc;
        if (hc == -1 || !m_basePathProxy.isEmpty())
            return;
        bindConsumers();
        // Consumers wired just now have not heard the path yet, and setPathName would stay silent
        // for an unchanged one, so it is emitted directly.
        if (isEnabled())
            emit basePathChanged(m_pathName);
    });
}

void QorBasePath::connectPathConsumer(QList<QObject*> sender_list, QString)
{
    runGuarded(this, "QorBasePath::connectPathConsumer()", [&]() {
        // A list that already contains this widget needs no new search of the tree.
        if (!sender_list.contains(this))
            bindConsumers();
    });
}

void QorBasePath::process_nodeRenamed(HNodeObject node)
{
    runGuarded(this, "QorBasePath::process_nodeRenamed()", [&]() {
        if (m_controllerHandle == -1)
            return;
        // Climbs from the path's node towards the root, because renaming an ancestor changes the
        // path as well. A renamed node that is not on this chain leaves the path alone.
        HNodeObject current = m_pathNode;
        for (int depth = 0; current != -1 && depth < g_MaxDepth; ++depth) {
            if (current == node) {
                // The name is asked for the path's own node, not for the ancestor that matched. An
                // empty answer keeps the old path.
                const QString name = CKovlinkQUtils::getNodeName(m_controllerHandle, m_pathNode);
                if (!name.isEmpty())
                    setPathName(name + QString(m_trailingDots, QLatin1Char('.')));
                return;
            }
            const HNodeObject parentNode = GetParentNode(m_controllerHandle, current);
            // A node reported as its own parent ends the climb at once instead of repeating until
            // the depth limit.
            if (parentNode == current)
                return;
            current = parentNode;
        }
    });
}
