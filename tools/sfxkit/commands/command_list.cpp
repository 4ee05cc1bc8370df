// sfxkit list FILE: the entries of the ZIP inside an installer (or of a
// plain ZIP file) as the installer's entry reader describes them.
#include <CLI/CLI.hpp>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "archive_source.h"
#include "commands.h"
#include "console.h"
#include "host/file_system.h"
#include "json_output.h"
#include "text/codepage.h"
#include "unzip/file_times.h"
#include "unzip/zip_entry_reader.h"

namespace sfx::packer {
namespace {

// Gives five places in a fixed order, with '-' for a flag that is not set, so the column lines up:
// a hidden folder reads "D-H--".
std::string AttributeLetters(std::uint32_t a) {
  std::string s;
  s += (a & host::kAttrDirectory) ? 'D' : '-';
  s += (a & host::kAttrReadOnly) ? 'R' : '-';
  s += (a & host::kAttrHidden) ? 'H' : '-';
  s += (a & host::kAttrSystem) ? 'S' : '-';
  s += (a & host::kAttrArchive) ? 'A' : '-';
  return s;
}

std::string FormatTime(const host::FileTime& t, bool iso) {
  // Zero ticks stands for no recorded time: empty in the JSON, dashes filling the column in the
  // lines.
  if (t.ticks == 0) return iso ? "" : "-------------------";
  // Ticks are 100 ns steps from 1601, turned into whole seconds from 1970: 116444736000000000 /
  // 10000000 - 11644473600 = 0, which is 1970-01-01 00:00:00. The cast comes before the
  // subtraction so that an earlier time goes negative instead of wrapping.
  const auto seconds = static_cast<std::int64_t>(t.ticks / 10'000'000) - 11'644'473'600LL;
  const unzip::CalendarTime c = unzip::UnixTimeToCalendar(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, iso ? "%04d-%02d-%02dT%02d:%02d:%02dZ" : "%04d-%02d-%02d %02d:%02d:%02d", c.year,
                c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

// A name as text a terminal shows and never obeys: control characters
// (escape sequences among them) and DEL written as \xNN, a backslash doubled.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    // Where plain char is signed, the bytes of a non-ASCII letter are negative and would pass for
    // control characters below 0x20.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", b);
      out += esc;
    } else if (c == '\\') {
      // Doubling keeps a name that really holds the four characters \x1B apart from an escape
      // character written that way.
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

int List(const FileRequest& r) {
  Failure failure;
  auto source = ArchiveSource::Open(r.file, &failure);
  if (!source) return r.Refuse(failure);
  unzip::ZipEntryReader reader(*source);
  if (reader.OpenArchive(ArchiveSource::archivePath()) != unzip::kReaderOk)
    return r.Refuse(Failure::Damaged(r.file + ": the ZIP archive cannot be opened", r.file));
  auto doc = JsonDocument();
  doc["file"] = r.file;
  // `entries` refers into `doc`, and ordered_json keeps its members in a vector that may move them
  // as it grows. No key may be added to `doc` while `entries` is in use, so the total waits until
  // the loop is over.
  auto& entries = doc["entries"] = nlohmann::ordered_json::array();
  if (!r.json) std::printf("%-5s  %-19s  %12s  %12s  %s\n", "attr", "written (UTC)", "size", "compressed", "name");
  unzip::ZipEntryInfo info;
  std::int32_t index = 0;
  std::uint64_t total = 0;
  for (;; ++index) {
    const int code = reader.GetEntryInfo(index, info);
    if (code == unzip::kIndexPastEnd) break;
    if (code != unzip::kReaderOk) {
      char why[160];
      std::snprintf(why, sizeof why, "entry %d cannot be read (reader code 0x%X); the installer stops there", index,
                    static_cast<unsigned>(code));
      // Lines already printed stay above the failure; in JSON mode nothing has been printed yet,
      // so the failure document is the only one.
      return r.Refuse(Failure::Damaged(r.file + ": " + why, r.file));
    }
    total += info.uncompressedSize;
    const std::string name = text::Cp936ToUtf8Lossy(info.name);
    if (r.json) {
      // The name goes in without Printable, since the JSON writer escapes control characters and
      // backslashes itself.
      entries.push_back({{"name", name},
                         {"attributes", AttributeLetters(info.attributes)},
                         {"folder", (info.attributes & host::kAttrDirectory) != 0},
                         {"written", FormatTime(info.writeTime, true)},
                         {"size", info.uncompressedSize},
                         {"compressedSize", info.compressedSize}});
    } else {
      std::printf("%-5s  %s  %12" PRIu64 "  %12" PRIu64 "  %s\n", AttributeLetters(info.attributes).c_str(),
                  FormatTime(info.writeTime, false).c_str(), info.uncompressedSize, info.compressedSize, Printable(name).c_str());
    }
  }
  if (r.json) {
    doc["totalSize"] = total;
    PrintJson(doc);
  } else {
    // The loop leaves before raising `index` again, so it is the count: with three entries, 0 to 2
    // are read and 3 is past the end.
    std::printf("%d entries, %" PRIu64 " bytes\n", index, total);
  }
  return kExitOk;
}

}  // namespace

const Command kListCommand = {
    "list", "list the entries of an installer's ZIP (or of a ZIP)",
    "Lists the entries of the ZIP inside installer FILE (or of the plain ZIP FILE): attributes (D folder,\n"
    "R read-only, H hidden, S system, A archive), last-write time (UTC), sizes and names, as the installer\n"
    "reads them.",
    [](CLI::App& sub) -> Runner {
      auto r = FileArguments<FileRequest>(sub, "the installer or ZIP file", JsonOutput::kOffered);
      return [r] { return List(*r); };
    }};

}  // namespace sfx::packer
