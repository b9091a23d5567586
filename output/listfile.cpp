#include "listfile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>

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

} // namespace

bool writeList(const ResultList& list, QIODevice& device)
{
    // A long run leaves a few hundred thousand records; handing them over in large pieces keeps
    // the number of checked writes small.
    constexpr qsizetype pieceSize = 64 * 1024;
    QByteArray piece;
    piece.reserve(pieceSize + 2);
    const auto handOver = [&] {
        const bool written = piece.isEmpty() || device.write(piece) == piece.size();
        piece.truncate(0);
        return written;
    };
    // A file device buffers; only its flush tells whether the bytes really went out.
    const auto flushed = [&] {
        auto* file = qobject_cast<QFileDevice*>(&device);
        return !file || file->flush();
    };

    for (const std::string_view record : list) {
        // Room for every byte twice (an LF gains a CR), so the bytes go in through a plain
        // pointer: an append call per byte took most of the time of writing a long run.
        const qsizetype used = piece.size();
        piece.resize(used + 2 * qsizetype(record.size()));
        char* out = piece.data() + used;
        for (const char c : record) {
            const auto byte = static_cast<unsigned char>(c);
            if (!hasLatin1Form(byte)) {
                // What came before the byte still goes out, as a text writer stopping there would
                // leave it; the caller decides whether to keep it.
                piece.truncate(out - piece.constData());
                if (handOver())
                    flushed();
                return false;
            }
            if (c == '\n')
                *out++ = '\r';
            *out++ = c;
        }
        piece.truncate(out - piece.constData());
        if (piece.size() >= pieceSize && !handOver())
            return false;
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
