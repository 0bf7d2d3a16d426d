#include "app/RegisterDialogs.h"

#include "app/TDialogRegistry.h"
#include "app/TMediaView1.h"

void registerDialogs([[maybe_unused]] TDialogRegistry& registry,
                     [[maybe_unused]] TMediaView1& mainWindow)
{
    // No dialog of the program is made yet; each registers itself here as it arrives, and
    // TDialogRegistry creates them in the fixed order of DialogId.
}
