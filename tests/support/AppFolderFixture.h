#pragma once

#include "ScriptedPrompts.h"
#include "store/FieldDef.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A throw-away application folder for one test: AppDir points at it, `lrfs/` with the
// project's templates is copied in, and the scripted prompts start empty.
class AppFolderFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString appDir() const;                      // with trailing "/"
    QString path(const QString& relative) const; // appDir() + relative
    ScriptedPrompts& prompts() { return ScriptedPrompts::current(); }

    // Makes the folders and start-up tables as the program's start does.
    void makeStartupTables();

    // Makes an empty table in `folder` over the test's own table and memo file of that name, which
    // are removed first (DbfTable::create never makes a table over a memo file).
    static void makeTableAfresh(const QString& folder, const QString& fileName, const FieldList& fields);

    // Appends clients (name, e-mail) to datafile/klienci.dbf, in the order given.
    void addClients(const QList<QPair<QString, QString>>& clients);

private:
    QTemporaryDir m_dir;
};

// Runs a Python 3 snippet with Debian's interpreter (which has python3-dbf, python3-dbfread,
// python3-aiosmtpd). Returns its standard output; fails the test on a non-zero exit.
QString runPython(const QString& script, const QStringList& args = {}, int* exitCode = nullptr);
QString debianPython();
