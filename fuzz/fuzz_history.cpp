// The viewing history (History.Ini) as the history page reads it, with what the page works out
// for every entry it shows: what the entry reopens and its icon.

#include "FuzzSupport.h"

#include "base/DataFileReader.h"
#include "browse/HistoryFile.h"
#include "browse/TFileKinds.h"

#include <optional>

namespace
{

TFileKinds& fileKinds()
{
    static TFileKinds kinds = [] {
        TFileKinds built;
        built.BuildFileKindTables();
        return built;
    }();
    return kinds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzFile(QStringLiteral("History.Ini"), fuzzBytes(data, size));
    DataFileError error;
    const std::optional<THistory> history = readHistoryFile(path, &error);
    if (!history)
        return 0;
    for (const THistoryNode& node : *history) {
        for (const THistoryEntry& entry : node.entries) {
            historyEntryTarget(entry.text);
            historyEntryIcon(entry.text, fileKinds());
        }
    }
    historyNodeCount(*history);
    historyFileLines(*history);
    return 0;
}
