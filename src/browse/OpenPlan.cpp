/*
 * Picks the child window, tab icon and history icon for a path or address from the classification
 * of its extension. Pictures come first, then the ".com" address rule, then text, then media. A
 * name known only as other gets a plan without a window.
 */
#include "browse/OpenPlan.h"

#include "browse/FileNames.h"
#include "browse/HistoryIcons.h"
#include "browse/TFileKinds.h"

namespace
{

// Icons of the window tabs.
constexpr int kPictureTab = 1;
constexpr int kMediaTab = 2;
constexpr int kDocumentTab = 4;

} // namespace

std::optional<TOpenPlan> planOpenFile(const QString& pathOrAddress, TFileKinds& kinds)
{
    const QString ext = fileExtension(pathOrAddress).toUpper();
    if (ext.trimmed().isEmpty())
        return std::nullopt;
    kinds.ClassifyFileName(ext);

    TOpenPlan plan;
    // Pictures return before the ".com" test, so a picture on a .com address still opens in the
    // picture window.
    if (kinds.IsPicture) {
        plan.window = ChildKind::Picture;
        plan.tabIcon = kPictureTab;
        plan.historyIcon = historyIconForKinds(kinds);
        return plan;
    }
    // Web addresses: the last part of an address is rarely a known extension.
    if (pathOrAddress.contains(QLatin1String(".com"))) {
        kinds.IsText = true;
        kinds.IsWebDocument = true;
    }
    if (kinds.IsText) {
        plan.window = ChildKind::Document;
        plan.tabIcon = kDocumentTab;
        plan.historyIcon = historyIconForKinds(kinds);
    } else if (kinds.IsMedia) {
        plan.window = ChildKind::Media;
        plan.tabIcon = kMediaTab;
        plan.historyIcon = historyIconForKinds(kinds);
        // The extension keeps its dot, hence ".CDA" and not "CDA".
        plan.cdAudio = ext == QLatin1String(".CDA") || ext == QLatin1String(".DAT");
    } else if (!kinds.IsOther) {
        return std::nullopt;
    }
    return plan;
}
