#pragma once

#include "store/AppError.h"
#include "store/MailAccount.h"

#include <functional>

class DateDialog;
class ListWindow;
class MemoDialog;
class NameDialog;
class QuantityDialog;

// The pieces several windows share, each made once at start-up (app/Windows.cpp) and handed to
// every window's constructor. A window keeps a reference to the one struct: start-up fills it as
// it makes the windows, so a window made before a piece it uses finds that piece when a command
// runs. No window makes a copy of a shared piece; tests fill in what the window under test uses.
struct Collaborators
{
    NameDialog* nameDialog = nullptr;
    QuantityDialog* quantityDialog = nullptr;
    DateDialog* dateDialog = nullptr;
    MemoDialog* memoDialog = nullptr;

    // Pickers: list windows shown to choose a row, which stays their table's current row.
    ListWindow* clients = nullptr;
    ListWindow* wholesalers = nullptr;
    ListWindow* warehouse = nullptr;
    ListWindow* services = nullptr;
    ListWindow* jobs = nullptr;

    // The mail settings as they are at the moment of sending.
    std::function<MailSettings()> mailSettings;

    // The piece a command needs; a piece that was never made ends the command with the error box.
    template <typename Piece> static Piece& need(Piece* piece)
    {
        if (!piece)
            throw AppError(unavailable());
        return *piece;
    }

    // The mail settings at this moment, read through need()'s rule.
    MailSettings currentMailSettings() const
    {
        if (!mailSettings)
            throw AppError(unavailable());
        return mailSettings();
    }

private:
    static QString unavailable()
    {
        return QStringLiteral("To polecenie nie jest teraz dostępne: brak potrzebnego okna.");
    }
};
