#pragma once

#include "store/ProgramSettings.h"

// The mail password in the desktop's secret store (Secret Service, KWallet) through QtKeychain.
// When no store answers, read() says so within a few seconds and write() never reports success,
// and the settings keep the password in data.ini instead.
class KeychainPasswordVault : public PasswordVault
{
public:
    bool read(const QString& key, QString& password) override;
    void write(const QString& key, const QString& password, WriteDone done) override;

    // Makes the settings use the desktop's secret store for the rest of the run (start-up,
    // before the settings are first read). Does nothing in a build without QtKeychain.
    static void installForThisRun();
};
