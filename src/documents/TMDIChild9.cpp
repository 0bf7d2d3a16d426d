#include "documents/TMDIChild9.h"

#include "components/ColorStyles.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"
#include "documents/HelpTopics.h"
#include "documents/HelpWindowRules.h"
#include "documents/SafeWebPage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace
{

constexpr int kToolBarWidth = 113;
constexpr int kToolBarHeight = 39;
constexpr int kToolBarRightGap = 10;
constexpr int kToolButtonSize = 25;
constexpr int kToolIconSize = 19;
constexpr int kPanelWidth = 211;
constexpr int kPanelHeight = 277;
constexpr int kPanelMargin = 6;

const QString kSearchPicture = QStringLiteral("search16_h.bmp");
const QString kHidePicture = QStringLiteral("Undo.bmp");
const QString kHomePage = QStringLiteral("Index.htm");

// Moves a widget to where a drag that started on it ends. A left-button press on the widget
// itself (not on a control inside it) starts the drag; the release puts the widget's top-left
// corner at the release point when that point lies on `dropArea`, a sibling of the widget, and
// leaves the widget where it was otherwise.
class DragToDrop : public QObject
{
public:
    DragToDrop(QWidget* dragged, QWidget* dropArea)
        : QObject(dragged), mDragged(dragged), mDropArea(dropArea)
    {
        mDragged->setCursor(Qt::OpenHandCursor);
        mDragged->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mDragged)
            return false;
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            mDragging = true;
            mDragged->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (!mDragging)
            return false;
        mDragging = false;
        mDragged->setCursor(Qt::OpenHandCursor);
        const QPoint drop = mDragged->mapToParent(mouse->position().toPoint());
        if (mDropArea->geometry().contains(drop)) {
            mDragged->move(drop);
            mDragged->raise();
        }
        return true;
    }

private:
    QWidget* mDragged;
    QWidget* mDropArea;
    bool mDragging = false;
};

// This window's fonts stay plain whatever BoldText says.
void keepPlainFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

} // namespace

TMDIChild9::TMDIChild9(TGlobals& globals, HelpFunction showHelpPage, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), mGlobals(globals),
      mShowHelpPage(std::move(showHelpPage)), mWebBrowser1(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("MDIChild9"));
    setAttribute(Qt::WA_DeleteOnClose);

    mWebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Our own pages, but links may lead out of them: the view goes only to web pages and local
    // files, and pages open no windows without a click.
    mWebBrowser1->setPage(new SafeWebPage(mWebBrowser1));
    connect(mWebBrowser1, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        // A page reached by a link differs from HelpPagePath, so the next activation goes
        // back to the page last asked for.
        if (!url.isEmpty())
            mGlobals.CurrentHelpPage = helpAddressOf(url);
    });
    buildToolBar();
    buildTopicPanel();

    navigateTo(mGlobals.HelpPagePath);
    // The caption names the page first asked for and stays so.
    setWindowTitle(helpWindowCaption(mGlobals.HelpPagePath));
    placeAtStoredGeometry();
    mGlobals.HelpWindowOpen = true;
    mHelpTopicPages = HelpTopicPages();
    applyColors();
}

TMDIChild9::~TMDIChild9()
{
    // Also when the window goes with its parent and never receives a close.
    mGlobals.HelpWindowOpen = false;
}

QToolButton* TMDIChild9::addToolButton(const char* objectName, const QString& hint,
                                       const QIcon& icon)
{
    auto* button = new QToolButton(mToolBar1);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(kToolIconSize, kToolIconSize));
    button->setFixedSize(kToolButtonSize, kToolButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    mToolBar1->layout()->addWidget(button);
    return button;
}

