#include "app/KeychainPasswordVault.h"

#ifdef TARNIVO_HAVE_KEYCHAIN
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>
#endif

namespace {

#ifdef TARNIVO_HAVE_KEYCHAIN
const QString service = QStringLiteral("Tarnivo");

// A desktop without a running secret service may answer late or never.
constexpr int answerTimeoutMs = 5000;

// QtKeychain answers through a signal; the settings need the answer before they go on.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job.error() == QKeychain::NoError;
}
#endif

} // namespace

bool KeychainPasswordVault::read(const QString& key, QString& password)
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    if (!runJob(job))
        return false;
    password = job.textData();
    return true;
#else
    Q_UNUSED(key);
    Q_UNUSED(password);
    return false;
#endif
}

bool KeychainPasswordVault::write(const QString& key, const QString& password)
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(password);
    return runJob(job);
#else
    Q_UNUSED(key);
    Q_UNUSED(password);
    return false;
#endif
}

void KeychainPasswordVault::installForThisRun()
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    static KeychainPasswordVault vault;
    ProgramSettings::setPasswordVault(&vault);
#endif
}
