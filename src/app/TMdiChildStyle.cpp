/*
 * Overrides a single hint, returning 1 for SH_Workspace_FillSpaceOnMaximize; every other hint goes
 * to QProxyStyle unchanged.
 */
#include "app/TMdiChildStyle.h"

int TMdiChildStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    if (hint == SH_Workspace_FillSpaceOnMaximize)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
