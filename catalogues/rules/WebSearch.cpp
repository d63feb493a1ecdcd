/*
 * Builds search addresses on a single search page from a percent-encoded value and fixed
 * parameters.
 */
#include "catalogues/rules/WebSearch.h"

namespace WebSearch {

namespace {

QUrl searchPage(const QByteArray& encodedQuery)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.google.com"));
    url.setPath(QStringLiteral("/search"));
    // StrictMode takes the query as already encoded, so its percent escapes stand as they are.
    url.setQuery(QString::fromLatin1(encodedQuery), QUrl::StrictMode);
    return url;
}

QByteArray encoded(const QString& value)
{
    // toPercentEncoding leaves only unreserved characters as they are, so "&", "=", "#" and blanks
    // are all escaped.
    return QUrl::toPercentEncoding(value);
}

} // namespace

QUrl pageSearch(const QString& value)
{
    return searchPage("client=firefox-b-d&q=" + encoded(value));
}

QUrl imageSearch(const QString& value)
{
    return searchPage("q=" + encoded(value) +
                      "&client=firefox-b-d&source=lnms&tbm=isch&sa=X&biw=1536&bih=698&dpr=1.25");
}

} // namespace WebSearch
