/*
 * Turns an RGBA image into a PNG held in memory, writes that to a sibling ".partial" file and
 * renames it over the target, so the target path does not show a half-written picture. Each return
 * of false comes after one log line.
 */
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/screen_capture.h"

// Our own copy of the encoder, private to this file, so it cannot clash with another part of
// the program that links stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tb {
namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool writePng(const std::filesystem::path& path, const RgbaImage& image) {
  const std::string where = path.string();
  if (!image.isValid()) {
    logWarning("png: not writing " + where + ": the image is empty or its size does not match its pixels");
    return false;
  }
  // Alpha is dropped: a 2x1 image has 8 bytes in and 6 out, taken from offsets 0-2 and 4-6.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t p = 0, q = 0; q < rgb.size(); p += 4, q += 3) {
    rgb[q] = image.pixels[p];
    rgb[q + 1] = image.pixels[p + 1];
    rgb[q + 2] = image.pixels[p + 2];
  }
  std::string encoded;
  if (!stbi_write_png_to_func(appendBytes, &encoded, image.width, image.height, 3, rgb.data(), image.width * 3)) {
    logWarning("png: encoding " + where + " failed");
    return false;
  }

  std::error_code ec;
  // The error code is not read here; a folder that could not be made shows up as the failed write
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path partial = where + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    // Closing flushes the last buffered bytes, so a full disk is noticed by the test below, before
    // the rename replaces the old file.
    out.close();
    if (!out) {
      logWarning("png: cannot write " + where);
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    logWarning("png: cannot replace " + where + " (" + ec.message() + ")");
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace tb
