// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/testsupport.h"

#include <QFile>

#include <chrono>

namespace zyklotag::test {

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray fileBytes(const QString& path)
{
    return readFile(path).value_or("<fehlt>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // write() may only fill QFile's buffer, so flush() brings a late failure into the result; a
    // short write or -1 fails the comparison.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray golden(const char* name)
{
    return fileBytes(QStringLiteral(ZYKLOTAG_TEST_DATA "/") + QLatin1String(name));
}

LocalDateTime workedExampleNow()
{
    using namespace std::chrono;
    return {year(2019) / September / 11, hours(10)};
}

const Clock& workedExampleClock()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const FixedClock clock{workedExampleNow()};
    return clock;
}

} // namespace zyklotag::test

// GoogleTest finds these by argument-dependent lookup, so they must share the Qt types' namespace
// where Qt was built with one.
QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

QT_END_NAMESPACE
