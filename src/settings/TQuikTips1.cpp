/*
 * Drives the tips window. Each showing recolours the window, reads TipTopic to choose between
 * quick tips and the start-up tips of a topic, and loads the matching tip file from the resource
 * folder. It sets the text size and, for a topic, opens it in mBook and sets the heading. It then
 * shows one tip. "  Next" calls showNext(), which asks mBook for a random quick tip through mPick
 * or for the topic's next tip. The check box writes ShowStartUpTips inverted.
 */
#include "settings/TQuikTips1.h"

#include "base/CaseInsensitivePath.h"
#include "components/DialogButtons.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace
{

constexpr int kStartTipPoints = 9;
constexpr int kQuickTipPoints = 12;

} // namespace

TQuikTips1::TQuikTips1(TGlobals& globals, HelpFunction showHelpPage, Picker pick, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), mGlobals(globals),
      mShowHelpPage(std::move(showHelpPage)), mPick(std::move(pick))
{
    if (!mPick)
        mPick = [](int n) {
            return int(QRandomGenerator::global()->bounded(n));
        };
    setObjectName(QStringLiteral("QuikTips1"));
    setWindowTitle(tr("Getting Started with Vantorell Virar Izezar"));
    setModal(false);
    buildControls();
    // The window is resized rather than fixed, so the user can still change its size.
    resize(420, 300);
}

void TQuikTips1::buildControls()
{
    mLabel1 = new QLabel(tr("Getting Started with ...."), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setWordWrap(true);
    auto* picture = new QLabel(this);
    picture->setPixmap(TImageList::programIcon().pixmap(32, 32));
    mMemo1 = new QPlainTextEdit(this);
    mMemo1->setObjectName(QStringLiteral("Memo1"));
    mMemo1->setReadOnly(true);
    mMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TColorRule::setKind(mMemo1, TColorRule::Kind::List);
    mChkStart = new QCheckBox(tr("Do Not Show on Start Up"), this);
    mChkStart->setObjectName(QStringLiteral("CHKSTART"));
    mChkStart->setToolTip(mChkStart->text());
    connect(mChkStart, &QCheckBox::clicked, this,
            [this](bool checked) { mGlobals.ShowStartUpTips = !checked; });

    QPushButton* next = makeDialogButton(this, "OKBtn1", tr("  Next"), tr("Go to the Next Tip"));
    next->setDefault(true);
    QPushButton* cancel =
        makeDialogButton(this, "CancelBtn", tr("Cancel"), tr("Close Quick Tip Window"));
    QPushButton* help = makeDialogButton(this, "HelpBtn", tr("Help"), tr("Help with Quick Tips"));
    connect(next, &QPushButton::clicked, this, &TQuikTips1::showNext);
    connect(cancel, &QPushButton::clicked, this, &TQuikTips1::close);
    connect(help, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(QStringLiteral("Index.htm"));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(mLabel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mChkStart, 1);
    for (QPushButton* pushButton : {next, cancel, help})
        buttons->addWidget(pushButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mMemo1, 1);
    layout->addLayout(buttons);
}

void TQuikTips1::showEvent(QShowEvent* event)
{
    TColorRule(mGlobals, TColorRow::tips(mGlobals)).applyToTree(this);
    // Decided again at every showing, because another window may have changed TipTopic while this
    // one was hidden.
    mQuickTips = mGlobals.TipTopic == kQuickTipTopic;
    // The tip texts ship with the program, beside the help pages and button pictures.
    const bool loaded =
        mBook.load(resolveCaseInsensitive(mGlobals.ResourceFolder,
                                          mQuickTips ? QStringLiteral("TipHelp.Txt")
                                                     : QStringLiteral("StartTip.Txt"))) > 0;
    if (loaded) {
        QFont font = mMemo1->font();
        // Quick tips are shown at 12 points and topic tips at 9 points.
        font.setPointSize(mQuickTips ? kQuickTipPoints : kStartTipPoints);
        mMemo1->setFont(font);
    }
    if (!mQuickTips) {
        // A TipTopic with no topic lines leaves the book's topic and the heading from the previous
        // showing.
        if (const std::optional<TipTopicLines> topic = tipTopicLines(mGlobals.TipTopic)) {
            mBook.openTopic(*topic);
            mLabel1->setText(tipHeading(topic->heading));
        }
    }
    // Called at every showing, so reopening the window moves on to another tip.
    showNext();
    QDialog::showEvent(event);
}

void TQuikTips1::showNext()
{
    showLines(mQuickTips ? mBook.quickTip(mPick) : mBook.nextTopicTip());
}

void TQuikTips1::showLines(const QStringList& lines)
{
    // An empty list clears the box.
    mMemo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TQuikTips1::shownText() const
{
    return mMemo1->toPlainText();
}

QString TQuikTips1::heading() const
{
    return mLabel1->text();
}
