#pragma once

#include "store/MailAccount.h"

#include <QByteArray>
#include <QString>

// The machine's public IPv4 address from an IP-echo page over plain HTTP, or "" when it
// cannot be had (no connection, a time-out, a status other than 200, an answer of another form).
// Blocks the caller for at most about `timeoutMs`.
QString GetPublicIpAddress(const QString& endpoint = defaultPublicIpEndpoint, int timeoutMs = 5000);

// The address in an echo page's answer: the first line's text after "Current IP Address:" up
// to the next "<", trimmed, when it is a dotted quad; else "".
QString publicIpFromEchoPage(int httpStatus, const QByteArray& body);

// Four dot-separated parts of decimal digits, each 0 to 255 (leading zeros allowed).
bool isDottedQuad(const QString& text);
