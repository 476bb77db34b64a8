/*
 * Turns an .xlsx file's bytes into data the tests can check. unzip locates the
 * end-of-central-directory record, walks each central directory entry to its local header, and
 * returns every entry's bytes, using inflateRaw for deflated ones. sharedStrings builds the list
 * that worksheet uses to resolve cells of type "s". worksheet then reads the sheet XML in one
 * pass, filling rows, pane, autofilter and widths. isBold rereads the styles XML on each call, and
 * no function keeps state between calls.
 */
#pragma once

// Reading back an Excel workbook (.xlsx) in the tests, on Linux and under Wine alike: the entries
// of its zip file (through the central directory; stored or deflated, inflated with zlib), then
// the cells, pane, autofilter and column widths of its first worksheet and the bold of its styles.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zlib.h>

namespace workbook {

using namespace Qt::StringLiterals;

// Reads `size` bytes at `at` as a little-endian number, starting from the last byte: 50 4B 05 06
// read with size 4 gives 0x06054b50. It does not check bounds, so unzip checks each record's fixed
// length before reading from it.
inline quint32 little(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int k = size - 1; k >= 0; --k)
        value = value << 8 | static_cast<quint8>(bytes[at + k]);
    return value;
}

inline QByteArray inflateRaw(QByteArrayView deflated, qsizetype size)
{
    // The output is sized from the uncompressed size the entry records. Negative window bits
    // select raw deflate with no zlib header. The result is empty unless the stream ends after
    // exactly that many bytes.
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.total_out == static_cast<uLong>(size) ? out : QByteArray();
}

// The entries by name; empty when `zip` is not a zip file (without ZIP64) that this reads.
inline QMap<QString, QByteArray> unzip(const QByteArray &zip)
{
    QMap<QString, QByteArray> entries;
    // The end record is 22 bytes without its comment. Searching from the back finds the last
    // occurrence of the signature.
    qsizetype end = zip.lastIndexOf(QByteArrayView("PK\x05\x06"));
    if (end < 0 || end + 22 > zip.size())
        return {};
    // Offset 10 holds the total number of entries and offset 16 the central directory's start.
    const quint32 count = little(zip, end + 10, 2);
    qsizetype at = little(zip, end + 16, 4);
    for (quint32 k = 0; k < count; ++k) {
        if (at + 46 > zip.size() || little(zip, at, 4) != 0x02014b50)
            return {};
        const quint32 method = little(zip, at + 10, 2);
        const qsizetype packed = little(zip, at + 20, 4);
        const qsizetype size = little(zip, at + 24, 4);
        const qsizetype nameSize = little(zip, at + 28, 2);
        const qsizetype local = little(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameSize));
        // Steps past the 46 fixed bytes plus the name, extra field and comment lengths.
        at += 46 + nameSize + little(zip, at + 30, 2) + little(zip, at + 32, 2);
        if (local + 30 > zip.size() || little(zip, local, 4) != 0x04034b50)
            return {};
        // The data follows the local header's 30 bytes plus its own name and extra lengths, which
        // can differ from the central entry's.
        const qsizetype data = local + 30 + little(zip, local + 26, 2) + little(zip, local + 28, 2);
        if (data + packed > zip.size())
            return {};
        const QByteArrayView bytes = QByteArrayView(zip).sliced(data, packed);
        // Method 0 is stored and 8 is deflated. Any other method, like any bad offset above,
        // empties the whole result.
        if (method == 0)
            entries.insert(name, bytes.toByteArray());
        else if (method == 8)
            entries.insert(name, inflateRaw(bytes, size));
        else
            return {};
    }
    return entries;
}

struct Cell
{
    QString text;
    QString type; // "inlineStr" or "s" for text, "n" (or none) for a number, ...
    int style = 0;
};

struct Worksheet
{
    QList<QList<Cell>> rows; // by row and column from 0; a cell not in the file is empty
    QXmlStreamAttributes pane;
    QString autoFilter; // its range, "A1:K4"
    QList<double> widths;
};

// "C" -> 2, "AA" -> 26
inline int columnOf(QStringView reference)
{
    // Only capital letters count, so the row digits end the loop: "B3" gives 2, then returns 1.
    int column = 0;
    for (QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

inline QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Each si opens a new string, and every t inside it (rich-text runs) appends to it, so
        // list indices match shared-string indices.
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

inline Worksheet worksheet(const QByteArray &xml, const QStringList &shared = {})
{
    Worksheet sheet;
    QXmlStreamReader reader(xml);
    Cell *cell = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"pane") {
            sheet.pane = attributes;
        } else if (reader.name() == u"autoFilter") {
            sheet.autoFilter = attributes.value("ref"_L1).toString();
        } else if (reader.name() == u"col") {
            // Widths are appended up to max. A gap before this element's min therefore also takes
            // this width.
            const int last = attributes.value("max"_L1).toInt();
            while (sheet.widths.size() < last)
                sheet.widths.append(attributes.value("width"_L1).toDouble());
        } else if (reader.name() == u"row") {
            cell = nullptr;
            // r counts from 1. Rows are padded with empty lists so the index is r - 1, and later c
            // elements go to the last row added.
            const int row = attributes.value("r"_L1).toInt() - 1;
            while (sheet.rows.size() <= row)
                sheet.rows.append(QList<Cell>());
        } else if (reader.name() == u"c" && !sheet.rows.isEmpty()) {
            QList<Cell> &row = sheet.rows.last();
            const int column = columnOf(attributes.value("r"_L1));
            // Missing columns before this one are padded with empty cells.
            while (row.size() <= column)
                row.append(Cell());
            cell = &row[column];
            cell->type = attributes.value("t"_L1).toString();
            cell->style = attributes.value("s"_L1).toInt();
        } else if (cell && (reader.name() == u"t" || reader.name() == u"v")) {
            const QString text = reader.readElementText();
            cell->text += cell->type == u"s" ? shared.value(text.toInt()) : text;
        }
    }
    return sheet;
}

// Whether the cell style (an index into cellXfs) sets a bold font.
inline bool isBold(const QByteArray &stylesXml, int style)
{
    QXmlStreamReader reader(stylesXml);
    QList<bool> fonts;
    int xf = 0;
    bool inFonts = false;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // One bool per font, in order, so fontId indexes `fonts`. A b element marks bold unless
        // its val is "0".
        if (reader.isEndElement() && reader.name() == u"fonts")
            inFonts = false;
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"fonts")
            inFonts = true;
        else if (inFonts && reader.name() == u"font")
            fonts.append(false);
        else if (inFonts && reader.name() == u"b" && !fonts.isEmpty())
            fonts.last() = reader.attributes().value("val"_L1) != u"0";
        else if (reader.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && reader.name() == u"xf" && xf++ == style)
            return fonts.value(reader.attributes().value("fontId"_L1).toInt());
    }
    // A style past the last xf is not bold.
    return false;
}

} // namespace workbook
