#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Answers the next message box that comes up (modal, so the test cannot click it itself): clicks
// `button` and keeps the box's text in `*asked`.
inline void answerNextMessageBox(QMessageBox::StandardButton button, QString* asked)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *asked = box->text();
        if (QAbstractButton* answer = box->button(button))
            answer->click();
        else
            box->reject();
        timer->deleteLater();
    });
    timer->start(20);
}

// Answers every message box that comes up while it lives by clicking `button`, and keeps the
// texts of all of them in order, so that a test can tell how many were shown.
class MessageBoxRecorder
{
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton button)
    {
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            mTexts << box->text();
            if (QAbstractButton* answer = box->button(button))
                answer->click();
            else
                box->reject();
        });
        mTimer.start(20);
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const QStringList& texts() const { return mTexts; }

private:
    QTimer mTimer;
    QStringList mTexts;
};
