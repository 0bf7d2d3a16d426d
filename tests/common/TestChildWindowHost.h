/*
 * Each override stores what it is given in a public field or adds to a counter. The queries return
 * fields the test sets beforehand, so a test can shape the host's answers and read back every
 * request. The globals live in g, which globals() hands out by reference.
 */
#pragma once

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Stands in for the main window in tests of child windows: records what the window asks of it.
class TestChildWindowHost : public TChildWindowHost
{
public:
    TGlobals g;
    QString lastViewed;
    QString mainCaption;
    int fetchedAddressesRemembered = 0;
    QMap<int, QString> panels;
    QList<int> widths;
    QStringList helpPages;
    QStringList opened;
    QStringList thumbnailFolders; // openThumbnails()
    // Returned by selectedFileIndex(); stays -1 until the test sets a row.
    int fileIndex = -1;
    QStringList listFiles; // selectedListFiles()
    int selectionAdvances = 0;
    int aboutShown = 0;
    int topicFinderToggles = 0;
    QList<int> tipTopics; // TipTopic at each showTips()
    bool dialogsExist = false;
    std::function<void()> onDialog;
    QMap<DialogId, QWidget*> dialogs; // what sharedDialog() hands out

    TGlobals& globals() override { return g; }
    void setMainWindowCaption(const QString& caption) override { mainCaption = caption; }
    void setLastViewedFile(const QString& file) override { lastViewed = file; }
    void setStatusPanelWidths(const QList<int>& w) override { widths = w; }
    // Keeps only the last text set for each panel.
    void setStatusText(int panel, const QString& text) override { panels[panel] = text; }
    void showHelpPage(const QString& page) override { helpPages << page; }
    void toggleHelpTopicFinder() override { ++topicFinderToggles; }
    void openFile(const QString& pathOrAddress) override { opened << pathOrAddress; }
    void openThumbnails(const QString& folder) override { thumbnailFolders << folder; }
    void showTips() override { tipTopics << g.TipTopic; }
    void showAbout() override { ++aboutShown; }
    int selectedFileIndex() const override { return fileIndex; }
    QStringList selectedListFiles() const override { return listFiles; }
    void advanceSelectedFile() override { ++selectionAdvances; }
    void rememberFetchedAddress() override { ++fetchedAddressesRemembered; }
    // Runs onDialog, when set, before answering, so a test can act while a dialog would be open.
    // The result is dialogsExist whatever the DialogId.
    bool execDialog(DialogId) override
    {
        if (onDialog)
            onDialog();
        return dialogsExist;
    }
    // Ids never put into dialogs give a null pointer.
    QWidget* sharedDialog(DialogId id) override { return dialogs.value(id); }
};
