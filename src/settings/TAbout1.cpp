/*
 * Builds the About dialog once and reuses it on every showing. buildControls() lays out the shaded
 * panel, with the title, the description, the calendar and three buttons. Each showEvent() moves
 * the calendar to today, recolours the whole widget tree and then restyles the calendar, and puts
 * focus on OK. eventFilter() turns a left click on the title into opening the home page through
 * mOpenFile.
 */
#include "settings/TAbout1.h"

#include "components/DialogButtons.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"
#include "components/TShader.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

TAbout1::TAbout1(TGlobals& globals, PageFunction openFile, PageFunction showHelpPage,
                 QWidget* parent)
    : QDialog(parent), mGlobals(globals), mOpenFile(std::move(openFile)),
      mShowHelpPage(std::move(showHelpPage))
{
    setObjectName(QStringLiteral("About1"));
    setWindowTitle(tr("About Vantorell Virar Izezar"));
    setModal(false);
    buildControls();
    // The height follows the layout's size hint, and the width is at least 380. Because the size
    // is fixed, the user cannot resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void TAbout1::buildControls()
{
    auto* panel = new TShader(this);
    auto* icon = new QLabel(panel);
    icon->setPixmap(TImageList::programIcon().pixmap(32, 32));

    mTitle = new QLabel(tr("Vantorell Virar Izezar 4 - by Vantorell"), panel);
    mTitle->setObjectName(QStringLiteral("Label2"));
    mTitle->setCursor(Qt::PointingHandCursor);
    mTitle->setToolTip(tr("Visit the home page"));
    QFont titleFont = mTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    mTitle->setFont(titleFont);
    // The filter lets eventFilter() see the title's mouse releases, because a QLabel emits no
    // click signal.
    mTitle->installEventFilter(this);

    auto* description = new QLabel(
        tr("Vantorell Virar Izezar is a  Multimedia Player that captures Video Frames to a "
           "Picture capable of being Edited. You can Find, View, EMail, and Organize Pictures, "
           "Text, Internet and Multimedia Files."),
        panel);
    description->setObjectName(QStringLiteral("Label1"));
    description->setWordWrap(true);

    mCalendar = new QCalendarWidget(panel);
    mCalendar->setObjectName(QStringLiteral("MonthCalendar1"));
    styleCalendar();

    mOkButton = makeDialogButton(panel, "OKBtn1", tr("OK"), tr("Close About Window"));
    mOkButton->setDefault(true);
    QPushButton* cancel =
        makeDialogButton(panel, "CancelBtn", tr("Cancel"), tr("Close About Window"));
    QPushButton* help = makeDialogButton(panel, "HelpBtn", tr("Help"), tr("Help with File Viewer"));
    connect(mOkButton, &QPushButton::clicked, this, &TAbout1::close);
    connect(cancel, &QPushButton::clicked, this, &TAbout1::close);
    // An empty help function makes Help do nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(QStringLiteral("about vantorell virar izezar.htm"));
    });

    auto* heading = new QHBoxLayout;
    heading->addWidget(icon);
    heading->addWidget(mTitle, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* pushButton : {mOkButton, cancel, help})
        buttons->addWidget(pushButton);
    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(heading);
    inside->addWidget(description);
    inside->addWidget(mCalendar, 0, Qt::AlignHCenter);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // With no margins, the shaded panel fills the whole dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TAbout1::styleCalendar()
{
    // Short English names ("Mon", "Jan"), week numbers, weekends in red, today's selection teal
    // with white text, no grid.
    mCalendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    mCalendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // ISO week numbers match the Monday start set on the next line.
    mCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    mCalendar->setFirstDayOfWeek(Qt::Monday);
    mCalendar->setGridVisible(false);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    mCalendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    mCalendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QPalette palette = mCalendar->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 128, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Base, Qt::lightGray);
    palette.setColor(QPalette::Text, Qt::black);
    mCalendar->setPalette(palette);
}

void TAbout1::showEvent(QShowEvent* event)
{
    // Selecting today is not enough by itself, because showSelectedDate() also turns the calendar
    // to today's month. A window left open past midnight keeps the old date until it is shown
    // again.
    mCalendar->setSelectedDate(QDate::currentDate());
    mCalendar->showSelectedDate();
    // The colour rule is applied at every showing, so colour options changed while the window was
    // hidden take effect. It also recolours the calendar, which is why styleCalendar() must come
    // after it.
    TColorRule(mGlobals).applyToTree(this);
    styleCalendar(); // the calendar keeps its own fixed colours
    mOkButton->setFocus();
    QDialog::showEvent(event);
}

bool TAbout1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTitle && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QString address = mGlobals.ProgramHomePage;
        if (!address.endsWith(QLatin1Char('/')))
            address += QLatin1Char('/');
        if (mOpenFile)
            mOpenFile(address + QStringLiteral("Default.Htm"));
        // The release is consumed even when no open function was given.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
