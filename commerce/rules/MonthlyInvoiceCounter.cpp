/*
 * Works out the next invoice and proforma sequence numbers for the month from two counter files,
 * and writes one file back once an invoice is confirmed. prepare reads both files through
 * nextSequence and writes nothing. nextSequence restarts a count in a new month and steps past
 * numbers that stored headers already carry. number() turns a prepared sequence into the kind's
 * number text, and refuses one past the counter's range or too long for the number column. commit
 * writes only the confirmed kind's file, so a prepared number that is never confirmed leaves both
 * counters as they were.
 */
#include "commerce/rules/MonthlyInvoiceCounter.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/CounterRange.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"

#include <algorithm>
#include <limits>

namespace {

// Reads in nextSequence and writes in commit must name the same section, or a committed count is
// never read back.
const QString section = QStringLiteral("FN");

int nextSequence(const QString& file, const QDate& today, const QStringList& prefixes,
                 const MonthlyInvoiceCounter::NumberTaken& isTaken)
{
    const QString path = AppDir::file(file);
    const IniFile ini(path);
    // A count below zero reads as none: the numbers in use are skipped below all the same.
    qint64 last = StoredCount(ini.readString(section, QStringLiteral("No")), 0);
    if (last < 0)
        last = 0;
    const int month = ini.readInteger(section, QStringLiteral("MoY"), today.month());
    const int year = ini.readInteger(section, QStringLiteral("NoY"), today.year());
    // Only an earlier year or another month resets the count. Example: the file holds MoY 3 and
    // NoY of this year, and today is in April, so last becomes 0 and next starts at 1.
    if (year < today.year() || month != today.month())
        last = 0;
    // A sequence at the end of its range refuses only its own kinds, when one of them is chosen.
    constexpr qint64 highest = std::numeric_limits<int>::max();
    // Once the count reaches the largest int, the result is noNumberLeft (0) rather than an
    // overflowing int(sequence + 1). 0 is never a real sequence, because counts start at 1.
    const auto after = [&](qint64 sequence) {
        return sequence >= highest ? PreparedInvoiceNumbers::noNumberLeft : int(sequence + 1);
    };
    int next = after(last);
    // A sequence counts as taken when any prefix of its pair already names a stored invoice. With
    // no callback, or at noNumberLeft, it counts as free.
    const auto taken = [&](int sequence) {
        if (!isTaken || sequence == PreparedInvoiceNumbers::noNumberLeft)
            return false;
        for (const QString& prefix : prefixes)
            if (isTaken(InvoiceNumber(prefix, sequence, today.month(), today.year())))
                return true;
        return false;
    };
    // This loop ends at the first free number, or at noNumberLeft, which taken() reports as free.
    while (taken(next))
        next = after(next);
    return next;
}

} // namespace

// The column width is read once, on the first call, and then kept for every later call and kind.
QString PreparedInvoiceNumbers::number(InvoiceKind kind) const
{
    // Headers and lines both hold the number: the narrower column bounds it.
    static const int numberBytes =
        std::min(textColumn(TableLayouts::invoiceHeaders(), InvoiceColumn::Number).width,
                 textColumn(TableLayouts::invoiceLines(), InvoiceLineColumn::Number).width);
    const auto numberOf = [&](qint64 sequence) {
        return InvoiceNumber(kind.code(), int(sequence), month, year);
    };
    const int sequence = sequenceFor(kind);
    // LastCountThatFits bounds the sequence by the number text's length. A longer prefix or a
    // two-digit month lowers that bound before the int range does.
    if (sequence == noNumberLeft || sequence > LastCountThatFits(numberOf, numberBytes))
        throw AppError(CounterRangeEndMessage(AppDir::file(kind.counterFile())));
    return numberOf(sequence);
}

// The month and year are taken here, so number() builds the preparing month's number even if the
// invoice is confirmed later.
PreparedInvoiceNumbers MonthlyInvoiceCounter::prepare(const QDate& today, const NumberTaken& isTaken)
{
    PreparedInvoiceNumbers prepared;
    prepared.month = today.month();
    prepared.year = today.year();
    prepared.nextInvoiceNo =
        nextSequence(QStringLiteral("fn.ini"), today, {QStringLiteral("F"), QStringLiteral("FV")}, isTaken);
    prepared.nextProformaNo = nextSequence(QStringLiteral("fnpf.ini"), today,
                                           {QStringLiteral("FP"), QStringLiteral("FPV")}, isTaken);
    return prepared;
}

// The sequence is stored as given. The caller passes the prepared sequence for this kind, so the
// next prepare continues after it.
void MonthlyInvoiceCounter::commit(InvoiceKind kind, int sequence, const QDate& confirmed)
{
    IniFile ini(AppDir::file(kind.counterFile()));
    ini.writeInteger(section, QStringLiteral("No"), sequence);
    ini.writeInteger(section, QStringLiteral("MoY"), confirmed.month());
    ini.writeInteger(section, QStringLiteral("NoY"), confirmed.year());
    ini.save();
}
