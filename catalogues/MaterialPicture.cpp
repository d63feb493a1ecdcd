/*
 * Converts a material picture between the stored column blob, a file the user picks and a decoded
 * image. fromBlob and toBlob read and write a little-endian length, the type name and then the raw
 * file bytes. fromFile checks the file's size and format before it keeps the bytes unchanged.
 * image and saveTo decode those bytes, and saveTo writes them out as they are when the target
 * extension names the picture's own format.
 */
#include "catalogues/MaterialPicture.h"

#include "store/AppError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

namespace {

// Longer type names do not occur; a larger prefix means the column is no picture of ours.
constexpr qint32 MaxTypeNameLength = 16;

// Accepts only a non-empty run of lower-case ASCII letters and digits, so "png" passes while "PNG"
// or "image/png" fails.
bool isPlainTypeName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The name stored for a format: the first file extension of the format, lower case.
QString storedTypeName(const QByteArray& readerFormat)
{
    // Both "jpg" and "JPEG" give "jpeg". Any other format, such as "gif", gives an empty name,
    // which the callers treat as unsupported.
    const QByteArray f = readerFormat.toLower();
    if (f == "jpeg" || f == "jpg")
        return QStringLiteral("jpeg");
    if (f == "png")
        return QStringLiteral("png");
    return {};
}

} // namespace

QString MaterialPicture::tooLargeMessage()
{
    return QStringLiteral("Plik graficzny *.jpg nie może przekraczać 20KB. Wybrany plik jest większy.");
}

MaterialPicture MaterialPicture::fromBlob(const QByteArray& blob)
{
    MaterialPicture picture;
    if (blob.size() < 4)
        return picture;
    const qint32 nameLength = qFromLittleEndian<qint32>(blob.constData());
    // For example, a blob starting 03 00 00 00 'p' 'n' 'g' has nameLength 3. A length that is
    // zero, negative, over 16 or longer than the bytes after the prefix gives the empty picture.
    if (nameLength <= 0 || nameLength > MaxTypeNameLength || nameLength > blob.size() - 4)
        return picture;
    const QByteArray name = blob.mid(4, nameLength);
    const QByteArray data = blob.mid(4 + nameLength);
    if (!isPlainTypeName(name) || data.isEmpty())
        return picture;
    picture.m_type = QString::fromLatin1(name);
    picture.m_data = data;
    return picture;
}

MaterialPicture MaterialPicture::fromFile(const QString& path)
{
    const QFileInfo info(path);
    // The size is checked before the file is read, so a large file is never loaded; 20000 bytes or
    // more is refused.
    if (info.exists() && info.size() >= MaxFileSize)
        throw AppError(tooLargeMessage());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można otworzyć pliku %1.").arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.size() >= MaxFileSize) // the file grew after the size was read
        throw AppError(tooLargeMessage());

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is read from the contents, not the file name, and a full decode then confirms
    // that the bytes are a usable image.
    const QString type = storedTypeName(reader.format());
    if (type.isEmpty() || reader.read().isNull())
        throw AppError(QStringLiteral("Plik %1 nie jest obrazkiem JPEG ani PNG.").arg(path));

    MaterialPicture picture;
    picture.m_type = type;
    picture.m_data = bytes;
    return picture;
}

QByteArray MaterialPicture::toBlob() const
{
    if (isEmpty())
        return {};
    const QByteArray name = m_type.toLatin1();
    QByteArray blob(4, '\0');
    qToLittleEndian<qint32>(qint32(name.size()), blob.data());
    return blob + name + m_data;
}

QImage MaterialPicture::image() const
{
    if (isEmpty())
        return {};
    QImage image;
    image.loadFromData(m_data, m_type.toLatin1().constData());
    return image;
}

void MaterialPicture::saveTo(const QString& path) const
{
    const QString failed = QStringLiteral("Nie można zapisać zdjęcia do pliku %1.").arg(path);
    if (isEmpty())
        throw AppError(failed);
    const QString wanted = storedTypeName(QFileInfo(path).suffix().toLatin1());
    if (!wanted.isEmpty() && wanted == m_type) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_data) != m_data.size() || !file.commit())
            throw AppError(failed);
        return;
    }
    const QImage picture = image();
    if (picture.isNull() || !picture.save(path))
        throw AppError(failed);
}
