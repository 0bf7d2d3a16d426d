#pragma once

#include <QString>
#include <QStringList>

#include <span>

// The topic index of the help browser: 112 rows, in the order the list shows them, each bound to
// one page of the Help folder. Texts and page names are kept exactly as the index has always
// shown and named them, odd spellings and double blanks included; page names are matched without
// regard to letter case when opened.

// One row of the index and the page it opens.
struct HelpTopic {
    const char* text;
    const char* page;
};

// The rows in list order.
std::span<const HelpTopic> helpTopics();

// The row texts, in list order.
QStringList helpTopicTexts();

// The page name of each row, in list order (one entry per row).
QStringList HelpTopicPages();

// The row that typing `typed` into the index selects: the first row that starts with `typed`
// without regard to letter case, so an empty text selects the first row. When no row matches,
// `current` is returned unchanged.
int selectTopicRow(const QStringList& rows, const QString& typed, int current);
