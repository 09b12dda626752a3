#pragma once

#include "Veltrano3/help/TitleUrlPair.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QHelpEngine;

// The program's single owner of help: a Qt help engine over the collection in
// the documentation folder, the registration of the folder's compressed help
// files once per run, and the bookmarks and last page shown, kept as custom
// values inside the collection.
class CHelpManager : public QObject
{
    Q_OBJECT

public:
    explicit CHelpManager(QObject* parent = nullptr);
    // Over another documentation folder than the environment's (ends with a separator).
    CHelpManager(const QString& documentationFolder, QObject* parent);
    ~CHelpManager() override;

    // A new engine over the collection, without parent; the caller owns it.
    QHelpEngine* createHelpEngine();
    QString getHelpCollectionFile() const;
    bool registerDocumentation(const QString& compressedHelpFile);
    // Why the last registration failed, as the help engine says.
    QString lastError() const;
    // True when the help file's namespace is registered (by this file or another).
    bool isDocumentationRegistered(const QString& compressedHelpFile) const;
    QList<tTitleUrlPair> getBookmarks() const;
    int getBookmarkCount() const;
    QString getLastShownPages() const;
    QUrl getStartUrl() const;
    QString getDocumentationFolder() const { return m_documentationFolder; }

    // Copies the built help pair from 'bundleFolder' into 'documentationFolder'
    // when that has no collection yet, writable, since bookmarks are stored in it.
    static bool installBundledHelp(const QString& bundleFolder, const QString& documentationFolder);
    // The folder beside the program that holds its built help.
    static QString bundledHelpFolder();
    // The next engine made counts as the first of a run again.
    static void resetFirstSetUp();

public slots:
    void process_helpEngineWarning(const QString& msg);
    void setLastShownPage(const QUrl& url);
    void setLastShownPage(const QString& url);
    void addBookmark(const tTitleUrlPair& entry);
    void addBookmark(const QUrl& url, const QString& title);
    void removeBookmark(const QUrl& url, const QString& title);
    void removeBookmark(const tTitleUrlPair& entry);

private:
    void registerFolderDocumentation(QHelpEngine* engine);

    QString m_documentationFolder;
    QHelpEngine* m_helpEngine = nullptr;
};
