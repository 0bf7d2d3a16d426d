#pragma once

#include "base/DialogOrder.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

// The dialogs made once at start and shown on demand. Each dialog registers how it is made;
// createAll() makes them hidden, in the order of DialogId, whatever the order of registration.
class TDialogRegistry
{
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    void add(DialogId id, Factory factory);
    void createAll(QWidget* parent);

    // The dialog, or nullptr when none is registered for it (or before createAll()).
    QWidget* dialog(DialogId id) const;

private:
    static constexpr auto kCount = static_cast<std::size_t>(DialogId::Count);
    std::array<Factory, kCount> mFactories;
    std::array<QPointer<QWidget>, kCount> mDialogs;
};
