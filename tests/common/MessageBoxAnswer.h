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
