/*
 * Declares a widget whose central state is one path string, written through setPathName and read
 * back by getPathName or full_path_name. A label, a combo box and a button belong to it, and their
 * look is driven by Qt properties, so a form file or a setProperty call can set them by name. The
 * signal basePathChanged carries a new path outward, while slots take in node renames and
 * controller state changes. Controller and node handles both start at -1.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QWidget>

// Pointers to these classes are all this header needs. Code that calls into what get_label,
// get_combo or get_button return must include the Qt header itself.
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A node path prefix ("usr.axis.") shared by every node widget of its form
// that names it in its basePathProxy property: changing the one path moves
// the whole group. Follows renames of the path's node and its ancestors.
class QORWIDGETS_EXPORT QorBasePath : public QWidget, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange)

public:
    // The values equal those of Qt::AlignmentFlag, so a horizontal and a vertical choice combine
    // with a plain OR: AlignHCenter | AlignVCenter is 0x4 | 0x80 = 0x84, the value of
    // Qt::AlignCenter. Changing a number here breaks that match.
    enum HorzAlign { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignJustify = 0x8 };
    // Q_ENUM makes the enumerator names known to the meta-object, so a form file can store the
    // property by name instead of by number.
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = 0x20, AlignBottom = 0x40, AlignVCenter = 0x80 };
    Q_ENUM(VertAlign)

private:
    // QorBasePathContainer::update_proxy_name finds this property by its string name and puts a
    // prefix before the value when it loads a job form. Under another property name this widget
    // would be passed over there without an error.
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ get_label_horizontal_alignment
                   WRITE set_label_horizontal_alignment RESET reset_label_horizontal_alignment)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ get_label_vertical_alignment
                   WRITE set_label_vertical_alignment RESET reset_label_vertical_alignment)
    Q_PROPERTY(bool labelVisible READ get_label_visible WRITE set_label_visible RESET reset_label_visible)
    Q_PROPERTY(bool buttonVisible READ get_button_visible WRITE set_button_visible RESET reset_button_visible)
    Q_PROPERTY(bool comboVisible READ get_combo_visible WRITE set_combo_visible RESET reset_combo_visible)
    Q_PROPERTY(QString pathLabel READ get_path_label WRITE set_path_label RESET reset_path_label)
    Q_PROPERTY(QString pathName READ getPathName WRITE setPathName RESET reset_path_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)

public:
    explicit QorBasePath(QWidget* parent = nullptr);
    ~QorBasePath() override;

    QString get_proxy_name() const { return m_proxyName; }
    void set_proxy_name(const QString& name);
    void reset_proxy_name();
    QString get_qor_tooltip() const { return m_tooltip; }
    // The member is a plain int, hence the cast. It holds a valid enumerator as long as writes go
    // through the setter, which takes the enum type.
    HorzAlign get_label_horizontal_alignment() const { return HorzAlign(m_labelHAlign); }
    void set_label_horizontal_alignment(HorzAlign value);
    // Resetting runs the setter, so it has the same effects as writing the default. Keep that
    // default equal to the initial value of m_labelHAlign.
    void reset_label_horizontal_alignment() { set_label_horizontal_alignment(AlignHCenter); }
    VertAlign get_label_vertical_alignment() const { return VertAlign(m_labelVAlign); }
    void set_label_vertical_alignment(VertAlign value);
    void reset_label_vertical_alignment() { set_label_vertical_alignment(AlignVCenter); }
    bool get_label_visible() const;
    void set_label_visible(bool visible);
    void reset_label_visible() { set_label_visible(true); }
    bool get_button_visible() const;
    void set_button_visible(bool visible);
    void reset_button_visible() { set_button_visible(true); }
    bool get_combo_visible() const;
    void set_combo_visible(bool visible);
    void reset_combo_visible() { set_combo_visible(true); }
    QString get_path_label() const { return m_pathLabel; }
    void set_path_label(const QString& text);
    void reset_path_label();
    // Clearing takes the same route as any other path change, with a null string as the new path.
    void reset_path_name() { setPathName(QString()); }
    QString getBasePathProxy() const { return m_basePathProxy; }
    void setBasePathProxy(const QString& name);
    void resetBasePathProxy() { setBasePathProxy(QString()); }

    Q_INVOKABLE void setPathName(QString text);
    Q_INVOKABLE QString getPathName() const { return m_pathName; }
    QString full_path_name() const { return m_pathName; }
    QObject* get_root_object();
    HController get_controller_handle() const { return m_controllerHandle; }
    // The node of the path (without its trailing dots); -1 when unresolved.
    HNodeObject get_path_node() const { return m_pathNode; }
    QLabel* get_label() const { return m_label; }
    QComboBox* get_combo() const { return m_combo; }
    QPushButton* get_button() const { return m_button; }

    virtual void reset_qor_tooltip();
    virtual void set_qor_tooltip(QString tooltip);

signals:
    void basePathChanged(QString newBasePath);

public slots:
    void process_nodeRenamed(HNodeObject node);
    void process_connectionStateChanged(HController hc) override;
    void change_path_slot();
    void index_changed_slot(int index);
    void connectPathConsumer(QList<QObject*> sender_list, QString curpath);

protected:
    static QString put_the_point(const QString& text);
    // Binds every object below `object` (itself included) whose basePathProxy
    // names this base path; the bound objects are appended to `bound`.
    void inspect_object(QObject* object, QList<QObject*>& bound);

private:
    void bindConsumers();
    void updateLabelAlignment();

    HController m_controllerHandle = -1;
    QString m_proxyName;
    QGridLayout* m_gridLayout = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout2 = nullptr;
    QLabel* m_label = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_button = nullptr;
    QString m_tooltip;
    int m_labelHAlign = AlignHCenter;
    int m_labelVAlign = AlignVCenter;
    QString m_pathLabel;
    QString m_basePathProxy;
    QString m_pathName;
    HNodeObject m_pathNode = -1;
    int m_trailingDots = 0;
};
