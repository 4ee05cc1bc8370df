/*
 * Serves byte ranges of a file through a single read-only mapped view that moves on demand. Open
 * creates the file handle and passes it to Adopt, which records the size and creates the mapping
 * object. Each View call then answers from the current view or replaces it. Replacing the view
 * invalidates what earlier calls returned, so a caller must finish with one ByteView before
 * requesting another stretch.
 */
#include "package/win32/mapped_image.h"

namespace sfx::package::win32 {

std::unique_ptr<MappedImage> MappedImage::Open(const std::wstring& path, std::size_t window) {
  return Adopt(host::win32::FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)),
               window);
}

std::unique_ptr<MappedImage> MappedImage::Adopt(host::win32::FileHandle file, std::size_t window) {
  if (!file) return nullptr;
  std::unique_ptr<MappedImage> image(new MappedImage);
  image->window_ = window;
  image->file_ = std::move(file);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(image->file_.Get(), &size)) return nullptr;
  image->size_ = static_cast<std::uint64_t>(size.QuadPart);
  // Windows cannot create a mapping for a zero-length file. The image stays usable without one,
  // since View's bounds check then lets through only length 0.
  if (image->size_ == 0) return image;
  // A mapping object takes no address space; only its views do.
  image->mapping_.Reset(CreateFileMappingW(image->file_.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!image->mapping_) return nullptr;
  return image;
}

ByteView MappedImage::View(std::uint64_t offset, std::size_t length) {
  // Testing offset against size_ first keeps the subtraction from wrapping.
  if (length > window_ || offset > size_ || length > size_ - offset) return {};
  // An empty read that succeeds has a non-null data pointer; a refused one has null.
  if (length == 0) return ByteView("", 0);
  const auto* base = static_cast<const char*>(view_.Get());
  if (base && offset >= viewOffset_ && offset - viewOffset_ + length <= viewLength_)
    return {base + (offset - viewOffset_), length};
  // The old window goes first, so two never take address space together.
  view_.Reset();
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const std::uint64_t granularity = info.dwAllocationGranularity;
  // MapViewOfFile accepts only offsets that are multiples of the granularity. With 65536, offset
  // 70000 and length 100 give start 65536 and span 4564, and the result begins 4464 bytes into the
  // view.
  const std::uint64_t start = offset - offset % granularity;
  const auto span = static_cast<std::size_t>(offset - start) + length;
  view_.Reset(MapViewOfFile(mapping_.Get(), FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                            static_cast<DWORD>(start & 0xFFFFFFFFu), span));
  if (!view_) return {};
  viewOffset_ = start;
  viewLength_ = span;
  return {static_cast<const char*>(view_.Get()) + (offset - start), length};
}

}  // namespace sfx::package::win32
