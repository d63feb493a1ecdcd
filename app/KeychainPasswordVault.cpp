#include "app/KeychainPasswordVault.h"

#ifdef TARNIVO_HAVE_KEYCHAIN
#include "common/CommandGate.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>
#endif

namespace {

#ifdef TARNIVO_HAVE_KEYCHAIN
const QString service = QStringLiteral("Tarnivo");

// A desktop without a running secret service may answer late or never.
constexpr int answerTimeoutMs = 5000;

// QtKeychain answers through a signal; reading the settings needs the answer before it goes on,
// so a read waits for it, a few seconds at most. The job is left to delete itself once it has
// finished, also when we stopped waiting for it: the secret service's late answer is delivered
// to the job, which must then still be there.
bool runJob(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& onSuccess = {})
{
    QEventLoop loop;
    bool succeeded = false;
    bool finished = false;
    // The loop is the connection's context, so a late answer no longer reaches this frame.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        succeeded = done->error() == QKeychain::NoError;
        if (succeeded && onSuccess)
            onSuccess(*done);
        loop.quit();
    });
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!finished) {
        // Timers, queued calls and accessibility actions still run in the loop: none may start
        // a command while the settings wait for their password.
        const CommandGate::Wait wait;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return succeeded;
}
#endif

} // namespace

bool KeychainPasswordVault::read(const QString& key, QString& password)
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    return runJob(job, [&password](QKeychain::Job& done) {
        password = static_cast<QKeychain::ReadPasswordJob&>(done).textData();
    });
#else
    Q_UNUSED(key);
    Q_UNUSED(password);
    return false;
#endif
}

void KeychainPasswordVault::write(const QString& key, const QString& password, WriteDone done)
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    // Nothing waits here: the answer comes through the job's signal, late or never. The job is
    // the connection's context and deletes itself once it has answered.
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(password);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError);
    });
    job->start();
#else
    Q_UNUSED(key);
    Q_UNUSED(password);
    done(false);
#endif
}

void KeychainPasswordVault::installForThisRun()
{
#ifdef TARNIVO_HAVE_KEYCHAIN
    static KeychainPasswordVault vault;
    ProgramSettings::setPasswordVault(&vault);
#endif
}
