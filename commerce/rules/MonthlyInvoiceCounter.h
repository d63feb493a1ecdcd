#pragma once

#include "commerce/rules/InvoiceKind.h"

#include <QDate>
#include <functional>

// The monthly numbering of invoices: fn.ini (F and FV) and fnpf.ini (FP and FPV) in AppDir, each
// with [FN] No (the last sequence number issued), MoY (its month) and NoY (its year). A missing
// file or key reads as No 0 in the current month and year.
//
// "Nowa faktura" prepares both sequences (nothing written):
//     const PreparedInvoiceNumbers next = MonthlyInvoiceCounter::prepare(today, isTaken);
//     number = next.number(kind);                          // F4/3/2025
// and OK of the new invoice writes the counter of its kind:
//     MonthlyInvoiceCounter::commit(kind, next.sequenceFor(kind), QDate::currentDate());
struct PreparedInvoiceNumbers
{
    static constexpr int noNumberLeft = 0; // the sequence's counter is at the end of its range

    int nextInvoiceNo = 1;  // F, FV
    int nextProformaNo = 1; // FP, FPV
    int month = 1;          // of the moment the numbers were prepared
    int year = 2000;

    int sequenceFor(InvoiceKind kind) const { return kind.isProforma() ? nextProformaNo : nextInvoiceNo; }
    // The kind's number. One that would not fit the invoice number column is refused with the
    // counter's end (AppError): the range of a kind ends at its last number that fits, which for
    // a longer prefix or a two-digit month comes before the end of its counter.
    QString number(InvoiceKind kind) const;
};

class MonthlyInvoiceCounter
{
public:
    // Whether a stored invoice header already carries the number.
    using NumberTaken = std::function<bool(const QString& number)>;

    // Each sequence restarts at 1 when its counter's year is before this year or its month is
    // another month. A number that an invoice already carries (a lost counter file, a clock set
    // back) is skipped, for either prefix of its sequence, so a new invoice never shows another
    // invoice's lines. A sequence whose counter is at the end of its range (a count beyond 64 bits
    // included) is noNumberLeft: only its own kinds are refused, by number().
    static PreparedInvoiceNumbers prepare(const QDate& today, const NumberTaken& isTaken = {});
    // No := sequence, MoY and NoY := the month and year of `confirmed`, in the kind's file only.
    static void commit(InvoiceKind kind, int sequence, const QDate& confirmed);
};
