/*
 * Gives the protocol window tests an application folder with the start-up tables and two seed
 * texts. It also builds the windows in the order their constructors need: first the instrument
 * chooser, then the house and PV editors that both hold it, then the register window over both
 * editors. TearDown releases the register before the editors and then the base fixture, and the
 * chooser goes only when the fixture object is destroyed. The static helpers write raw bytes, list
 * a folder by name and give the current year as text, and `editor` maps a protocol kind to its
 * editor.
 */
#pragma once

#include "catalogues/CatalogueTestSupport.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/InstrumentChooser.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "support/AppFolderFixture.h"

#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>

// An application folder with the start-up tables, both seed texts and the protocol windows
// wired as the program wires them.
class ProtocolWindowsFixture : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        writeFile(path("opis.txt"), "Instalacja nadaje się do eksploatacji.\n");
        writeFile(path("opis_pv.txt"), "Instalacja PV sprawna.\n");
        // The chooser must exist first, because both editors are constructed with a reference to
        // it.
        chooser = std::make_unique<InstrumentChooser>();
        house = std::make_unique<HouseProtocolEditor>(*chooser);
        pv = std::make_unique<PvProtocolEditor>(*chooser);
        // The register window refers to both editors, so it is made last.
        reg = std::make_unique<ProtocolRegisterWindow>(*house, *pv);
    }
    void TearDown() override
    {
        // The register goes first so it never outlives the editors it refers to.
        reg.reset();
        house.reset();
        pv.reset();
        // The base fixture is torn down only after every window built on its folder has been
        // released.
        AppFolderFixture::TearDown();
    }

    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // With WriteOnly, QFile truncates an existing file, so afterwards the file holds exactly
        // `bytes`.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    static QStringList filesIn(const QString& folder)
    {
        // Folders are listed as well as files, without "." and "..", and sorted by name, so a test
        // can compare against a fixed list.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QString thisYear() { return QString::number(QDate::currentDate().year()); }

    ProtocolEditor* editor(ProtocolKind kind) const
    {
        // The cast gives both branches of the conditional the common base pointer type.
        return kind == ProtocolKind::House ? static_cast<ProtocolEditor*>(house.get()) : pv.get();
    }

    std::unique_ptr<HouseProtocolEditor> house;
    std::unique_ptr<PvProtocolEditor> pv;
    std::unique_ptr<InstrumentChooser> chooser;
    std::unique_ptr<ProtocolRegisterWindow> reg;
};
