#pragma once
#include "text/ansi_text.h"

namespace sfx::package {

// The 54-character integrity text of the install data: three salted MD5
// rounds, each over the lowercase hex of the one before.
AnsiText ComputeIntegrityText(ByteView installData);

// The same text from the lowercase hex MD5 of the install data, for a
// caller that hashed it already.
AnsiText IntegrityTextFromDigest(const AnsiText& installDataHex);

}  // namespace sfx::package
