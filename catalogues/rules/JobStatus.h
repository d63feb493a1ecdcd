#pragma once

#include <QString>

// The words the job register stores in `_status` and `_stat_send`.
namespace JobStatus {

inline QString running()
{
    return QStringLiteral("Rozpoczęta");
} // its materials may change
inline QString finished()
{
    return QStringLiteral("Zakończona");
}
inline QString notSent()
{
    return QStringLiteral("Nie wysłane");
} // a new job's send status

} // namespace JobStatus
