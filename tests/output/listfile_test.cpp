#include "listfile.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace zyklotag {
namespace {

TEST(WriteList, WritesLineFeedsAsCrLf)
{
    ResultList list;
    list.append("a\n\n");
    list.append("b");
    list.append("c\n");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(writeList(list, buffer));
    EXPECT_EQ(bytes.toStdString(), "a\r\n\r\nbc\r\n");
}

} // namespace
} // namespace zyklotag
