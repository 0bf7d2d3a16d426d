/*
 * Keeps one factory per ChildKind in an array indexed by the enum's value. add() replaces any
 * earlier factory of that kind, and has() and create() test whether the slot holds a callable.
 */
#include "browse/TChildWindowFactories.h"

void TChildWindowFactories::add(ChildKind kind, Factory factory)
{
    mFactories[static_cast<std::size_t>(kind)] = std::move(factory);
}

bool TChildWindowFactories::has(ChildKind kind) const
{
    return static_cast<bool>(mFactories[static_cast<std::size_t>(kind)]);
}

QWidget* TChildWindowFactories::create(ChildKind kind, const TChildWindowRequest& request) const
{
    const Factory& factory = mFactories[static_cast<std::size_t>(kind)];
    return factory ? factory(request) : nullptr;
}
