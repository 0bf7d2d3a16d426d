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
    // Makes a new, not yet shown, child window for what the request names.
    using Factory = std::function<QWidget*(const TChildWindowRequest&)>;

    void add(ChildKind kind, Factory factory);
    bool has(ChildKind kind) const;
    // A new window of the kind, or nullptr when no factory is registered for it.
    QWidget* create(ChildKind kind, const TChildWindowRequest& request) const;

private:
    std::array<Factory, static_cast<std::size_t>(ChildKind::Count)> mFactories;
};
