/*
 * Chains MD5 rounds, each hashing the text of the round before plus its digest, and joins pieces
 * of the results.
 */
#include "package/integrity_text.h"

#include "package/md5.h"
#include "sfxkit/integrity_salt.h"

namespace sfx::package {

AnsiText ComputeIntegrityText(ByteView installData) { return IntegrityTextFromDigest(Md5Hex(installData)); }

AnsiText IntegrityTextFromDigest(const AnsiText& d1) {
  const AnsiText a = text::Right(d1, 6);
  const AnsiText s1 = AnsiText(kIntegritySalt) + d1 + a;
  const AnsiText d2 = Md5Hex(s1);
  const AnsiText b = text::Right(d2, 10);
  // The second digest goes in twice; dropping one changes the result.
  const AnsiText s2 = s1 + d2 + d2;
  const AnsiText d3 = Md5Hex(s2);
  // 6 + 10 + 32 + 6 makes 54.
  return a + b + d3 + text::Right(d3, 6);
}

}  // namespace sfx::package
