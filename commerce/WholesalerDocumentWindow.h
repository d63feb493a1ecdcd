#pragma once

#include "commerce/RegisterLinesWindow.h"
#include "common/mail/DocumentMail.h"
#include "store/MailAccount.h"

#include <functional>

class ListWindow;
struct Collaborators;
struct DocumentSeries;

// The documents sent to a wholesaler's salesperson: orders and quote requests. Both keep a
// register row naming the wholesaler (`_naz_hurt`, `_naz_hand`, `_mail_hand`, `_status`) and a
// line table of warehouse materials with the quantities wanted, and are mailed as an HTML table.
//
// Tool bar: new, delete, edit (the wholesaler), send | add line, remove line, edit line; a
// subclass adds its own commands (the order's printout and booking).
//
// Of the shared pieces it uses the wholesalers and warehouse pickers, the quantity dialog and
// the mail settings.
class WholesalerDocumentWindow : public RegisterLinesWindow
{
    Q_OBJECT
public:
    struct Caption
    {
        QString text;
        QString hint;
    };
    struct Texts
    {
        Setup setup;
        const DocumentSeries* series = nullptr;
        FieldList lineLayout;
        Caption newDocument, deleteDocument, editDocument, send, addLine, removeLine, editLine;
        QString deleteQuestionStart; // + number + deleteQuestionEnd
        QString deleteQuestionEnd;
        QString removeLineQuestion;                            // + the line's name, no question mark
        std::function<QString(const QString&)> sendQuestion;   // of the number
        std::function<QString(const QString&)> resendQuestion; // of the number, status "Wysłane"
        QString mailHeadingWord;                               // "Zamówienie", "Prośba o wycenę"
        QString mailSubject;                                   // "Zamówienie materiałów"
        QString sendingStatus;                                 // "Wysyłanie zamówienia..."
    };

    ~WholesalerDocumentWindow() override;
    void setMailTransport(const MailTransport& transport) { m_transport = transport; }

    QAction* newDocumentAction() const { return m_new; }
    QAction* deleteDocumentAction() const { return m_delete; }
    QAction* editDocumentAction() const { return m_edit; }
    QAction* sendAction() const { return m_send; }
    QAction* addLineAction() const { return m_addLine; }
    QAction* removeLineAction() const { return m_removeLine; }
    QAction* editLineAction() const { return m_editLine; }

    // The send word of a document that went out; booking an order needs it.
    static const QString sentStatus;    // "Wysłane"
    static const QString notSentStatus; // "Nie wysłane"

protected:
    WholesalerDocumentWindow(const Collaborators& shared, const Texts& texts, QWidget* parent);

    void updateRegisterActions() override;
    void updateLineActions() override;
    void editCurrentLine() override;
    ListWindow& warehousePicker() const;

private:
    void newDocument();
    void deleteDocument();
    void editDocument();
    void send();
    void addLine();
    void removeLine();
    bool pickWholesaler();
    void copyWholesaler();
    void copyMaterial();

    Texts m_texts;
    const Collaborators& m_shared;
    MailTransport m_transport;
    QAction* m_new = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_send = nullptr;
    QAction* m_addLine = nullptr;
    QAction* m_removeLine = nullptr;
    QAction* m_editLine = nullptr;
};
