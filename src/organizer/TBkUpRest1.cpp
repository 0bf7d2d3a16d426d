/*
 * Builds the backup and restore window and turns its OK into organizer file copies. backUp() and
 * restore() each ask for a file name through the dialogs object, start one or two copy futures and
 * pass them to watch(). watch() groups the futures of one OK into a shared batch, gathers their
 * failures and shows them in a single message once the last one ends. mBatchesRunning counts
 * batches still under way, and it is what isCopying() reports.
 */
#include "organizer/TBkUpRest1.h"

#include "components/TColorRule.h"
#include "components/TShader.h"
#include "components/TUserDialogs.h"

#include <QButtonGroup>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{

// Passed to the help callback by file name when Help is pressed.
const QLatin1String kHelpPage("backup and restore organizer.htm");
const QLatin1String kFilter("Virar Izezar Organizer File (*.Poz)");
const QLatin1String kSuffix("Poz");
// The starting size is only a floor: it grows to the minimum size hint so the controls always fit.
constexpr QSize kClientSize(292, 156);

// The copies of one OK: what failed among those that have ended, and how many are still running.
struct TCopyBatch {
    // Counts down as each future of the batch ends; the watcher that brings it to zero reports.
    int running = 0;
    QStringList failures;
};

} // namespace

TBkUpRest1::TBkUpRest1(TGlobals& globals, std::function<void()> rebuildOrganizer,
                       PageFunction showHelpPage, std::unique_ptr<TUserDialogs> dialogs,
                       QWidget* parent)
    : QDialog(parent), mGlobals(globals), mRebuildOrganizer(std::move(rebuildOrganizer)),
      mShowHelpPage(std::move(showHelpPage)),
      mDialogs(dialogs ? std::move(dialogs) : std::make_unique<TQtUserDialogs>())
{
    setObjectName(QStringLiteral("BkUpRest1"));
    setWindowTitle(tr("BackUp and Restore Organizer"));
    // Non-modal, so the main window stays usable while the window is open and copies run.
    setModal(false);
    buildControls();
    resize(kClientSize.expandedTo(minimumSizeHint()));
}

TBkUpRest1::~TBkUpRest1() = default;

void TBkUpRest1::buildControls()
{
    mPanel = new TShader(this);
    mPanel->setObjectName(QStringLiteral("Shader1"));

    mBackupOption = new QRadioButton(tr("Backup Database Information"), mPanel);
    mBackupOption->setObjectName(QStringLiteral("RDOPTION1"));
    // Backup starts checked and the group is exclusive, so exactly one option is always checked.
    mBackupOption->setChecked(true);
    mRestoreOption = new QRadioButton(tr("Restore Database Information"), mPanel);
    mRestoreOption->setObjectName(QStringLiteral("RDOPTION2"));
    mChoice = new QButtonGroup(this);
    mChoice->setExclusive(true);
    mChoice->addButton(mBackupOption);
    mChoice->addButton(mRestoreOption);

    mOkButton = new QPushButton(tr("OK"), mPanel);
    mOkButton->setObjectName(QStringLiteral("OKBtn1"));
    // Only OK takes Enter; Cancel and Help are kept from becoming default when they get focus.
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TBkUpRest1::OKBtn1Click);

    mCancelButton = new QPushButton(tr("Cancel"), mPanel);
    mCancelButton->setObjectName(QStringLiteral("CancelBtn"));
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, &TBkUpRest1::close);

    mHelpButton = new QPushButton(tr("Help"), mPanel);
    mHelpButton->setObjectName(QStringLiteral("HelpBtn"));
    mHelpButton->setAutoDefault(false);
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(button);

    auto* panelLayout = new QVBoxLayout(mPanel);
    panelLayout->setContentsMargins(16, 12, 10, 10);
    panelLayout->setSpacing(6);
    panelLayout->addWidget(mBackupOption);
    panelLayout->addWidget(mRestoreOption);
    panelLayout->addStretch(1);
    panelLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPanel);
}

void TBkUpRest1::chooseBackup()
{
    mBackupOption->setChecked(true);
}

void TBkUpRest1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The colour rule is applied on shows the program asks for, not on ones the window system
    // causes, such as restoring from minimized.
    if (!event->spontaneous())
        TColorRule(mGlobals).applyToTree(this);
}

QString TBkUpRest1::backupFolder() const
{
    return mGlobals.ProgramFolder + QLatin1String("/BackUpOrganizer");
}

void TBkUpRest1::OKBtn1Click()
{
    // Does nothing when neither option is checked.
    if (mBackupOption->isChecked())
        backUp();
    else if (mRestoreOption->isChecked())
        restore();
}

void TBkUpRest1::backUp()
{
    // Qt's save dialog asks before a file of the chosen name is replaced.
    const QString chosen =
        mDialogs->saveFileName(this, tr("Save Organizer File - Enter Name"),
                               backupFolder() + QLatin1Char('/'), {kFilter}, kSuffix);
    // An empty name means the user cancelled, so nothing is copied.
    if (chosen.isEmpty())
        return;
    watch({backupOrganizer(mGlobals.ProgramFolder, chosen)});
}

void TBkUpRest1::restore()
{
    const QString chosen =
        mDialogs->openFileName(this, tr("Open Virar Izezar Organizer File to Restore"),
                               backupFolder(), QString(), {kFilter});
    if (chosen.isEmpty())
        return;
    // Each rebuild reads the store after the copies asked for before it.
    QFuture<TOrganizerCopyResult> playLists =
        restoreOrganizerPlayLists(mGlobals.ProgramFolder, chosen);
    if (mRebuildOrganizer)
        mRebuildOrganizer();
    QFuture<TOrganizerCopyResult> albums = restoreOrganizerAlbums(mGlobals.ProgramFolder, chosen);
    if (mRebuildOrganizer)
        mRebuildOrganizer();
    watch({playLists, albums});
}

void TBkUpRest1::watch(const QList<QFuture<TOrganizerCopyResult>>& copies)
{
    // Shared by all the watchers' handlers, which keep it alive until the last one has run.
    auto batch = std::make_shared<TCopyBatch>();
    batch->running = int(copies.size());
    ++mBatchesRunning;
    for (const QFuture<TOrganizerCopyResult>& copy : copies) {
        auto* watcher = new QFutureWatcher<TOrganizerCopyResult>(this);
        connect(watcher, &QFutureWatcher<TOrganizerCopyResult>::finished, this,
                [this, watcher, batch] {
                    // Deferred deletion, since the watcher is still emitting the signal that runs
                    // this handler.
                    watcher->deleteLater();
                    // Failures are gathered before the count drops, so the last handler sees those
                    // of every copy in the batch.
                    batch->failures << watcher->result().failures;
                    if (--batch->running > 0)
                        return;
                    // Dropped before the message is shown, so isCopying() is already false while
                    // the message is on screen.
                    --mBatchesRunning;
                    if (!batch->failures.isEmpty()) {
                        mDialogs->showInformation(
                            this, tr("These organizer files could not be copied; each file "
                                     "that was to be replaced keeps what it held before:\n\n%1")
                                      .arg(batch->failures.join(QLatin1Char('\n'))));
                    }
                    emit copiesFinished();
                });
        // The future is set after the connection, so a copy that has already ended still emits
        // finished and is counted.
        watcher->setFuture(copy);
    }
}
