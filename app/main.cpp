#include "app/KeychainPasswordVault.h"
#include "app/Windows.h"
#include "store/AppDir.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnivo"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    AppDir::setFromExecutable(QCoreApplication::applicationFilePath());
    KeychainPasswordVault::installForThisRun();

    Windows windows;
    windows.createAll();
    windows.showMain();
    return app.exec();
}
