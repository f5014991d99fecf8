// The texture table: every texture a game uses (sprite and background images, font glyph maps,
// surfaces) is one entry, indexed from 0; a new texture takes the lowest free entry and the
// table grows by one when all are in use.
//
// Texture sizes are powers of two, at least the image's size, as the original device chose them,
// so an image's u/v scale (image size / texture size) is what games read from it. Where the
// texture is larger than the image, one extra column and row repeat the image's last ones so
// linear filtering at the edges stays inside the picture; the rest is transparent black.
//
// Storage: static textures of the same size share one array texture ("page"), each on a layer
// of its own, so draws from different images of one size class stay in one batch; each layer
// is a whole texture, so clamping, repeating and texel mapping are exactly those of a texture
// alone. Render targets get a page (and a framebuffer) each.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

#include "resources/bitmap32.h"

namespace vrun {

struct CTextureEntry {
  bool inUse = false;
  std::int32_t page = -1;
  std::int32_t layer = 0;
  std::int32_t imageWidth = 0, imageHeight = 0;
  std::int32_t textureWidth = 0, textureHeight = 0;
  bool renderTarget = false;
};

struct CTexturePage {
  GLuint texture = 0;      // GL_TEXTURE_2D_ARRAY
  GLuint framebuffer = 0;  // render targets only
  std::int32_t width = 0, height = 0;
  std::vector<bool> layerUsed;
  bool renderTarget = false;
};

// The smallest power of two at least `size` (1 for sizes below 1).
std::int32_t TextureSizeFor(std::int32_t size);

class CTextureTable {
 public:
  CTextureTable() = default;
  ~CTextureTable();
  CTextureTable(const CTextureTable&) = delete;
  CTextureTable& operator=(const CTextureTable&) = delete;

  // A texture of a 32-bit image; -1 when it is larger than the device takes.
  std::int32_t CreateFromImage(const TBitmap32& image);
  // White with the given alphas (width × height bytes, rows from the top), for font glyphs;
  // -1 when the size is not possible or `alphas` is short.
  std::int32_t CreateFromAlpha(std::int32_t width, std::int32_t height,
                               std::span<const std::uint8_t> alphas);
  // A texture that can be drawn into, transparent black at first; -1 when it cannot be made.
  std::int32_t CreateRenderTarget(std::int32_t width, std::int32_t height);
  // False when the entry is not in use.
  bool Free(std::int32_t index);
  void FreeAll();

  // The entry in use at `index`, or nullptr.
  const CTextureEntry* Find(std::int32_t index) const;
  // image size / texture size; 1 for an entry not in use.
  double UScale(std::int32_t index) const;
  double VScale(std::int32_t index) const;
  const CTexturePage& Page(std::int32_t page) const {
    return pages_[static_cast<std::size_t>(page)];
  }
  std::size_t Size() const { return entries_.size(); }

 private:
  std::int32_t TakeEntry();
  // A page of that size with a free layer (static pages only); -1 when one cannot be made.
  std::int32_t PageWithFreeLayer(std::int32_t width, std::int32_t height, std::int32_t& layer);
  std::int32_t NewPage(std::int32_t width, std::int32_t height, std::int32_t layers);
  void ReleasePage(std::int32_t page);
  // Stores BGRA pixels of an image into a layer, padded as the header says.
  std::int32_t Upload(std::int32_t imageWidth, std::int32_t imageHeight,
                      std::span<const std::uint8_t> bgra);

  std::vector<CTextureEntry> entries_;
  std::vector<CTexturePage> pages_;
};

}  // namespace vrun
