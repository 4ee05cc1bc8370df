#pragma once
// Writing pixels as a PNG file, for the packer's preview.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx::ui {

// Writes `pixels` (0xAARRGGBB words, top row first) as an 8-bit RGB PNG; the
// alpha byte is left out. False when the file cannot be written.
bool WriteRgbPng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                 int height);

// The same PNG file's bytes into `out`; false when the pixels do not fit the size.
bool EncodeRgbPng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string* out);

}  // namespace sfx::ui
