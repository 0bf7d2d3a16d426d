#pragma once

#include <QMenu>

#include <array>

// The file list's pop-up menu, offered on items and on the empty area of the list. It only
// holds the actions; the folder pane connects them and decides which are enabled.
class TFileListMenu : public QMenu
{
    Q_OBJECT
public:
    enum class Item {
        Open,
        OpenWith,
        Cut,
        Copy,
        Paste,
        Rename,
        MoveToTrash,
        NewFolder,
        Properties,
        Back,
        Forward,
    };
    static constexpr int ItemCount = static_cast<int>(Item::Forward) + 1;

    explicit TFileListMenu(QWidget* parent = nullptr);

    QAction* action(Item item) const { return mActions[static_cast<std::size_t>(item)]; }

    // What the list offers at the place the menu opens.
    struct State {
        int selectedCount = 0;
        bool canPaste = false;
        bool canGoBack = false;
        bool canGoForward = false;
    };
    void prepare(const State& state);

private:
    QAction* add(Item item, const QString& text, const QKeySequence& shortcut = {});

    std::array<QAction*, ItemCount> mActions{};
};
