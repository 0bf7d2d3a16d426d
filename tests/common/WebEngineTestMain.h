#pragma once

#include <QApplication>
#include <QTest>

// The main() of a test that shows web views. The web engine needs shared OpenGL contexts before
// the application exists; and the tests run as root, where the engine's sandbox cannot start,
// so only the tests turn it off.
#define VVI_WEB_ENGINE_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                               \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