void TMDIChild9::buildToolBar()
{
    mToolBar1 = new QWidget(this);
    mToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    mToolBar1->setFixedSize(kToolBarWidth, kToolBarHeight);
    auto* row = new QHBoxLayout(mToolBar1);
    const int sideMargin = (kToolBarWidth - 4 * kToolButtonSize - 3) / 2;
    const int topMargin = (kToolBarHeight - kToolButtonSize) / 2;
    row->setContentsMargins(sideMargin, topMargin, sideMargin, topMargin);
    row->setSpacing(1);

    // The two history buttons' hints are swapped, so that each says what its button does.
    QToolButton* back = addToolButton("TBackBtn", tr("Go Back One Page"),
                                      style()->standardIcon(QStyle::SP_ArrowBack));
    QToolButton* forward = addToolButton("TFrwdBtn", tr("Go Forward one Page"),
                                         style()->standardIcon(QStyle::SP_ArrowForward));
    QToolButton* home = addToolButton("THomeBtn", tr("Go to Home Page"),
                                      TImageList::toolIcon(QStringLiteral("help")));
    // The finder's first picture is part of the window: when its file is missing the button
    // still shows a magnifier.
    QIcon search = TImageList::bmpsPicture(mGlobals.ResourceFolder, kSearchPicture);
    if (search.isNull())
        search = TImageList::toolIcon(QStringLiteral("find"));
    mFindBtn = addToolButton("TFindBtn", tr("Search the Internet"), search);

    // Going back or forward where there is no page to go to does nothing.
    connect(back, &QToolButton::clicked, mWebBrowser1, &QWebEngineView::back);
    connect(forward, &QToolButton::clicked, mWebBrowser1, &QWebEngineView::forward);
    connect(home, &QToolButton::clicked, this, [this] { openPage(kHomePage); });
    connect(mFindBtn, &QToolButton::clicked, this, &TMDIChild9::ToggleTopicFinder);
}

void TMDIChild9::buildTopicPanel()
{
    mPanel1 = new QFrame(this);
    mPanel1->setObjectName(QStringLiteral("Panel1"));
    mPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    mPanel1->setFixedSize(kPanelWidth, kPanelHeight);
    mPanel1->setAutoFillBackground(true);

    mIndexCombo = new QComboBox(mPanel1);
    mIndexCombo->setObjectName(QStringLiteral("CMBINDEX"));
    mIndexCombo->setEditable(true);
    // Enter adds the typed text to the drop-down list. No completion: the topic list follows
    // exactly what was typed.
    mIndexCombo->setInsertPolicy(QComboBox::InsertAtBottom);
    mIndexCombo->setCompleter(nullptr);

    mListBox1 = new QListWidget(mPanel1);
    mListBox1->setObjectName(QStringLiteral("ListBox1"));
    mListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    mTopicRows = helpTopicTexts();
    mListBox1->addItems(mTopicRows);

    auto* layout = new QVBoxLayout(mPanel1);
    layout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    layout->setSpacing(kPanelMargin);
    layout->addWidget(mIndexCombo);
    layout->addWidget(mListBox1, 1);

    connect(mIndexCombo, &QComboBox::editTextChanged, this, &TMDIChild9::selectTypedTopic);
    connect(mListBox1, &QListWidget::itemDoubleClicked, this, &TMDIChild9::openSelectedTopic);
    new DragToDrop(mPanel1, mWebBrowser1);
    mPanel1->hide();
}

void TMDIChild9::applyColors()
{
    const TColorRule rule(mGlobals);
    for (QWidget* list : {static_cast<QWidget*>(mIndexCombo), static_cast<QWidget*>(mListBox1)}) {
        rule.applyList(list);
        keepPlainFont(list);
    }
    // The button rule, on buttons too small for the usual padding.
    mToolBar1->setStyleSheet(
        pushButtonStyleSheet(rule.buttonColors(), QStringLiteral("QToolButton")) +
        QStringLiteral("\nQToolButton { padding: 1px; }"));
}

