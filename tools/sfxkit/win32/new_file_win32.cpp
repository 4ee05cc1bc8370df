/*
 * Creates a file under a name not yet taken and writes it through a handle the object owns. Create
 * tries random suffixes on the stem; Write then goes on from the handle's file pointer, and
 * WriteAt writes elsewhere without disturbing that position. Close reports whether closing worked,
 * while Abandon just lets the handle go.
 */
#include "new_file.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "text/win32/wide_text.h"
#include "win32/system_message.h"

namespace sfx::packer {
namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::string UniqueSuffix(std::mt19937& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(6, 'a');
  // The array's size counts the closing NUL, so one less leaves the 36 letters and digits to pick
  // from.
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

// Closes the handle but leaves the file on disk. Calling it again does nothing, as the handle is
// then kNone.
void NewFile::Abandon() {
  if (handle_ != kNone) CloseHandle(AsHandle(handle_));
  handle_ = kNone;
}

NewFile NewFile::Create(const std::string& stem, std::string* error) {
  NewFile f;
  std::random_device seed;
  std::mt19937 random(seed() ^ GetCurrentProcessId() ^ GetTickCount());
  // Starting with this code lets the loop run its first attempt; afterwards only a taken name
  // earns another, up to 100.
  DWORD failure = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && failure == ERROR_FILE_EXISTS; ++attempt) {
    const std::string name = stem + UniqueSuffix(random);
    // CREATE_NEW fails on anything already there, a link included.
    const HANDLE h = CreateFileW(text::win32::Utf8ToWide(name).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      f.path_ = name;
      f.handle_ = reinterpret_cast<std::intptr_t>(h);
      return f;
    }
    failure = GetLastError();
    // The system has two codes for a name already taken; folding them into one keeps the loop
    // condition simple.
    if (failure == ERROR_ALREADY_EXISTS) failure = ERROR_FILE_EXISTS;
  }
  *error = win32::SystemMessage(failure);
  return f;
}

bool NewFile::Write(ByteView bytes, std::string* error) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a large view goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), bytes.data(), chunk, &written, nullptr) || written == 0) {
      *error = win32::SystemMessage(GetLastError());
      return false;
    }
    // A short write is not an error: the loop goes on with the bytes left over.
    bytes.remove_prefix(written);
  }
  return true;
}

bool NewFile::WriteAt(std::uint64_t offset, ByteView bytes, std::string* error) {
  // A write at an offset moves a synchronous handle's file pointer: it is
  // put back, so that Write goes on at the end.
  const HANDLE file = AsHandle(handle_);
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_CURRENT)) {
    *error = win32::SystemMessage(GetLastError());
    return false;
  }
  bool written = true;
  while (written && !bytes.empty()) {
    OVERLAPPED at{};
    // Offset 4294967301 splits into a low half of 5 and a high half of 1.
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD n = 0;
    written = WriteFile(file, bytes.data(), chunk, &n, &at) && n > 0;
    if (!written) *error = win32::SystemMessage(GetLastError());
    bytes.remove_prefix(n);
    offset += n;
  }
  // The pointer goes back after a failed write too, but then the write's own error is the one
  // kept.
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && written) {
    *error = win32::SystemMessage(GetLastError());
    return false;
  }
  return written;
}

// The handle is given up before the result is known, so after a failed close Abandon does not
// close it a second time.
bool NewFile::Close(bool, std::string* error) {
  // Whether a file may be run is not kept in its permissions here.
  if (CloseHandle(AsHandle(std::exchange(handle_, kNone)))) return true;
  *error = win32::SystemMessage(GetLastError());
  return false;
}

}  // namespace sfx::packer
