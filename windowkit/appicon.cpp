// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/appicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <array>

namespace zyklotag {

namespace {

// The sizes drawn for small places (res/zyklotag-N.png, rendered from res/zyklotag.svg), the
// ones the window system is handed; the largest picture serves every size above them.
constexpr std::array<int, 4> smallSides = {16, 32, 48, 64};
constexpr int largeSide = 256;

class AppIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        return size.boundedTo(QSize(largeSide, largeSide));
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QList<QSize> sizes;
        for (const int side : smallSides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        const QSize wanted = actualSize(size, mode, QIcon::Off);
        if (wanted.isEmpty())
            return {};
        const int side = qMax(wanted.width(), wanted.height());
        const QImage& source = picture(side);
        QPixmap result = QPixmap::fromImage(
            source.size() == wanted ? source : source.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        return result;
    }

    QIconEngine* clone() const override { return new AppIconEngine(*this); }
    QString key() const override { return QStringLiteral("zyklotag-app-icon"); }

private:
    // The smallest picture at least side pixels wide, decoded the first time any icon of the
    // program needs it: the application's and each window's are copies of one picture.
    static const QImage& picture(int side)
    {
        static std::array<QImage, smallSides.size() + 1> pictures;
        std::size_t index = 0;
        while (index < smallSides.size() && smallSides[index] < side)
            ++index;
        QImage& image = pictures[index];
        if (image.isNull()) {
            image =
                QImage(index < smallSides.size() ? QStringLiteral(":/zyklotag/zyklotag-%1.png").arg(smallSides[index])
                                                 : QStringLiteral(":/zyklotag/zyklotag.png"));
        }
        return image;
    }
};

} // namespace

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}

} // namespace zyklotag
