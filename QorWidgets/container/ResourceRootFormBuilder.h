#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QString>
#include <QtDesigner/QFormBuilder>

// Builds a form that came from a controller's resource file. Such a form
// reaches only that controller's resources: every file it names (forms of
// nested containers, resource collections, pixmaps, icons, and the images,
// backgrounds and style sheets Qt would read for any text it holds, taken as
// rich text or as a style sheet) must resolve inside the controller's resource
// root (":/<build>"), or the form is refused; the containers it makes are held
// to the same root and never start the resource compiler, and its text
// browsers read what their pages name below the root only. A form's size is
// bounded. Links in its labels and text browsers open web pages only.
// One more level of forms that hold containers that load forms, for as long
// as it lives; every kind of container counts on the same depth, so that a
// form that embeds itself, directly or through another kind, stops loading.
class QORWIDGETS_EXPORT CFormNesting
{
public:
    CFormNesting();
    ~CFormNesting();
    CFormNesting(const CFormNesting&) = delete;
    CFormNesting& operator=(const CFormNesting&) = delete;
    // Deeper than any real form goes: a loop.
    bool tooDeep() const;
};

class QORWIDGETS_EXPORT CResourceRootFormBuilder : public QFormBuilder
{
public:
    // `formName` is the form's own resource name, inside `root`.
    CResourceRootFormBuilder(const QString& root, const QString& formName);

    // Checks the form's text, then builds it; null with `problem` set when refused.
    QWidget* loadChecked(const QByteArray& ui, QWidget* parentWidget, QString* problem);

    // The form file `fileName` of the controller's resources under `root`,
    // read, checked and built; null with `problem` set when refused.
    static QWidget* loadFormInsideRoot(const QString& fileName, const QString& root, QWidget* parentWidget,
                                       QString* problem);

    // ":/<first folder>" of a form named by a resource path, empty for any other name.
    static QString resourceRootOf(const QString& formName);
    // The cleaned resource name a file name in a form stands for, or empty
    // when it lies outside `root`. Relative names are taken below `folder`
    // where Qt takes them so (pass an empty folder where Qt would read them
    // from the working folder instead).
    static QString resolveInsideRoot(const QString& name, const QString& folder, const QString& root);
    // The first file name in the form that does not resolve inside `root`,
    // described, or why the form is too large; empty when there is none.
    static QString outsideReferenceOf(const QByteArray& ui, const QString& formName, const QString& root);
    // The first file a text from the controller would make Qt read outside
    // `root` when shown as rich text or read as a style sheet, described;
    // empty when there is none.
    static QString outsideReferenceOfText(const QString& text, const QString& root);

    // Gives a label or text browser of a form a controller's node holds the
    // links of a controller's form: web pages open on the desktop, anything
    // else is refused, and a text browser follows only links to pages in
    // the resources (":/", "qrc:") and to places on its page.
    static void guardLinksOfNodeForm(QWidget* widget);
    // What refuses a form a controller's node holds, described; empty when
    // there is none. Such a form has no resource folder: everything it
    // names must lie in the resources (":/", "qrc:"), nothing on the disk or
    // the network. Containers in it keep the job-form rule for their forms.
    static QString problemOfNodeForm(const QByteArray& ui);
    // A text browser for a form a controller's node holds: it reads what
    // its pages name from the resources only, and its links are guarded.
    static QWidget* createNodeFormTextBrowser(QWidget* parentWidget, const QString& name);
    // Logs the refusal of a controller's form, from a file or from a node.
    static void reportRefusedForm(QObject* sender, const QString& place, const QString& form, const QString& problem);

    // Far above a real device or job form (tens of widgets, tens of KiB).
    static constexpr int MaxFormBytes = 4 * 1024 * 1024;
    // For one form and the forms nested in it together.
    static constexpr int MaxFormObjects = 5000;

protected:
    QWidget* createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name) override;
    void applyProperties(QObject* object, const QList<DomProperty*>& properties) override;

private:
    // `nestedFormsInsideRoot` false leaves the forms of nested containers to their own rule.
    static QString problemOf(const QByteArray& ui, const QString& formName, const QString& root, int* objects,
                             bool nestedFormsInsideRoot = true);

    const QString m_root;
    const QString m_formName;
};
