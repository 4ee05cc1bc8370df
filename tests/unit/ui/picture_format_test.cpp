/*
 * Table test of DetectPictureFormat, which names a picture's format from its leading bytes. Each
 * row of kFormatCases holds a test name, a short byte string and the expected format, and one
 * parameterised body compares the two. Near misses sit beside accepted headers, so a loosened
 * check shows up as a failing row.
 */
#include <gtest/gtest.h>

#include "ui/decode_picture.h"
#include "ui/picture_format.h"

namespace sfx::ui {
namespace {

struct FormatCase {
  const char* name;
  // A view with its own length, because most rows contain zero bytes at which a plain C string
  // would end.
  std::string_view bytes;
  PictureFormat format;
};

class DetectPictureFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(DetectPictureFormatTest, FirstBytesDecide) {
  EXPECT_EQ(DetectPictureFormat(GetParam().bytes), GetParam().format);
}

using namespace std::string_view_literals;
// The sv suffix takes the length from the literal, so "\0\0\1\0\1\0\0\0" stays eight bytes long.
constexpr FormatCase kFormatCases[] = {
    {"Bmp", "BM\0\0\0\0\0\0"sv, PictureFormat::kBmp},
    {"Jpeg", "\xFF\xD8\xFF\xE0\0\0\0\0"sv, PictureFormat::kJpeg},
    {"Png", "\x89PNG\r\n\x1a\n"sv, PictureFormat::kPng},
    {"Icon", "\0\0\1\0\1\0\0\0"sv, PictureFormat::kIco},
    {"Cursor", "\0\0\2\0\3\0\0\0"sv, PictureFormat::kCur},
    {"IconWithNoImages", "\0\0\1\0\0\0\0\0"sv, PictureFormat::kNone},
    {"IconOfType3", "\0\0\3\0\1\0\0\0"sv, PictureFormat::kNone},
    {"Gif87", "GIF87a\0\0"sv, PictureFormat::kGif},
    {"Gif89", "GIF89a\0\0"sv, PictureFormat::kGif},
    {"Gif88IsNothing", "GIF88a\0\0"sv, PictureFormat::kNone},
    {"Pcx256Version5", "\x0A\x05\x01\x08\0\0\0\0"sv, PictureFormat::kPcx256},
    {"Pcx256Version0", "\x0A\x00\x01\x08\0\0\0\0"sv, PictureFormat::kPcx256},
    {"Pcx256Version6IsNothing", "\x0A\x06\x01\x08\0\0\0\0"sv, PictureFormat::kNone},
    {"PcxMonoVersion3", "\x0A\x03\x01\x01\0\0\0\0"sv, PictureFormat::kPcxMono},
    {"PcxMonoVersion5IsNothing", "\x0A\x05\x01\x01\0\0\0\0"sv, PictureFormat::kNone},
    {"PcxUncompressedIsNothing", "\x0A\x05\x00\x08\0\0\0\0"sv, PictureFormat::kNone},
    // "BM" is tested first, so a file that is also a valid something else is a BMP.
    {"BmBeatsEverything", "BM\1\0\1\0\0\0"sv, PictureFormat::kBmp},
    {"SevenBytesOfBmp", "BM\0\0\0\0\0"sv, PictureFormat::kNone},
    {"Text", "hello th"sv, PictureFormat::kNone},
};

// The row name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, DetectPictureFormatTest, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sfx::ui
