// Writes hostile installers around a real stub, for the end-to-end test that
// runs each one under Wine, with what the installer must do with it as the
// portable core decides it here: the refusal box and its text, the licence
// page and its text, or the result code of the extraction. The stub under
// Wine must agree with the core on every one, and never crash.
//   craft_hostile_installers STUB OUT_DIR
// writes OUT_DIR/NN.exe and OUT_DIR/cases.tsv, one line per installer:
//   FILE <tab> refuse|licence|install <tab> EXPECTED <tab> WHAT
// EXPECTED is the box's or the page's text (UTF-8, lines joined by "\n"),
// or the extraction's result code.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package/package_writer.h"
#include "host/file_system.h"
#include "support/zip_builder.h"
#include "text/codepage.h"
#include "unzip/extract_all.h"

namespace {

namespace fs = std::filesystem;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ZipEntrySpec;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Utf8(const std::string& cp936) {
  const std::string out = sfx::text::Cp936ToUtf8Lossy(cp936);
  std::string joined;
  for (char c : out) {
    if (c == '\r') continue;
    joined += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return joined;
}

std::uint32_t Le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}
void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

class Catalogue {
 public:
  Catalogue(std::string stub, fs::path out) : stub_(std::move(stub)), out_(std::move(out)) {
    overlay_ = sfx::package::OverlayOffset(stub_).value_or(stub_.size());
  }

  std::string Installer(const sfx::package::PackageSettings& settings, const std::string& zip) const {
    return stub_ + std::string(sfx::package::WrapBlock(sfx::package::BuildPackage(settings, zip)));
  }
  std::size_t Overlay() const { return overlay_; }

  // What the installer shows before any page: a refusal or the licence.
  void Started(const std::string& what, const std::string& image) {
    const std::string file = Next();
    const auto block = sfx::package::FindPackage(sfx::ByteView(image));
    const auto loaded = sfx::package::LoadPackage(block.value_or(sfx::ByteView{}), file);
    if (const auto* error = std::get_if<sfx::package::LoadError>(&loaded)) {
      Write(file, image, "refuse", Utf8(error->message), what);
    } else {
      Write(file, image, "licence", Utf8(std::get<sfx::package::PackageSettings>(loaded).licenceText), what);
    }
  }

  // A sound package whose archive is hostile: the result code the core's
  // extraction gives in a scratch folder of its own.
  void Installed(const std::string& what, const std::string& zip) {
    const std::string file = Next();
    const fs::path scratch = out_ / "scratch" / file;
    fs::remove_all(scratch);
    fs::create_directories(scratch / "out");
    std::ofstream(scratch / "archive.zip", std::ios::binary) << zip;
    const std::int32_t result =
        sfx::unzip::ExtractAll(sfx::host::RealFileSystem(), (scratch / "archive.zip").string(),
                               (scratch / "out").string(), [](std::int32_t) { return true; });
    fs::remove_all(out_ / "scratch");
    sfx::package::PackageSettings settings;
    settings.softwareName = "Hostile";
    settings.licenceTitle = "Hostile";
    settings.installTitle = "Hostile Install";
    Write(file, Installer(settings, zip), "install", std::to_string(result), what);
  }

 private:
  std::string Next() {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.exe", ++count_);
    return name;
  }
  void Write(const std::string& file, const std::string& image, const char* kind, const std::string& expected,
             const std::string& what) {
    std::ofstream(out_ / file, std::ios::binary) << image;
    std::ofstream(out_ / "cases.tsv", std::ios::app) << file << '\t' << kind << '\t' << expected << '\t' << what
                                                      << '\n';
  }

  std::string stub_;
  fs::path out_;
  std::size_t overlay_ = 0;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: craft_hostile_installers STUB OUT_DIR\n", stderr);
    return 2;
  }
  const std::string stub = ReadAll(argv[1]);
  if (!sfx::package::OverlayOffset(stub)) {
    std::fputs("craft_hostile_installers: the stub is no PE image\n", stderr);
    return 2;
  }
  const fs::path out = argv[2];
  fs::create_directories(out);
  fs::remove(out / "cases.tsv");
  Catalogue c(stub, out);

  sfx::package::PackageSettings plain;
  plain.softwareName = "Hostile";
  const std::string zip = BuildZip({FolderEntry("Hostile/"), FileEntry("Hostile/a.txt", "hello")});
  const std::string sound = c.Installer(plain, zip);
  const std::size_t block = c.Overlay();

