/*
 * Gives minizip its file access through Windows handles, so that archive names are read as UTF-8
 * and offsets have 64 bits. ZipFileFunctions hands out the table of callbacks; Open makes a
 * Stream, the other callbacks get it back as an opaque pointer, and Close deletes it.
 */
#include "zip_file_io.h"

#include <windows.h>

#include "text/win32/wide_text.h"

namespace sfx::packer {
namespace {

struct Stream {
  HANDLE file;
  // The last failure's code; a later success does not clear it.
  DWORD error = 0;
};

Stream* AsStream(voidpf stream) { return static_cast<Stream*>(stream); }

voidpf ZCALLBACK Open(voidpf, const void* name, int mode) {
  if (name == nullptr) return nullptr;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  // Reading alone needs an existing file. With the write bit set, CREATE_ALWAYS empties a file
  // already there, while without the create flag its content is kept.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    access |= GENERIC_WRITE;
    disposition = (mode & ZLIB_FILEFUNC_MODE_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
  }
  // Sharing deletion lets an interrupted packer remove the archive it was
  // writing while it is still open.
  const HANDLE file = CreateFileW(text::win32::Utf8ToWide(static_cast<const char*>(name)).c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return new Stream{file};
}

// At the end of the file ReadFile succeeds with 0 bytes, so a short count alone leaves the error
// untouched.
uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  DWORD got = 0;
  if (!ReadFile(AsStream(stream)->file, buffer, size, &got, nullptr)) AsStream(stream)->error = GetLastError();
  return got;
}

// A failure shows as a count below `size`, with the code kept for Error.
uLong ZCALLBACK Write(voidpf, voidpf stream, const void* buffer, uLong size) {
  DWORD written = 0;
  if (!WriteFile(AsStream(stream)->file, buffer, size, &written, nullptr)) AsStream(stream)->error = GetLastError();
  return written;
}

// Moving by 0 from the current place reports the position without changing it.
ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  LARGE_INTEGER at{};
  LARGE_INTEGER none{};
  if (!SetFilePointerEx(AsStream(stream)->file, none, &at, FILE_CURRENT)) {
    AsStream(stream)->error = GetLastError();
    return static_cast<ZPOS64_T>(-1);
  }
  return static_cast<ZPOS64_T>(at.QuadPart);
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  // An origin that is neither of the two below counts from the start.
  DWORD method = FILE_BEGIN;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) method = FILE_CURRENT;
  if (origin == ZLIB_FILEFUNC_SEEK_END) method = FILE_END;
  LARGE_INTEGER distance{};
  // The offset arrives unsigned; the cast turns one wrapped round from -22 back into -22, so
  // seeking backwards works.
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(AsStream(stream)->file, distance, nullptr, method)) {
    AsStream(stream)->error = GetLastError();
    return -1;
  }
  return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
  const bool closed = CloseHandle(AsStream(stream)->file) != 0;
  // Freed even when closing failed, so the stream must not be used again, not even to ask Error.
  delete AsStream(stream);
  return closed ? 0 : -1;
}

int ZCALLBACK Error(voidpf, voidpf stream) { return static_cast<int>(AsStream(stream)->error); }

}  // namespace

zlib_filefunc64_def ZipFileFunctions() {
  // Zeroed first, which leaves the opaque member null; the callbacks ignore that argument.
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  return functions;
}

}  // namespace sfx::packer
