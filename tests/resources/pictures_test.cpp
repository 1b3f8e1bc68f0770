// The pictures are ours, one per toolbar command; the colour of each tells them apart well
// enough to catch a swapped or missing file.
#include "resources/pictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Opaque pixels of the picture whose hue lies in [from, to) degrees, saturated enough to count.
int huedPixels(const QImage& image, int from, int to)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.hsvSaturation() > 100 && c.hsvHue() >= from && c.hsvHue() < to)
                ++n;
        }
    return n;
}

TEST(Pictures, EachToolPictureIs16PixelsWithTransparencyAndItsColour)
{
    struct Picture {
        int index;
        int hueFrom, hueTo;  // the colour its name gives, such as the red of the red cross
    };
    const Picture pictures[] = {
        {0, 35, 55},    // open folder: yellow
        {1, 200, 230},  // floppy disk: blue
        {2, 35, 55},    // folder: yellow
        {3, 40, 60},    // magic wand: a golden star
        {4, 265, 290},  // purple box
        {5, 0, 10},     // red cross
        {6, 20, 40},    // orange floppy disk
        {7, 120, 150},  // microchip: a green die
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.index);
        const QIcon icon = resources::toolPicture(p.index);
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corner is transparent";
        EXPECT_GT(huedPixels(image, p.hueFrom, p.hueTo), 8);
    }
    EXPECT_TRUE(resources::toolPicture(8).isNull());
    EXPECT_TRUE(resources::toolPicture(-1).isNull());
}

TEST(Pictures, ProgramIconRenders)
{
    const QImage image = resources::programIcon().pixmap(16).toImage();
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_GT(huedPixels(image, 200, 230), 4) << "the blue lines of the page";
    EXPECT_GT(huedPixels(image, 20, 40), 4) << "the orange quill";
}

}  // namespace
