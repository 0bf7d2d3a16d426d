#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into the signal closeRequested() on the interface thread, so
// that a session ending or a kill from the shell closes the main window the ordinary way and
// nothing the close sequence writes is lost. One instance per process.
class TUnixSignalCloser : public QObject
{
    Q_OBJECT
public:
    explicit TUnixSignalCloser(QObject* parent = nullptr);
    ~TUnixSignalCloser() override;

signals:
    void closeRequested();

private:
    QSocketNotifier* mNotifier = nullptr;
};
