#include "host/name_comparison.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "text/codepage.h"
#include "text/utf8_character.h"

namespace sfx::host {
namespace {

struct CasePair {
  char16_t lower;
  char16_t upper;
};

// Every unit outside ASCII whose upper case is also the upper case of a
// letter code page 936 holds, sorted. A name coming from the system may
// hold the partner that code page 936 lacks (Ā for ā, µ for μ).
constexpr CasePair kCasePairs[] = {
    {0x00B5, 0x039C},  // µ Μ
    {0x00E0, 0x00C0},  // à À
    {0x00E1, 0x00C1},  // á Á
    {0x00E8, 0x00C8},  // è È
    {0x00E9, 0x00C9},  // é É
    {0x00EA, 0x00CA},  // ê Ê
    {0x00EC, 0x00CC},  // ì Ì
    {0x00ED, 0x00CD},  // í Í
    {0x00F2, 0x00D2},  // ò Ò
    {0x00F3, 0x00D3},  // ó Ó
    {0x00F9, 0x00D9},  // ù Ù
    {0x00FA, 0x00DA},  // ú Ú
    {0x00FC, 0x00DC},  // ü Ü
    {0x0101, 0x0100},  // ā Ā
    {0x0113, 0x0112},  // ē Ē
    {0x011B, 0x011A},  // ě Ě
    {0x012B, 0x012A},  // ī Ī
    {0x0131, 0x0049},  // ı I
    {0x0144, 0x0143},  // ń Ń
    {0x0148, 0x0147},  // ň Ň
    {0x014D, 0x014C},  // ō Ō
    {0x016B, 0x016A},  // ū Ū
    {0x017F, 0x0053},  // ſ S
    {0x01CE, 0x01CD},  // ǎ Ǎ
    {0x01D0, 0x01CF},  // ǐ Ǐ
    {0x01D2, 0x01D1},  // ǒ Ǒ
    {0x01D4, 0x01D3},  // ǔ Ǔ
    {0x01D6, 0x01D5},  // ǖ Ǖ
    {0x01D8, 0x01D7},  // ǘ Ǘ
    {0x01DA, 0x01D9},  // ǚ Ǚ
    {0x01DC, 0x01DB},  // ǜ Ǜ
    {0x0251, 0x2C6D},  // ɑ Ɑ
    {0x0261, 0xA7AC},  // ɡ Ɡ
    {0x0345, 0x0399},  // ͅ Ι
    {0x03B1, 0x0391},  // α Α
    {0x03B2, 0x0392},  // β Β
    {0x03B3, 0x0393},  // γ Γ
    {0x03B4, 0x0394},  // δ Δ
    {0x03B5, 0x0395},  // ε Ε
    {0x03B6, 0x0396},  // ζ Ζ
    {0x03B7, 0x0397},  // η Η
    {0x03B8, 0x0398},  // θ Θ
    {0x03B9, 0x0399},  // ι Ι
    {0x03BA, 0x039A},  // κ Κ
    {0x03BB, 0x039B},  // λ Λ
    {0x03BC, 0x039C},  // μ Μ
    {0x03BD, 0x039D},  // ν Ν
    {0x03BE, 0x039E},  // ξ Ξ
    {0x03BF, 0x039F},  // ο Ο
    {0x03C0, 0x03A0},  // π Π
    {0x03C1, 0x03A1},  // ρ Ρ
    {0x03C2, 0x03A3},  // ς Σ
    {0x03C3, 0x03A3},  // σ Σ
    {0x03C4, 0x03A4},  // τ Τ
    {0x03C5, 0x03A5},  // υ Υ
    {0x03C6, 0x03A6},  // φ Φ
    {0x03C7, 0x03A7},  // χ Χ
    {0x03C8, 0x03A8},  // ψ Ψ
    {0x03C9, 0x03A9},  // ω Ω
    {0x03D0, 0x0392},  // ϐ Β
    {0x03D1, 0x0398},  // ϑ Θ
    {0x03D5, 0x03A6},  // ϕ Φ
    {0x03D6, 0x03A0},  // ϖ Π
    {0x03F0, 0x039A},  // ϰ Κ
    {0x03F1, 0x03A1},  // ϱ Ρ
    {0x03F5, 0x0395},  // ϵ Ε
    {0x0430, 0x0410},  // а А
    {0x0431, 0x0411},  // б Б
    {0x0432, 0x0412},  // в В
    {0x0433, 0x0413},  // г Г
    {0x0434, 0x0414},  // д Д
    {0x0435, 0x0415},  // е Е
    {0x0436, 0x0416},  // ж Ж
    {0x0437, 0x0417},  // з З
    {0x0438, 0x0418},  // и И
    {0x0439, 0x0419},  // й Й
    {0x043A, 0x041A},  // к К
    {0x043B, 0x041B},  // л Л
    {0x043C, 0x041C},  // м М
    {0x043D, 0x041D},  // н Н
    {0x043E, 0x041E},  // о О
    {0x043F, 0x041F},  // п П
    {0x0440, 0x0420},  // р Р
    {0x0441, 0x0421},  // с С
    {0x0442, 0x0422},  // т Т
    {0x0443, 0x0423},  // у У
    {0x0444, 0x0424},  // ф Ф
    {0x0445, 0x0425},  // х Х
    {0x0446, 0x0426},  // ц Ц
    {0x0447, 0x0427},  // ч Ч
    {0x0448, 0x0428},  // ш Ш
    {0x0449, 0x0429},  // щ Щ
    {0x044A, 0x042A},  // ъ Ъ
    {0x044B, 0x042B},  // ы Ы
    {0x044C, 0x042C},  // ь Ь
    {0x044D, 0x042D},  // э Э
    {0x044E, 0x042E},  // ю Ю
    {0x044F, 0x042F},  // я Я
    {0x0451, 0x0401},  // ё Ё
    {0x1C80, 0x0412},  // ᲀ В
    {0x1C81, 0x0414},  // ᲁ Д
    {0x1C82, 0x041E},  // ᲂ О
    {0x1C83, 0x0421},  // ᲃ С
    {0x1C84, 0x0422},  // ᲄ Т
    {0x1C85, 0x0422},  // ᲅ Т
    {0x1C86, 0x042A},  // ᲆ Ъ
    {0x1FBE, 0x0399},  // ι Ι
    {0x2170, 0x2160},  // ⅰ Ⅰ
    {0x2171, 0x2161},  // ⅱ Ⅱ
    {0x2172, 0x2162},  // ⅲ Ⅲ
    {0x2173, 0x2163},  // ⅳ Ⅳ
    {0x2174, 0x2164},  // ⅴ Ⅴ
    {0x2175, 0x2165},  // ⅵ Ⅵ
    {0x2176, 0x2166},  // ⅶ Ⅶ
    {0x2177, 0x2167},  // ⅷ Ⅷ
    {0x2178, 0x2168},  // ⅸ Ⅸ
    {0x2179, 0x2169},  // ⅹ Ⅹ
    {0x217A, 0x216A},  // ⅺ Ⅺ
    {0x217B, 0x216B},  // ⅻ Ⅻ
    {0xFF41, 0xFF21},  // ａ Ａ
    {0xFF42, 0xFF22},  // ｂ Ｂ
    {0xFF43, 0xFF23},  // ｃ Ｃ
    {0xFF44, 0xFF24},  // ｄ Ｄ
    {0xFF45, 0xFF25},  // ｅ Ｅ
    {0xFF46, 0xFF26},  // ｆ Ｆ
    {0xFF47, 0xFF27},  // ｇ Ｇ
    {0xFF48, 0xFF28},  // ｈ Ｈ
    {0xFF49, 0xFF29},  // ｉ Ｉ
    {0xFF4A, 0xFF2A},  // ｊ Ｊ
    {0xFF4B, 0xFF2B},  // ｋ Ｋ
    {0xFF4C, 0xFF2C},  // ｌ Ｌ
    {0xFF4D, 0xFF2D},  // ｍ Ｍ
    {0xFF4E, 0xFF2E},  // ｎ Ｎ
    {0xFF4F, 0xFF2F},  // ｏ Ｏ
    {0xFF50, 0xFF30},  // ｐ Ｐ
    {0xFF51, 0xFF31},  // ｑ Ｑ
    {0xFF52, 0xFF32},  // ｒ Ｒ
    {0xFF53, 0xFF33},  // ｓ Ｓ
    {0xFF54, 0xFF34},  // ｔ Ｔ
    {0xFF55, 0xFF35},  // ｕ Ｕ
    {0xFF56, 0xFF36},  // ｖ Ｖ
    {0xFF57, 0xFF37},  // ｗ Ｗ
    {0xFF58, 0xFF38},  // ｘ Ｘ
    {0xFF59, 0xFF39},  // ｙ Ｙ
    {0xFF5A, 0xFF3A},  // ｚ Ｚ
};

char16_t Upper(char16_t unit) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
  const auto* end = std::end(kCasePairs);
  const auto* it = std::lower_bound(std::begin(kCasePairs), end, unit,
                                    [](const CasePair& pair, char16_t u) { return pair.lower < u; });
  return it != end && it->lower == unit ? it->upper : unit;
}

std::optional<std::u16string> Cp936ToUtf16(std::string_view cp936) {
  const std::optional<std::string> utf8 = text::Cp936ToUtf8(cp936);
  if (!utf8) return std::nullopt;
  std::u16string units;
  for (std::size_t at = 0; at < utf8->size();) {
    const text::Utf8Character c = text::Utf8CharacterAt(*utf8, at);
    if (c.length == 0) return std::nullopt;
    if (c.codePoint >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c.codePoint));
    }
    at += c.length;
  }
  return units;
}

}  // namespace

std::u16string FoldedName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& unit : folded) unit = Upper(unit);
  return folded;
}

std::u16string FoldedName(std::string_view cp936) {
  if (std::optional<std::u16string> units = Cp936ToUtf16(cp936)) return FoldedName(std::u16string_view(*units));
  std::u16string escaped;
  for (const char byte : cp936) escaped.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(byte)));
  return escaped;
}

}  // namespace sfx::host
