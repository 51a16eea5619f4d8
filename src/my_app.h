#pragma once

class QQmlApplicationEngine;

// The application object: sets up Qt, the QML engine and the window.
class MyApp
{
public:
    static int run(int argc, char *argv[]);
    // Names, style and import path shared by the application and QML tests.
    static void configure();
    static void configureEngine(QQmlApplicationEngine &engine);
};
