#pragma once
// Owners of the GDI and USER handles the picture code creates: each frees its
// handle the one way its kind is freed, and is empty as 0.
#include <windows.h>

#include "host/win32/scoped_handles.h"

namespace sfx::ui::win32 {

template <typename Handle, BOOL(WINAPI* Free)(Handle)>
struct FreedByTraits {
  using Type = Handle;
  static Type Empty() { return nullptr; }
  static bool Close(Type h) { return Free(h) != FALSE; }
};

inline BOOL WINAPI DeleteGdiObject(HGDIOBJ h) { return DeleteObject(h); }

using IconHandle = host::win32::ScopedHandle<FreedByTraits<HICON, DestroyIcon>>;
using GdiObjectHandle = host::win32::ScopedHandle<FreedByTraits<HGDIOBJ, DeleteGdiObject>>;  // bitmaps, brushes, fonts
using MemoryDcHandle = host::win32::ScopedHandle<FreedByTraits<HDC, DeleteDC>>;

}  // namespace sfx::ui::win32
