/*
 * Builds the left pane as a shaded panel with a caption bar above a tab widget of four pages made
 * by makePage(). The pages are added in the order of Page, so a tab index and a Page value convert
 * directly. The System page starts with a stretch above the filter bar, and setPageContent() swaps
 * that stretch for the folder pane.
 */
#include "app/TLeftPane.h"

#include "browse/TFilterBar.h"
#include "components/TShader.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kCaptionHeight = 22;

QWidget* makePage(const char* objectName)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(page);
    // Each page's vertical layout is the one setPageContent() adds to later.
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(4);
    return page;
}

} // namespace

TLeftPane::TLeftPane(QWidget* parent)
    : QWidget(parent), mPanel(new TShader(this)), mCaptionBar(new TShader(mPanel)),
      mTabs(new QTabWidget(mPanel)), mFilterBar(new TFilterBar)
{
    setObjectName(QStringLiteral("LeftPane"));
    mPanel->setObjectName(QStringLiteral("AdvPanel1"));
    mCaptionBar->setObjectName(QStringLiteral("AdvPanel1Caption"));
    mCaptionBar->setCaption(tr("Select Files to View"));
    mCaptionBar->setAlignment(Qt::AlignHCenter);
    mCaptionBar->setDirection(true);
    mCaptionBar->setFixedHeight(kCaptionHeight);
    mTabs->setObjectName(QStringLiteral("PageControl1"));

    QWidget* system = makePage("SystemPage");
    mSystemLayout = static_cast<QVBoxLayout*>(system->layout());
    mSystemLayout->addStretch(1);
    mSystemLayout->addWidget(mFilterBar);
    mTabs->addTab(system, tr("System"));
    mTabs->addTab(makePage("OrganizePage"), tr("Organize"));
    mTabs->addTab(makePage("FavoritesPage"), tr("Favorites"));
    mTabs->addTab(makePage("HistoryPage"), tr("History"));
    connect(mTabs->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int index) { emit pageClicked(static_cast<Page>(index)); });

    auto* panelLayout = new QVBoxLayout(mPanel);
    panelLayout->setContentsMargins(0, 0, 4, 4);
    panelLayout->setSpacing(4);
    panelLayout->addWidget(mCaptionBar);
    panelLayout->addWidget(mTabs);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPanel);
    // A minimum width of 0 lets the pane be narrowed to nothing; 300 is only the starting width.
    setMinimumWidth(0);
    resize(300, height());
}

QWidget* TLeftPane::page(Page which) const
{
    return mTabs->widget(static_cast<int>(which));
}

void TLeftPane::setPageContent(Page which, QWidget* content)
{
    auto* layout = static_cast<QVBoxLayout*>(page(which)->layout());
    if (which == Page::System) {
        // Replaces the stretch that holds the folder pane's place.
        delete layout->takeAt(0);
        layout->insertWidget(0, content, 1);
    } else {
        // The other pages start empty, so the content fills the page.
        layout->addWidget(content, 1);
    }
}

void TLeftPane::showPage(Page which)
{
    mTabs->setCurrentIndex(static_cast<int>(which));
}
