#include "my_app.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

int main(int argc, char *argv[])
{
    return MyApp::run(argc, argv);
}