void TMDIChild9::placeAtStoredGeometry()
{
    const HelpWindowGeometry geometry =
        correctedHelpWindowGeometry({mGlobals.HelpWindowLeft, mGlobals.HelpWindowTop,
                                     mGlobals.HelpWindowHeight, mGlobals.HelpWindowWidth});
    mGlobals.HelpWindowLeft = geometry.left;
    mGlobals.HelpWindowTop = geometry.top;
    mGlobals.HelpWindowHeight = geometry.height;
    mGlobals.HelpWindowWidth = geometry.width;
    move(geometry.left, geometry.top);
    resize(geometry.width, geometry.height);
}

void TMDIChild9::navigateTo(const QString& pagePath)
{
    // Recorded as the path itself: the address the view reports for it reads back as the same
    // path (helpAddressOf), so the activation check compares like with like.
    mGlobals.CurrentHelpPage = pagePath;
    mWebBrowser1->setUrl(QUrl::fromLocalFile(pagePath));
}

void TMDIChild9::showAskedPage()
{
    if (mGlobals.HelpPagePath != mGlobals.CurrentHelpPage)
        navigateTo(mGlobals.HelpPagePath);
}

void TMDIChild9::openPage(const QString& page)
{
    if (mShowHelpPage)
        mShowHelpPage(page);
    showAskedPage();
}

void TMDIChild9::openSelectedTopic()
{
    const int row = mListBox1->currentRow();
    if (row < 0 || row >= mHelpTopicPages.size())
        return;
    openPage(mHelpTopicPages.at(row).trimmed());
}

void TMDIChild9::selectTypedTopic(const QString& typed)
{
    const int current = mListBox1->currentRow();
    const int row = selectTopicRow(mTopicRows, typed, current);
    if (row == current || row < 0)
        return;
    mListBox1->setCurrentRow(row);
    mListBox1->scrollToItem(mListBox1->item(row), QAbstractItemView::PositionAtTop);
}

void TMDIChild9::ToggleTopicFinder()
{
    if (mTopicPanelShown) {
        mTopicPanelShown = false;
        mPanel1->hide();
        setFindPicture(kSearchPicture);
        return;
    }
    mTopicPanelShown = true;
    if (!mTopicPanelPlaced) {
        // First shown under the tool bar, at the right; from then on where it was dropped.
        mPanel1->move(qMax(0, width() - mPanel1->width() - kToolBarRightGap), kToolBarHeight);
        mTopicPanelPlaced = true;
    }
    mPanel1->show();
    mPanel1->raise();
    mIndexCombo->setFocus();
    setFindPicture(kHidePicture);
}

void TMDIChild9::setFindPicture(const QString& name)
{
    const QIcon picture = TImageList::bmpsPictureOrReport(this, mGlobals.ResourceFolder, name);
    if (!picture.isNull())
        mFindBtn->setIcon(picture);
}

void TMDIChild9::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showAskedPage();
    QWidget::changeEvent(event);
}

void TMDIChild9::resizeEvent(QResizeEvent* event)
{
    mToolBar1->move(width() - mToolBar1->width() - kToolBarRightGap, 0);
    mWebBrowser1->setGeometry(0, kToolBarHeight, width(), qMax(0, height() - kToolBarHeight));
    if (isVisible())
        storeGeometry();
    QWidget::resizeEvent(event);
}

void TMDIChild9::moveEvent(QMoveEvent* event)
{
    if (isVisible())
        storeGeometry();
    QWidget::moveEvent(event);
}

void TMDIChild9::storeGeometry()
{
    // Kept up to date while the window is open, so that the options written when the program
    // closes hold the place of a help window that is still open.
    mGlobals.HelpWindowLeft = x();
    mGlobals.HelpWindowTop = y();
    mGlobals.HelpWindowHeight = height();
    mGlobals.HelpWindowWidth = width();
}

void TMDIChild9::closeEvent(QCloseEvent* event)
{
    storeGeometry();
    mGlobals.HelpWindowOpen = false;
    QWidget::closeEvent(event);
}
