/*
 * Holds a factory and a QPointer to the made dialog per DialogId slot. createAll() makes only
 * registered slots still empty, so calling it after each add() makes just the new dialog.
 */
#include "app/TDialogRegistry.h"

void TDialogRegistry::add(DialogId id, Factory factory)
{
    mFactories[static_cast<std::size_t>(id)] = std::move(factory);
}

void TDialogRegistry::createAll(QWidget* parent)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        if (mFactories[i] && !mDialogs[i]) {
            QWidget* dialog = mFactories[i](parent);
            dialog->hide();
            mDialogs[i] = dialog;
        }
    }
}

QWidget* TDialogRegistry::dialog(DialogId id) const
{
    return mDialogs[static_cast<std::size_t>(id)];
}
