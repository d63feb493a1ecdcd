#pragma once

#include "common/TableModel.h"
#include "installation/protocols/rules/ProtocolRecord.h"

#include <QDialog>
#include <array>
#include <memory>

class ProtocolEditor;
class QAction;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolBar;

// The register of measurement protocols: house installations on the first page, installations
// with renewable energy sources (PV) on the second. From here protocols are created, opened in
// their editor and deleted; the register row of a protocol is written only when its editor is
// confirmed, and a new protocol cancelled in its editor leaves nothing behind.
class ProtocolRegisterWindow : public QDialog
{
    Q_OBJECT
public:
    ProtocolRegisterWindow(ProtocolEditor& houseEditor, ProtocolEditor& pvEditor, QWidget* parent = nullptr);
    ~ProtocolRegisterWindow() override;

    // The commands of a page.
    void newProtocol(ProtocolKind kind);
    void openProtocol(ProtocolKind kind);
    void deleteProtocol(ProtocolKind kind);

    DbfTable* table(ProtocolKind kind) const;
    QTableView* grid(ProtocolKind kind) const;
    QAction* newAction(ProtocolKind kind) const;
    QAction* deleteAction(ProtocolKind kind) const;
    QAction* openAction(ProtocolKind kind) const;
    QTabWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    struct Page;
    Page& page(ProtocolKind kind) const;
    void buildPage(Page& page, const QString& title, const QString& hint, const QString& newHint);
    void updateActions(Page& page);
    ProtocolEditor& editorFor(const Page& page) const;

    std::array<std::unique_ptr<Page>, 2> m_pagesByKind;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ProtocolEditor& m_houseEditor;
    ProtocolEditor& m_pvEditor;
};
