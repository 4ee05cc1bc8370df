// sfxkit list FILE: the entries of the ZIP inside an installer (or of a
// plain ZIP file) as the installer's entry reader describes them.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "archive_source.h"
#include "commands.h"
#include "host/file_system.h"
#include "text/codepage.h"
#include "unzip/file_times.h"
#include "unzip/zip_entry_reader.h"

namespace sfx::packer {
namespace {

constexpr const char* kUsage = "usage: sfxkit list FILE\n"
                               "  Lists the entries of the ZIP inside installer FILE (or of the plain ZIP FILE):\n"
                               "  attributes (D folder, R read-only, H hidden, S system, A archive), last-write\n"
                               "  time (UTC), sizes and names, as the installer reads them.\n";

// Always five characters in fixed positions, so the column lines up: a read-only folder gives
// "DR---".
std::string AttributeLetters(std::uint32_t a) {
  std::string s;
  s += (a & host::kAttrDirectory) ? 'D' : '-';
  s += (a & host::kAttrReadOnly) ? 'R' : '-';
  s += (a & host::kAttrHidden) ? 'H' : '-';
  s += (a & host::kAttrSystem) ? 'S' : '-';
  s += (a & host::kAttrArchive) ? 'A' : '-';
  return s;
}

// Ticks are 100 ns units counted from 1601, and the subtracted constant is the number of seconds
// from then to 1970. So 116444736000000000 ticks give 11644473600 - 11644473600 = 0, printed as
// 1970-01-01 00:00:00.
std::string FormatTime(const host::FileTime& t) {
  // Zero stands for no time; the dashes are as wide as a formatted time.
  if (t.ticks == 0) return "-------------------";
  // The cast to a signed type comes before the subtraction, so times before 1970 become negative
  // instead of wrapping round.
  const auto seconds = static_cast<std::int64_t>(t.ticks / 10'000'000) - 11'644'473'600LL;
  const unzip::CalendarTime c = unzip::UnixTimeToCalendar(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return buf;
}

// A name as text a terminal shows and never obeys: control characters
// (escape sequences among them) and DEL written as \xNN, a backslash doubled.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", b);
      out += esc;
    } else if (c == '\\') {
      // Doubling keeps the output unambiguous: an escape byte prints as \x1B, while a name that
      // really contains those four characters prints as \\x1B.
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int CommandList(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  auto source = ArchiveSource::Open(args[0], &error);
  if (!source) {
    std::fprintf(stderr, "sfxkit: %s\n", error.c_str());
    return 2;
  }
  unzip::ZipEntryReader reader(host::RealFileSystem());
  // From here on failures return 1, because the file was found but its ZIP is bad; the earlier
  // exits return 2.
  if (reader.OpenArchive(source->archivePath()) != unzip::kReaderOk) {
    std::fprintf(stderr, "sfxkit: %s: the ZIP archive cannot be opened\n", args[0].c_str());
    return 1;
  }
  std::printf("%-5s  %-19s  %12s  %12s  %s\n", "attr", "written (UTC)", "size", "compressed", "name");
  unzip::ZipEntryInfo info;
  // Declared outside the loop because it ends up as the entry count: with three entries, index 3
  // is the first one past the end. An empty archive prints 0 entries.
  std::int32_t index = 0;
  std::uint64_t total = 0;
  for (;; ++index) {
    const int code = reader.GetEntryInfo(index, info);
    // The normal way out, so it has to be tested before other codes are treated as errors.
    if (code == unzip::kIndexPastEnd) break;
    if (code != unzip::kReaderOk) {
      // Rows already printed stay on the screen, but the totals line is not reached.
      std::fprintf(stderr, "sfxkit: entry %d cannot be read (reader code 0x%X); the installer stops there\n",
                   index, static_cast<unsigned>(code));
      return 1;
    }
    total += info.uncompressedSize;
    // The name is converted before it is escaped. In code page 936 the second byte of a character
    // can be 0x5C, the backslash, and escaping first would split such characters.
    std::printf("%-5s  %s  %12" PRIu64 "  %12" PRIu64 "  %s\n", AttributeLetters(info.attributes).c_str(),
                FormatTime(info.writeTime).c_str(), info.uncompressedSize, info.compressedSize,
                Printable(text::Cp936ToUtf8Lossy(info.name)).c_str());
  }
  std::printf("%d entries, %" PRIu64 " bytes\n", index, total);
  return 0;
}

}  // namespace sfx::packer
