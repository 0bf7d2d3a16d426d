/*
 * Builds a fixed 293 by 85 splash window: a shader with a sky blue to grey gradient holding the
 * program icon at 50 by 50 and a bold blue caption. showNow() centres and paints it before the
 * event loop runs.
 */
#include "app/TLoadForm1.h"

#include "components/ColorValue.h"
#include "components/TImageList.h"
#include "components/TShader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace
{

constexpr std::int32_t kSkyBlue = colorValue(166, 202, 240);
constexpr std::int32_t kMediumGrey = colorValue(160, 160, 164);

} // namespace

TLoadForm1::TLoadForm1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LoadForm1"));
    setWindowTitle(QStringLiteral("Loading Vantorell Virar Izezar"));
    setFixedSize(293, 85);

    auto* shader = new TShader(this);
    shader->setFromColor(kSkyBlue);
    shader->setToColor(kMediumGrey);

    auto* icon = new QLabel(shader);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(TImageList::programIcon().pixmap(50, 50));
    icon->setFixedSize(50, 50);

    auto* text = new QLabel(QStringLiteral("Loading Vantorell Virar Izezar"), shader);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    text->setPalette(palette);

    auto* inner = new QHBoxLayout(shader);
    inner->setContentsMargins(10, 0, 10, 0);
    inner->addWidget(icon);
    inner->addWidget(text, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shader);
}

void TLoadForm1::showNow()
{
    // For example, on an available area of 1920 by 1040 at the origin the centre is (959, 519) and
    // the window's centre (146, 42), so it moves to (813, 477).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    // Pending show and paint events are handled while user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
