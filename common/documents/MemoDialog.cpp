#include "common/documents/MemoDialog.h"

#include "common/DialogButtons.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

MemoDialog::MemoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("memoDialog"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memoEdit"));
    m_memo->setAccessibleName(QStringLiteral("Tekst"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setTabChangesFocus(true);
    layout->addWidget(m_memo);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_memo, &QPlainTextEdit::textChanged, this, &MemoDialog::limitLength);
    resize(420, 260);
}

QString MemoDialog::text() const
{
    return m_memo->toPlainText();
}

void MemoDialog::setText(const QString& text)
{
    m_memo->setPlainText(text);
}

// Typing (or pasting) stops at the limit: what goes past it is dropped.
void MemoDialog::limitLength()
{
    const QString text = m_memo->toPlainText();
    if (text.size() <= maxLength)
        return;
    const QSignalBlocker block(m_memo);
    QTextCursor cursor = m_memo->textCursor();
    const int position = qMin(cursor.position(), maxLength);
    m_memo->setPlainText(text.left(maxLength));
    cursor = m_memo->textCursor();
    cursor.setPosition(position);
    m_memo->setTextCursor(cursor);
}
