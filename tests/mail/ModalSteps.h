#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `step` on the next modal dialog of type Dialog that comes up and is active, as a person
// would act on it once it shows. A dialog the step leaves open is cancelled, so that a failed
// step cannot keep the test waiting. `*reached` (when given) is set when the dialog came up.
template <typename Dialog>
void onNextModal(std::function<void(Dialog*)> step, bool* reached = nullptr)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, reached] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || QApplication::activeWindow() != dialog)
            return;
        timer->deleteLater();
        timer->stop();
        if (reached)
            *reached = true;
        step(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(20);
}

// Keys and text for the widget that has the focus, as typed on the keyboard.
inline void typeText(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Replaces what the focused field holds.
inline void retype(const QString& text)
{
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(text);
}

// Cancels every modal dialog that comes up while it lives and keeps their class names, so that
// a test can tell that none was shown.
class ModalRecorder
{
public:
    ModalRecorder()
    {
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            mShown << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        mTimer.start(20);
    }
    ModalRecorder(const ModalRecorder&) = delete;
    ModalRecorder& operator=(const ModalRecorder&) = delete;

    const QStringList& shown() const { return mShown; }

private:
    QTimer mTimer;
    QStringList mShown;
};
