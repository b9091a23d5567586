// SPDX-License-Identifier: GPL-3.0-or-later
#include "listfile.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zyklotag {

namespace {

// Windows-1252 puts characters that Latin-1 lacks (euro sign, typographic quotes and dashes,
// Š, Œ, Ž, Ÿ ...) on 27 of the bytes 0x80..0x9F. The other five are unassigned there and pass
// through as the Latin-1 control of the same value.
bool hasLatin1Form(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return true;
    switch (byte) {
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return false;
    }
}

// Where the first byte without a Latin-1 form stands, or npos. Such bytes only come in through
// the initials, so the text is looked at eight bytes at a time for any byte 0x80..0x9F, and
// only such a word byte by byte.
std::size_t firstWithoutLatin1Form(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // A zero byte here stands for a byte 0x80..0x9F there.
        const std::uint64_t x = (word & (0xE0 * ones)) ^ highs;
        if (((x - ones) & ~x & highs) == 0)
            continue;
        for (std::size_t j = i; j < i + 8; ++j) {
            if (!hasLatin1Form(static_cast<unsigned char>(text[j])))
                return j;
        }
    }
    for (; i < text.size(); ++i) {
        if (!hasLatin1Form(static_cast<unsigned char>(text[i])))
            return i;
    }
    return std::string_view::npos;
}

// Copies text to out with every LF as CR LF; out has room for twice the text.
char* copyWithCrLf(std::string_view text, char* out)
{
    for (;;) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        std::memcpy(out, text.data(), length);
        out += length;
        if (lineFeed == std::string_view::npos)
            return out;
        *out++ = '\r';
        *out++ = '\n';
        text.remove_prefix(lineFeed + 1);
    }
}

} // namespace

bool writeList(const ResultList& list, QIODevice& device)
{
    // A long run leaves a few hundred thousand records; handing them over in large pieces keeps
    // the number of checked writes small. The piece is filled through a plain pointer by whole
    // runs of bytes between line feeds: an append call per byte, and even a resize per record,
    // took most of the time of writing a long run.
    constexpr std::size_t pieceSize = 64 * 1024;
    std::string piece(pieceSize, '\0');
    std::size_t used = 0;
    const auto handOver = [&] {
        const bool written = used == 0 || device.write(piece.data(), qint64(used)) == qint64(used);
        used = 0;
        return written;
    };
    // A file device buffers; only its flush tells whether the bytes really went out.
    const auto flushed = [&] {
        auto* file = qobject_cast<QFileDevice*>(&device);
        return !file || file->flush();
    };

    for (const std::string_view record : list) {
        const std::size_t room = 2 * record.size(); // an LF gains a CR
        if (used + room > piece.size()) {
            if (!handOver())
                return false;
            if (room > piece.size())
                piece.resize(room);
        }
        const std::size_t stop = firstWithoutLatin1Form(record);
        used = std::size_t(copyWithCrLf(record.substr(0, stop), piece.data() + used) - piece.data());
        if (stop != std::string_view::npos) {
            // What came before the byte still goes out, as a text writer stopping there would
            // leave it; the caller decides whether to keep it.
            if (handOver())
                flushed();
            return false;
        }
    }
    return handOver() && flushed();
}

SaveStatus saveList(const ResultList& list, const QString& path)
{
    // QSaveFile would take an empty name for a temporary file in the working folder and fail
    // only at the rename.
    if (path.isEmpty())
        return SaveStatus::CannotOpen;

    QSaveFile out_file(path);
    // Writing straight into the existing file when its folder refuses a temporary file would
    // destroy the old content on any later failure; such a file counts as one that cannot be
    // opened instead.
    out_file.setDirectWriteFallback(false);
    if (!out_file.open(QIODevice::WriteOnly))
        return SaveStatus::CannotOpen;

    // Qt 6.4's commit() can report success after its own final flush failed on a full disk and
    // put a short file in place of the old one. writeList checks every write and flushes, so a
    // failure is known here and the new content is dropped before commit() could publish it.
    if (!writeList(list, out_file)) {
        out_file.cancelWriting();
        out_file.commit(); // after cancelWriting() this only deletes the temporary file
        return SaveStatus::WriteFailed;
    }
    return out_file.commit() ? SaveStatus::Written : SaveStatus::WriteFailed;
}

} // namespace zyklotag
