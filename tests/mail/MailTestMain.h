#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// main() of the mail tests with widgets: no keyring answers (the session bus cannot be reached)
// and the home folder is a fresh one, so that a test can look at everything written there.
#define VVI_MAIL_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QTemporaryDir home;                                                                        \
        if (!home.isValid())                                                                       \
            qFatal("no home folder for the test");                                                 \
        qputenv("HOME", QFile::encodeName(home.path()));                                           \
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));   \
        qputenv("XDG_DATA_HOME",                                                                   \
                QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));                 \
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));     \
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vvi-test-bus");                \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
