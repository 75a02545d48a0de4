/*
 * Compares text gathered by FixedPitchText with the same text drawn by QPainter::drawText, pixel
 * by pixel on in-memory images. Pieces are added with their baseline positions, stay pending, and
 * reach the painter in one flush. Fonts and characters the class does not handle must be refused,
 * so that a caller can fall back to the ordinary layout.
 */
#include "qt/fixed_pitch_text.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace ruvize {
namespace {

// The style hint and fixed pitch steer Qt to a similar font where the named one is not installed.
QFont listingFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

// A new QImage has undefined contents; without the fill two pages could differ where nothing was
// drawn.
QImage blankPage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const std::vector<std::string> kLines = {
    "N40     G01     X17.842 Y12.386 Z82.660 F843",
    "( Material 0  Length 80.000000  Width 80.000000 )",
    "  leading and trailing spaces  ",
    "!\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~",
};

// The lines drawn as a listing gathers them and as the painter lays them out look the same, at
// the printer's size of the code font and at a screen's.
TEST(FixedPitchText, LooksAsTheLaidOutText)
{
    for (int pixelSize : {183, 13}) {
        SCOPED_TRACE(pixelSize);
        // Size 13 gives 13 * 3 / 2 = 19, so the four baselines are at 19, 38, 57 and 76 on a page
        // 95 high. The extra line height leaves room for descenders.
        const int lineHeight = pixelSize * 3 / 2;
        const int width = pixelSize * 60;
        const int height = lineHeight * static_cast<int>(kLines.size() + 1);
        QImage laidOut = blankPage(width, height);
        QImage gathered = blankPage(width, height);
        {
            // Each painter has its own block because it must be finished before its image is
            // compared.
            QPainter painter(&laidOut);
            painter.setFont(listingFont(pixelSize));
            for (std::size_t i = 0; i < kLines.size(); ++i)
                painter.drawText(QPointF(7, lineHeight * static_cast<int>(i + 1)),
                                 QString::fromStdString(kLines[i]));
        }
        {
            QPainter painter(&gathered);
            painter.setFont(listingFont(pixelSize));
            std::optional<FixedPitchText> text = FixedPitchText::forFont(painter.font());
            ASSERT_TRUE(text);
            for (std::size_t i = 0; i < kLines.size(); ++i)
                ASSERT_TRUE(text->add(QPointF(7, lineHeight * static_cast<int>(i + 1)), kLines[i]));
            EXPECT_TRUE(text->pending());
            text->flush(painter);
            EXPECT_FALSE(text->pending());
        }
        // Two empty pages would also be equal, so this makes sure that something was drawn.
        EXPECT_NE(laidOut, blankPage(width, height));
        EXPECT_EQ(gathered, laidOut);
    }
}

TEST(FixedPitchText, LeavesOtherTextToTheLayout)
{
    QFont proportional(QStringLiteral("Liberation Sans"));
    proportional.setPixelSize(40);
    EXPECT_FALSE(FixedPitchText::forFont(proportional));

    std::optional<FixedPitchText> text = FixedPitchText::forFont(listingFont(40));
    ASSERT_TRUE(text);
    ASSERT_TRUE(text->add(QPointF(0, 40), "G01"));
    // A character outside printable ASCII anywhere in a piece: none of the piece is gathered,
    // what was gathered before stays.
    const std::vector<std::string> others = {"X1\tY2", "(\xC3\x98 6 mm)", "F100\n",
                                             std::string("N1\0", 3)};
    // The pieces hold a tab, bytes above 127, a newline and a NUL; the last needs its explicit
    // length to keep the NUL.
    for (const std::string &piece : others) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(text->add(QPointF(0, 80), piece));
    }
    QImage onlyG01 = blankPage(400, 100);
    QImage expected = blankPage(400, 100);
    {
        // No font is set on this painter: the gathered text brings the one it was made for.
        QPainter painter(&onlyG01);
        text->flush(painter);
    }
    {
        QPainter painter(&expected);
        painter.setFont(listingFont(40));
        painter.drawText(QPointF(0, 40), QStringLiteral("G01"));
    }
    EXPECT_EQ(onlyG01, expected);

    // The object can be used again after a flush, and discard() drops what is pending without
    // drawing it.
    text->add(QPointF(0, 40), "G01");
    text->discard();
    EXPECT_FALSE(text->pending());
}

} // namespace
} // namespace ruvize
