#include "app/Application.h"
#include "app/KeychainPasswordVault.h"
#include "app/Startup.h"
#include "app/Windows.h"
#include "store/AppDir.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    // No display name: Qt would append " — Tarnivo" to every caption the window manager shows,
    // and the captions are the windows' own texts ("Magazyn", "Tarnivo v2.1.0").
    QApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    Startup::prepareQt();
    AppDir::setFromExecutable(QCoreApplication::applicationFilePath());
    KeychainPasswordVault::installForThisRun();

    Windows windows;
    windows.createAll();
    windows.showMain();
    return app.exec();
}
