#pragma once
// The private-use characters Windows' code page 936 holds: the rows GBK
// leaves to users (AAA1-AFFE, F8A1-FEFE, A140-A7A0) and the slots it leaves
// empty map to U+E000-U+E864, one to one. A converter that lacks them would
// refuse names and texts Windows takes, or show them as something else.
#include <optional>
#include <string>

namespace sfx::text {

// The private-use character of a pair, or nullopt when the pair is not one
// of those rows or slots.
std::optional<char32_t> PrivateUseOfPair(unsigned char lead, unsigned char trail);

// The two bytes of a private-use character, or nullopt outside U+E000-U+E864.
std::optional<std::string> PairOfPrivateUse(char32_t c);

}  // namespace sfx::text
