#include "organizer/TOrganizePane.h"

#include "components/TImageList.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/TOrganizerModel.h"

#include <QTreeView>
#include <QVBoxLayout>

namespace
{

// Main image list numbers of the six images, in the order the tree numbers them.
constexpr int kFolderImage = 0;
constexpr int kPictureImage = 1;
constexpr int kVideoImage = 2;
constexpr int kSoundImage = 3;
constexpr int kAlbumsImage = 47; // the thumbnail sheet: pictures side by side
constexpr int kTextImage = 4;

// The results of loadOrganizer(): the play list pair, then the album pair.
constexpr int kAlbumPair = 1;

} // namespace

TOrganizePane::TOrganizePane(TGlobals& globals, QWidget* parent)
    : QWidget(parent), mGlobals(globals), mModel(new TOrganizerModel(baseImages(), this)),
      mTree(new QTreeView(this))
{
    mTree->setObjectName(QStringLiteral("TreeView1"));
    mTree->setModel(mModel);
    mTree->setHeaderHidden(true);
    mTree->setSelectionMode(QAbstractItemView::SingleSelection);
    mTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    mTree->setUniformRowHeights(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTree, 1);

    connect(mTree, &QTreeView::doubleClicked, this, &TOrganizePane::openNode);
    connect(&mLoading, &QFutureWatcher<TOrganizerLoaded>::finished, this,
            &TOrganizePane::showLoaded);
}

QList<QIcon> TOrganizePane::baseImages()
{
    QList<QIcon> images;
    for (const int image :
         {kFolderImage, kPictureImage, kVideoImage, kSoundImage, kAlbumsImage, kTextImage})
        images << TImageList::mainImage(image);
    return images;
}

void TOrganizePane::rebuild()
{
    const QString folder = mGlobals.ProgramFolder;
    // Watching the new load drops the result of one still under way.
    mLoading.setFuture(
        loadOrganizer(organizeTabShape(), {playListFiles(folder), albumFiles(folder)}));
    if (!mPending)
        mTree->viewport()->setCursor(Qt::BusyCursor);
    mPending = true;
}

void TOrganizePane::showLoaded()
{
    // A finish reported for a load that a newer one superseded, or reported twice.
    if (!mPending || !mLoading.isFinished())
        return;
    TOrganizerLoaded loaded = mLoading.result();
    mPending = false;
    mTree->viewport()->unsetCursor();
    const bool albumListEmpty =
        loaded.results.size() > kAlbumPair && loaded.results[kAlbumPair].listFileEmpty;
    mModel->setTree(std::move(loaded.tree));
    if (!albumListEmpty)
        mTree->expandAll();
    emit rebuilt();
}

void TOrganizePane::openNode(const QModelIndex& index)
{
    const TOrganizerNode node = mModel->node(index);
    if (node.level() != 2)
        return;
    const TORRec* record = organizerRecord(mModel->tree(), node);
    if (!record)
        return;
    mGlobals.CurrentFile = record->Path;
    emit openRequested(record->Path);
}
