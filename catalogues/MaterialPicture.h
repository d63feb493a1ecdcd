#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A material's picture as the warehouse keeps it in `_graphic`:
//     int32 little-endian n | n bytes of the type name ("jpeg", "png") | the picture file's bytes
// The file's bytes are kept as they are (no re-encoding), so a JPEG keeps its quality.
class MaterialPicture
{
public:
    // Pictures of this many bytes or more are refused when loaded from a file.
    static constexpr qint64 MaxFileSize = 20000;

    MaterialPicture() = default; // no picture

    // A stored column. An empty column, a length prefix that does not fit the blob or a
    // type name that is no plain lower-case word gives an empty picture: never a crash.
    static MaterialPicture fromBlob(const QByteArray& blob);
    // A JPEG or PNG file chosen by the user. Throws AppError when it is too large (the
    // program's long-standing 20 KB message), cannot be read or is neither JPEG nor PNG.
    static MaterialPicture fromFile(const QString& path);

    QByteArray toBlob() const; // empty for no picture
    bool isEmpty() const { return m_data.isEmpty(); }
    const QString& typeName() const { return m_type; }
    const QByteArray& data() const { return m_data; }

    // The decoded picture; a null image when the bytes are not a picture of its type.
    QImage image() const;

    // Writes the picture in the format that the file name's extension names (the stored bytes
    // themselves when that is the picture's own format). Throws AppError on failure.
    void saveTo(const QString& path) const;

    static QString tooLargeMessage();

private:
    QString m_type;
    QByteArray m_data;
};
