/*
 * Declares a log widget whose header, line limit and separator are set through Qt properties. Most
 * setters change the widgets at once, while the line limit and separator are only stored and take
 * effect with the next entry. State words come in through a slot and are announced again by a
 * signal once they are logged.
 */
#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class TlvTextEdit;

// A collapsible log of the PLC state words: one time-stamped line per word
// with its value and the names of its bits.
class QORWIDGETS_EXPORT QorState : public QorPlcConsumerBase
{
    Q_OBJECT

public:
    // The values must stay equal to Qt's alignment flags, because applyLabelAlignment() casts them
    // straight to Qt::Alignment. They also share no bits with the vertical ones, so both fit in
    // one OR.
    enum HorzAlign { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignJustify = 0x8 };
    // Registers the names with the meta-object system, so the alignment properties can be read and
    // set by name.
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = 0x20, AlignBottom = 0x40, AlignVCenter = 0x80 };
    Q_ENUM(VertAlign)

private:
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ label_hAlign WRITE setlabel_Halign RESET resetlabel_Halign)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ label_vAlign WRITE setlabel_Valign RESET resetlabel_Valign)
    Q_PROPERTY(QString headerText READ get_header_text WRITE set_header_text RESET reset_header_text)
    Q_PROPERTY(bool collapseButton READ get_collapse_button WRITE set_collapse_button RESET reset_collapse_button)
    Q_PROPERTY(bool resizeOnCollapse READ get_resize_on_collapse WRITE set_resize_on_collapse
                   RESET reset_resize_on_collapse)
    Q_PROPERTY(int maxLines READ get_max_lines WRITE set_max_lines RESET reset_max_lines)
    Q_PROPERTY(QString separator_line READ get_separator_line WRITE set_separator_line RESET reset_separator_line)

public:
    explicit QorState(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    // The cast is valid because the field is only ever set from a HorzAlign value.
    HorzAlign label_hAlign() const { return HorzAlign(m_hAlign); }
    void setlabel_Halign(HorzAlign value);
    void resetlabel_Halign() { setlabel_Halign(AlignLeft); }
    VertAlign label_vAlign() const { return VertAlign(m_vAlign); }
    void setlabel_Valign(VertAlign value);
    void resetlabel_Valign() { setlabel_Valign(AlignVCenter); }
    QString get_header_text() const { return m_headerText; }
    void set_header_text(const QString& text);
    // Must use the same text as the constructor, or a reset would not return to the initial
    // header.
    void reset_header_text() { set_header_text(QStringLiteral("PLC State")); }
    bool get_collapse_button() const { return m_collapseButton; }
    // Passing false also expands the box; passing true leaves it open or collapsed as it is.
    void set_collapse_button(bool show);
    void reset_collapse_button() { set_collapse_button(true); }
    // Stored only: collapsing never resizes the widget.
    bool get_resize_on_collapse() const { return m_resizeOnCollapse; }
    void set_resize_on_collapse(bool resize) { m_resizeOnCollapse = resize; }
    void reset_resize_on_collapse() { m_resizeOnCollapse = false; }
    int get_max_lines() const { return m_maxLines; }
    // Does not trim what is already shown; a lower limit is applied when the next line is
    // appended.
    void set_max_lines(int lines) { m_maxLines = lines; }
    void reset_max_lines() { m_maxLines = -1; }
    QString get_separator_line() const { return m_separatorLine; }
    // An empty line turns separators off. Entries already in the log keep theirs.
    void set_separator_line(const QString& line) { m_separatorLine = line; }
    // Returns to the separator held by the base class, the same value the constructor starts from.
    void reset_separator_line() { m_separatorLine = m_separator; }

    // Empties the log text only; header, limit and separator keep their values.
    void clear();
    // The arguments fill the format printf-style; outside texts belong in the arguments.
    void insert_text(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Button, label and edit box are children of this widget, which deletes them; the pointers
    // must not outlive it. Text added directly to the edit box bypasses the line limit until the
    // next appended line.
    QPushButton* get_button() const { return m_button; }
    QLabel* get_label() const { return m_label; }
    TlvTextEdit* get_edit_box() const { return m_text; }

    // " (0x30)  JOB_READY JOB_ACTIVE": the word and the names of its set bits.
    static QString describeState(int state);

signals:
    // Carries the state word unchanged, for receivers that decode the bits themselves.
    void new_state_received(int ival);

public slots:
    void process_controllerPlcStateChanged(int ival) override;
    virtual void log_text(QString newval);
    // Flips the current state, so calling it twice restores the box; collapse() and expand() are
    // the calls for a definite result.
    virtual void collapse_clicked();
    virtual void collapse();
    virtual void expand();

private:
    // Text that goes into the log should pass through here, since this is where the limit is
    // applied.
    void appendLine(const QString& text);
    void applyLabelAlignment();

    // Held as plain int so that the two axes can be joined with a bitwise OR.
    int m_hAlign = AlignLeft;
    int m_vAlign = AlignVCenter;
    // From here on the members are initialised in this declaration order, whatever order the
    // constructor's list has.
    QSpacerItem* m_spacer;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_headerLayout;
    QPushButton* m_button;
    QLabel* m_label;
    TlvTextEdit* m_text;
    QString m_headerText;
    bool m_resizeOnCollapse = false;
    bool m_collapseButton = true;
    // The starting value, which reset_max_lines() restores; it is handed to trimToLastLines() as
    // it stands.
    int m_maxLines = -1;
    QString m_separatorLine;
};