  // The package block cut at every section: its count, its length, the
  // package's first tag, inside the archive, one byte before its end.
  const std::string package(sound.substr(block + 8));
  for (const std::size_t cut : {block + 2, block + 6, block + 8 + 5, block + 8 + package.size() / 2, sound.size() - 1}) {
    c.Started("the package cut " + std::to_string(cut - block) + " bytes into its block", sound.substr(0, cut));
  }
  {
    std::string image = sound;
    PutLe32(image, block + 4, 0xFFFFFFFFu);
    c.Started("a block length of 0xFFFFFFFF", image);
    PutLe32(image, block + 4, static_cast<std::uint32_t>(package.size() + 1));
    c.Started("a block length one byte past the end", image);
    PutLe32(image, block + 4, 0);
    c.Started("a block length of 0", image);
  }
  // PE headers the system loader accepts but the package's search reads
  // too: a certificate directory that points far past the end (a signature
  // goes after the block), and bytes after the block as a signature leaves
  // them. Damage the loader itself refuses never reaches the installer.
  {
    const std::size_t pe = Le32(sound, 0x3C);
    const bool pe32plus = static_cast<unsigned char>(sound[pe + 24]) == 0x0B && sound[pe + 25] == 0x02;
    const std::size_t directories = pe + 24 + (pe32plus ? 112 : 96);
    std::string image = sound;
    PutLe32(image, directories + 4 * 8, 0xFFFFFF00u);
    PutLe32(image, directories + 4 * 8 + 4, 0x1000);
    c.Started("a certificate directory pointing far past the end", image);
    c.Started("a signature's bytes after the block", sound + std::string(4096, '\x5A'));
  }
  {
    std::string image = sound;
    image[image.size() - 40] ^= 0x01;
    c.Started("one byte of the package changed", image);
    sfx::package::PackageSettings tagged = plain;
    tagged.licenceText = "before " + std::string(sfx::package::tags::kLicenceTextEnd) + " after";
    c.Started("the licence text's end tag inside the licence text", c.Installer(tagged, zip));
    tagged = plain;
    tagged.licenceText = std::string(sfx::package::tags::kArchiveStart) + "x";
    c.Started("the archive's start tag inside the licence text", c.Installer(tagged, zip));
    c.Started("an archive that is no ZIP", c.Installer(plain, "this is not an archive"));
    c.Started("an empty archive", c.Installer(plain, ""));
  }

  // Archives whose entries are hostile, installed by a sound package.
  const auto with = [](std::vector<ZipEntrySpec> entries) { return BuildZip(entries); };
  c.Installed("an entry that climbs out with ../", with({FileEntry("../evil-climb.txt", "x")}));
  c.Installed("an entry that climbs out with ..\\", with({FileEntry("..\\evil-back.txt", "x")}));
  c.Installed("an entry with a leading separator", with({FileEntry("/evil-root.txt", "x")}));
  c.Installed("an entry with a drive", with({FileEntry("C:/evil-drive.txt", "x")}));
  c.Installed("an entry named after a device", with({FolderEntry("app/"), FileEntry("app/CON", "x")}));
  c.Installed("an entry named after a device with an extension", with({FileEntry("aux.txt", "x")}));
  {
    ZipEntrySpec e = FileEntry("zip64.txt", "x");
    e.centralExtra = sfx::testing::ExtraBlock('\x01', '\0', std::string(8, '\x01'));
    c.Installed("an entry with ZIP64 fields", with({e}));
  }
  {
    ZipEntrySpec e = FileEntry("bomb.txt", std::string(8 << 20, 'b'));
    e.claimedSize = 100;
    c.Installed("a deflate bomb declared at 100 bytes", with({e}));
  }
  {
    ZipEntrySpec e = FileEntry("crc.txt", std::string(1000, 'd'));
    e.corruptCrc = true;
    c.Installed("an entry whose CRC-32 does not match", with({e}));
  }
  {
    std::string cut = BuildZip({FileEntry("cut.txt", sfx::testing::RawDeflateWithoutEnd(std::string(4000, 'c')), 99)});
    cut[8] = 8;  // deflated, in the local header and the central record
    cut[cut.find("PK\x01\x02") + 10] = 8;
    c.Installed("a deflate stream cut before its last block", cut);
  }
  c.Installed("a sound archive", zip);
  return 0;
}
