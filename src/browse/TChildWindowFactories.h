#pragma once

#include "browse/OpenPlan.h"

#include <QWidget>

#include <array>
#include <functional>

// How each kind of child window is made. Each window kind registers its factory once; the open
// dispatcher and the commands that open windows make them through here only.
class TChildWindowFactories
{
public:
    // Makes a new, not yet shown, child window. It reads what to show from the shared state
    // (CurrentFile and friends) when it is shown.
    using Factory = std::function<QWidget*()>;

    void add(ChildKind kind, Factory factory);
    bool has(ChildKind kind) const;
    // A new window of the kind, or nullptr when no factory is registered for it.
    QWidget* create(ChildKind kind) const;

private:
    std::array<Factory, static_cast<std::size_t>(ChildKind::Count)> mFactories;
};
