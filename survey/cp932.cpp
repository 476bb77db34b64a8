#include "cp932.h"

// CP932 takes a mapping table of some 8,000 pairs. Every system the program is built for carries
// one that it keeps right (Windows has it as code page 932, glibc as the CP932 converter of
// iconv), so the program uses the system's rather than a copy of its own. Windows has no iconv
// and glibc no code pages, hence one branch per system, here and nowhere else.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

#include <climits>

namespace jsic {

#ifdef _WIN32

std::optional<QString> decodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    // The call takes an int length; a CSV file of 2 GB is not something the program reads.
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes the call fail instead of putting U+30FB or "?" in the place of
    // bytes that are no character.
    const int length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()),
                            length) != length)
        return std::nullopt;
    return text;
}

#else

namespace {

class Converter
{
public:
    Converter() : m_handle(iconv_open(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE", "CP932")) {}
    ~Converter()
    {
        if (isOpen())
            iconv_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

} // namespace

std::optional<QString> decodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    Converter converter;
    if (!converter.isOpen())
        return std::nullopt;

    // Every CP932 character, of one byte or two, is one UTF-16 unit: the text is at most as long
    // as the bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data()); // iconv never writes through it
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    // EILSEQ is a byte sequence that is no character, EINVAL one cut off at the end; either way the
    // bytes are not CP932.
    if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    if (iconv(converter.handle(), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    text.truncate(text.size() - static_cast<qsizetype>(outLeft / sizeof(char16_t)));
    return text;
}

#endif

} // namespace jsic
