/*
 * A plain-text dialog whose content is held to a limit counted either in characters or in UTF-8
 * bytes. Both setters go through setLimitedText, which stores the measure and the limit and shows
 * the text with signals blocked. m_lastText keeps the last text seen within the limit. On every
 * change, keepWithinLimit compares the new text with that text to find what was inserted, and cuts
 * the inserted part down to the room left.
 */
#include "common/documents/MemoDialog.h"

#include "common/DialogButtons.h"
#include "common/InputRules.h"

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
    // Tab moves focus on to the buttons instead of typing a tab character.
    m_memo->setTabChangesFocus(true);
    layout->addWidget(m_memo);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_memo, &QPlainTextEdit::textChanged, this, &MemoDialog::keepWithinLimit);
    resize(420, 260);
}

QString MemoDialog::text() const
{
    return m_memo->toPlainText();
}

void MemoDialog::setText(const QString& text)
{
    setLimitedText(text, Measure::Characters, maxLength);
}

void MemoDialog::setColumnText(const QString& text, int bytes)
{
    setLimitedText(text, Measure::Utf8Bytes, bytes);
}

void MemoDialog::setLimitedText(const QString& text, Measure measure, int limit)
{
    m_measure = measure;
    m_limit = limit;
    // With textChanged blocked, keepWithinLimit does not trim text set by the program, even when
    // that text is over the limit; that text becomes the baseline.
    const QSignalBlocker block(m_memo);
    m_memo->setPlainText(text);
    m_lastText = text;
}

int MemoDialog::sizeOf(const QString& text) const
{
    // Characters counts QString's UTF-16 code units.
    return m_measure == Measure::Utf8Bytes ? InputRules::utf8Size(text) : int(text.size());
}

// What the user types or pastes stops at the limit: the part of the insertion past it is taken out
// again, in the same undo step, and the rest of the text is left alone.
void MemoDialog::keepWithinLimit()
{
    const QString text = m_memo->toPlainText();
    if (sizeOf(text) <= m_limit) {
        m_lastText = text;
        return;
    }
    const auto [start, end] = InputRules::insertedRange(m_lastText, text);
    const QString inserted = text.mid(start, end - start);
    // The room is the limit minus the text around the insertion. Example: limit 10, 4 units before
    // and 3 after gives room 3, so a pasted "abcdef" keeps "abc". qMax gives 0 when the
    // surrounding text alone is already over.
    const int room = qMax(0, m_limit - sizeOf(text.left(start)) - sizeOf(text.mid(end)));
    const qsizetype kept =
        (m_measure == Measure::Utf8Bytes ? InputRules::fitted(inserted, room) : inserted.left(room)).size();
    QTextCursor cursor(m_memo->document());
    // Joining the user's edit block makes one undo take back the typing and the trim together.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(start + kept));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}
