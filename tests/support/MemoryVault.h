#pragma once

#include "store/ProgramSettings.h"

#include <QList>
#include <QMap>

// A secret store held in memory. `answers` false plays a desktop without one. With
// `holdAnswers` a write waits, as the desktop's store does, until the test calls answer().
class MemoryVault : public PasswordVault
{
public:
    bool answers = true;
    bool holdAnswers = false;
    int writes = 0;
    QMap<QString, QString> entries;

    bool read(const QString& key, QString& password) override
    {
        if (!answers || !entries.contains(key))
            return false;
        password = entries.value(key);
        return true;
    }
    void write(const QString& key, const QString& password, WriteDone done) override
    {
        ++writes;
        m_waiting.append({key, password, std::move(done)});
        if (!holdAnswers)
            answer(answers);
    }

    int waitingWrites() const { return int(m_waiting.size()); }
    // The store answers the oldest waiting write.
    void answer(bool stored)
    {
        Write write = m_waiting.takeFirst();
        if (stored)
            entries.insert(write.key, write.password);
        write.done(stored);
    }

private:
    struct Write
    {
        QString key;
        QString password;
        WriteDone done;
    };
    QList<Write> m_waiting;
};
