#include "unzip/dry_run_file_system.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "text/ansi_text.h"
#include "text/codepage.h"
#include "zip/entry_name.h"

namespace sfx::unzip {
namespace {

// Whether the path ends in a separator (at a character start).
bool EndsInSeparator(const AnsiText& path) { return zip::NamesFolder(path); }

std::string Shown(const AnsiText& path) { return text::Cp936ToUtf8Lossy(path); }

// Windows resolves "." parts of a path away: "app\.\x" is "app\x", and a
// file named "app\." would be the folder "app" itself. Separators are found
// at character starts (a second byte may be a backslash).
std::string WithoutCurrentFolderParts(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size();) {
    if (i == path.size() || path[i] == '\\') {
      const std::string_view part(path.data() + start, i - start);
      if (part != "." || start == 0) {
        if (start > 0) out += '\\';
        out += part;
      }
      start = ++i;
      continue;
    }
    i = text::NextCharacter(path, i);
  }
  return out;
}

// Memory standing in for a mapped file: freed when the view goes.
class HeapView final : public host::FileView {
 public:
  HeapView(void* bytes, std::size_t size) : FileView(static_cast<char*>(bytes), size) {}
  ~HeapView() override { std::free(data()); }
};

// Writes nothing anywhere; counts what it is given.
class NullFile final : public host::File {
 public:
  explicit NullFile(std::uint64_t* total) : total_(total) {}
  std::int64_t Read(void*, std::size_t) override { return -1; }
  host::FileStatus Write(const void*, std::size_t size) override {
    *total_ += size;
    position_ += size;
    length_ = std::max(length_, position_);
    return host::FileStatus::Ok();
  }
  // A large entry is checked as it installs, inflated in one call: into
  // memory here, given back at once.
  std::unique_ptr<host::FileView> MapForWriting(std::size_t size) override {
    void* bytes = std::malloc(size);
    if (!bytes) return nullptr;
    *total_ += size;
    length_ = size;
    return std::make_unique<HeapView>(bytes, size);
  }
  host::FileStatus Truncate(std::uint64_t length) override {
    if (length < length_) *total_ -= length_ - length;
    length_ = position_ = length;
    return host::FileStatus::Ok();
  }
  bool Seek(std::int64_t offset, host::SeekFrom from) override {
    if (from != host::SeekFrom::kBegin || offset < 0) return false;
    position_ = static_cast<std::uint64_t>(offset);
    return true;
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(position_); }
  bool IsDiskFile() override { return true; }
  bool SetTimes(const host::FileTime&, const host::FileTime&, const host::FileTime&) override { return true; }
  bool SetAttributes(std::uint32_t) override { return true; }
  host::FileStatus Close() override { return host::FileStatus::Ok(); }

 private:
  std::uint64_t* total_;
  std::uint64_t position_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

DryRunFileSystem::DryRunFileSystem(host::FileSystem& real, AnsiText archivePath)
    : real_(real), archivePath_(std::move(archivePath)) {}

const DryRunFileSystem::Entry* DryRunFileSystem::Find(const AnsiText& path, std::string* key) const {
  std::string folded = WithoutCurrentFolderParts(zip::FoldedName(path));
  while (zip::NamesFolder(folded)) folded.pop_back();
  const auto it = entries_.find(folded);
  if (key) *key = std::move(folded);
  return it == entries_.end() ? nullptr : &it->second;
}

bool DryRunFileSystem::ParentIsFolder(const std::string& key) {
  // The last separator at a character start: a second byte 0x5C is part of
  // the name, as the extraction reads it.
  const text::Position cut = text::FindLast(key, "\\");
  if (cut < 0) return true;  // a drive ("C:") or a bare name
  const auto it = entries_.find(key.substr(0, static_cast<std::size_t>(cut - 1)));
  if (it == entries_.end()) {
    problem_ = "its folder does not exist";
    return false;
  }
  if (it->second.kind != Kind::kFolder) {
    // Appended piece by piece: gcc 12 warns falsely about "'" + text + "...".
    problem_ = "its folder '";
    problem_ += Shown(it->second.path);
    problem_ += "' is a file";
    return false;
  }
  return true;
}

bool DryRunFileSystem::Exists(const AnsiText& path) {
  if (path == archivePath_) return real_.Exists(path);
  return !EndsInSeparator(path) && Find(path, nullptr) != nullptr;
}

bool DryRunFileSystem::Accessible(const AnsiText& path) {
  if (path == archivePath_) return real_.Accessible(path);
  const Entry* e = Find(path, nullptr);
  // A trailing separator asks for a folder, as on Windows.
  return e && (e->kind == Kind::kFolder || !EndsInSeparator(path));
}

namespace {

host::FileStatus Refused(host::FileStep step, const AnsiText& path) { return host::FileStatus::Failed(step, 0, path); }

}  // namespace

host::FileStatus DryRunFileSystem::CreateFolder(const AnsiText& path) {
  std::string key;
  if (const Entry* e = Find(path, &key)) {
    if (e->kind == Kind::kFile) problem_ = "a file '" + Shown(e->path) + "' comes earlier under the same name";
    return Refused(host::FileStep::kCreateFolder, path);
  }
  if (key.empty() || !ParentIsFolder(key)) return Refused(host::FileStep::kCreateFolder, path);
  entries_.emplace(key, Entry{Kind::kFolder, path});
  return host::FileStatus::Ok();
}

host::FileStatus DryRunFileSystem::SetAttributes(const AnsiText& path, std::uint32_t) {
  return Find(path, nullptr) ? host::FileStatus::Ok() : Refused(host::FileStep::kSetAttributes, path);
}

host::OpenedFile DryRunFileSystem::OpenRead(const AnsiText& path) {
  if (path == archivePath_) return real_.OpenRead(path);
  return {nullptr, Refused(host::FileStep::kOpen, path)};
}

host::OpenedFile DryRunFileSystem::Create(const AnsiText& path, std::uint32_t) {
  if (EndsInSeparator(path)) return {nullptr, Refused(host::FileStep::kCreate, path)};
  std::string key;
  if (const Entry* e = Find(path, &key)) {
    problem_ = e->kind == Kind::kFolder
                   ? "a folder '" + Shown(e->path) + "' comes earlier under the same name"
                   : "it lands on the same file as '" + Shown(e->path) +
                         "' (Windows does not tell letter case apart), which it would overwrite";
    return {nullptr, Refused(host::FileStep::kCreate, path)};
  }
  if (!ParentIsFolder(key)) return {nullptr, Refused(host::FileStep::kCreate, path)};
  entries_.emplace(key, Entry{Kind::kFile, path});
  return {std::make_unique<NullFile>(&bytesWritten_), host::FileStatus::Ok()};
}

host::FileStatus DryRunFileSystem::RemoveFile(const AnsiText& path) {
  std::string key;
  const Entry* e = Find(path, &key);
  if (!e || e->kind != Kind::kFile) return Refused(host::FileStep::kRemove, path);
  entries_.erase(key);
  return host::FileStatus::Ok();
}

}  // namespace sfx::unzip
