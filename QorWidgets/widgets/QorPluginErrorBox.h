/*
 * Declares a Qt widget made of a header, with a button and a label, and a text edit that takes the
 * error lines. Errors arrive through the show_error slot, whose arguments match those of the
 * error_reported signal, or as formatted text through insert_message. Appearance and behaviour are
 * set through Qt properties, each with a reader, a writer and a reset. Some accessors are plain
 * inline reads or stores, while the rest are defined in the source file.
 */
#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QWidget>

// The members are pointers, so declaring these classes is enough here; code that calls into the
// button, label or text edit returned below must include the Qt headers itself.
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;

// A small collapsible panel that lists the errors the controller-bound widgets
// of its window report, one line per error, under a header with a collapse
// button. makeConnections connects it to the widgets that exist at that time.
class QORWIDGETS_EXPORT QorPluginErrorBox : public QWidget
{
    Q_OBJECT

public:
    // The values equal those of the same names in Qt::AlignmentFlag and share no bits with
    // VertAlign, so one of each can be combined into a Qt alignment: AlignLeft | AlignVCenter is
    // 0x1 | 0x80 = 0x81.
    enum HorzAlign { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignJustify = 0x8 };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = 0x20, AlignBottom = 0x40, AlignVCenter = 0x80 };
    Q_ENUM(VertAlign)

private:
    // The meta-object system reaches the accessors through the property name:
    // setProperty("maxLines", 5) ends in set_max_lines(5). Renaming an accessor means changing its
    // entry here too.
    Q_PROPERTY(QString tooltip READ get_qor_tooltip WRITE set_qor_tooltip RESET reset_qor_tooltip)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ label_hAlign WRITE setlabel_Halign RESET resetlabel_Halign)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ label_vAlign WRITE setlabel_Valign RESET resetlabel_Valign)
    Q_PROPERTY(QString headerText READ get_header_text WRITE set_header_text RESET reset_header_text)
    Q_PROPERTY(bool collapseButton READ get_collapse_button WRITE set_collapse_button RESET reset_collapse_button)
    Q_PROPERTY(bool resizeOnCollapse READ get_resize_on_collapse WRITE set_resize_on_collapse
                   RESET reset_resize_on_collapse)
    Q_PROPERTY(int maxLines READ get_max_lines WRITE set_max_lines RESET reset_max_lines)

public:
    explicit QorPluginErrorBox(QWidget* parent = nullptr);
    ~QorPluginErrorBox() override;

    QString get_qor_tooltip() const { return m_tooltip; }
    virtual void set_qor_tooltip(QString tooltip);
    virtual void reset_qor_tooltip();
    HorzAlign label_hAlign() const { return HorzAlign(m_labelHAlign); }
    void setlabel_Halign(HorzAlign value);
    // Goes through the setter instead of assigning the member, unlike the resets of
    // resizeOnCollapse and maxLines.
    void resetlabel_Halign() { setlabel_Halign(AlignLeft); }
    VertAlign label_vAlign() const { return VertAlign(m_labelVAlign); }
    void setlabel_Valign(VertAlign value);
    void resetlabel_Valign() { setlabel_Valign(AlignVCenter); }
    QString get_header_text() const { return m_headerText; }
    void set_header_text(const QString& text);
    void reset_header_text();
    bool get_collapse_button() const { return m_collapseButton; }
    void set_collapse_button(bool show);
    void reset_collapse_button();
    bool get_resize_on_collapse() const { return m_resizeOnCollapse; }
    // Only stores the flag; a panel that is already collapsed is not resized by this call.
    void set_resize_on_collapse(bool resize) { m_resizeOnCollapse = resize; }
    void reset_resize_on_collapse() { m_resizeOnCollapse = false; }
    int get_max_lines() const { return m_maxLines; }
    // Only stores the number; lines already in the text edit are not trimmed by this call.
    void set_max_lines(int lines) { m_maxLines = lines; }
    void reset_max_lines() { m_maxLines = -1; }

    void clear();
    // The arguments fill the format printf-style; controller and user texts
    // belong in the arguments, never in the format.
    void insert_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    QPushButton* get_button() const { return m_button; }
    QLabel* get_label() const { return m_label; }
    QTextEdit* get_text_edit() const { return m_textEdit; }
    QString get_last_message() const { return m_lastMessage; }

signals:
    void error_reported(QObject* psender, QString errstring);

public slots:
    virtual void show_error(QObject* psender, QString errstring);
    virtual void makeConnections();
    virtual void collapse_clicked();
    virtual void collapse();
    virtual void expand();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void connect_object(QObject* object);
    void inspect_object(QObject* object);
    QObject* get_root_object() const;

private:
    void append(const QString& line);
    void trim();
    void applyLabelAlignment();

    QString m_tooltip;
    int m_labelHAlign = AlignLeft;
    int m_labelVAlign = AlignVCenter;
    QSpacerItem* m_spacer = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QPushButton* m_button = nullptr;
    QLabel* m_label = nullptr;
    QTextEdit* m_textEdit = nullptr;
    bool m_collapseButton = true;
    bool m_resizeOnCollapse = false;
    QString m_lastMessage;
    QString m_headerText;
    // The same -1 is what reset_max_lines restores, so change both together.
    int m_maxLines = -1;
};
