// Texture entries, their pages and the padded upload of images.
#include "graphics/texture_table.h"

#include <algorithm>
#include <cstring>

namespace vrun {

namespace {

// A page of small textures holds up to this many bytes, and at most kMaxPageLayers layers.
constexpr std::int64_t kPageBytes = 1 << 20;
constexpr std::int32_t kMaxPageLayers = 64;

// The limit is queried from GL on each call; when the query leaves a non-positive value, 2048 is
// used instead.
std::int32_t MaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size > 0 ? size : 2048;
}

}  // namespace

// Doubling stops at 1 << 30, so the result cannot overflow: 100 gives 128, 128 stays 128, 0 or
// negative gives 1, and anything above 1 << 30 gives 1 << 30.
std::int32_t TextureSizeFor(std::int32_t size) {
  std::int32_t result = 1;
  while (result < size && result < (1 << 30))
    result *= 2;
  return result;
}

CTextureTable::~CTextureTable() {
  FreeAll();
}

std::int32_t CTextureTable::TakeEntry() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].inUse) return static_cast<std::int32_t>(i);
  }
  entries_.emplace_back();
  return static_cast<std::int32_t>(entries_.size() - 1);
}

std::int32_t CTextureTable::NewPage(std::int32_t width, std::int32_t height, std::int32_t layers) {
  CTexturePage page;
  page.width = width;
  page.height = height;
  page.layerUsed.assign(static_cast<std::size_t>(layers), false);
  // Pending GL errors are drained first, so the check after glTexImage3D sees only errors from
  // this allocation.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &page.texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, page.texture);
  // A single mip level lets the array texture be complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
  // Passing nullptr allocates storage for all layers without filling them; Upload writes a layer,
  // and a render target is cleared by CreateRenderTarget.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, layers, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &page.texture);
    return -1;
  }
  // A released page keeps its slot with texture 0 and is refilled here, so page indices held by
  // entries stay stable.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].texture == 0) {
      pages_[i] = std::move(page);
      return static_cast<std::int32_t>(i);
    }
  }
  pages_.push_back(std::move(page));
  return static_cast<std::int32_t>(pages_.size() - 1);
}

std::int32_t CTextureTable::PageWithFreeLayer(std::int32_t width, std::int32_t height,
                                              std::int32_t& layer) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    CTexturePage& page = pages_[i];
    // Only static pages of exactly this power-of-two size share layers; render target pages are
    // never handed out.
    if (page.texture == 0 || page.renderTarget || page.width != width || page.height != height)
      continue;
    auto free = std::find(page.layerUsed.begin(), page.layerUsed.end(), false);
    if (free == page.layerUsed.end()) continue;
    layer = static_cast<std::int32_t>(free - page.layerUsed.begin());
    return static_cast<std::int32_t>(i);
  }
  // The layer count of a new page is 1 MiB divided by the bytes of one layer, clamped to 1..64:
  // 32×32 gives 4096 bytes and so 64 layers, 256×256 gives 4 layers, and 1024×1024 gives 1.
  const std::int64_t layerBytes = std::int64_t{width} * height * 4;
  const auto layers = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(kPageBytes / layerBytes, 1, kMaxPageLayers));
  layer = 0;
  return NewPage(width, height, layers);
}

void CTextureTable::ReleasePage(std::int32_t index) {
  CTexturePage& page = pages_[static_cast<std::size_t>(index)];
  if (page.framebuffer != 0) glDeleteFramebuffers(1, &page.framebuffer);
  if (page.texture != 0) glDeleteTextures(1, &page.texture);
  page = CTexturePage{};
}

std::int32_t CTextureTable::Upload(std::int32_t imageWidth, std::int32_t imageHeight,
                                   std::span<const std::uint8_t> bgra) {
  const std::int32_t width = TextureSizeFor(imageWidth);
  const std::int32_t height = TextureSizeFor(imageHeight);
  const std::int32_t maxSize = MaxTextureSize();
  // A negative size must be rejected here, because TextureSizeFor alone would turn it into 1.
  if (imageWidth < 0 || imageHeight < 0 || width > maxSize || height > maxSize) return -1;
  const auto byteCount = ImageByteCount(width, height);
  if (!byteCount) return -1;
  std::int32_t layer = 0;
  const std::int32_t page = PageWithFreeLayer(width, height, layer);
  if (page < 0) return -1;

  // The padded picture: the image, a repeat of its last column and row, transparent beyond.
  std::vector<std::uint8_t> pixels(*byteCount, 0);
  // The fill reaches one column and row past the image only where the texture is larger: a 100×60
  // image in 128×64 fills rows 0..60, with row 60 copying row 59 and column 100 copying column 99
  // in every row.
  const std::int32_t filledWidth = std::min(imageWidth + 1, width);
  const std::int32_t filledHeight = std::min(imageHeight + 1, height);
  // A zero-width or zero-height image copies nothing and leaves its 1×1 layer fully transparent.
  for (std::int32_t y = 0; imageWidth > 0 && imageHeight > 0 && y < filledHeight; ++y) {
    const std::int32_t sourceY = std::min(y, imageHeight - 1);
    const std::uint8_t* source = bgra.data() + std::size_t(sourceY) * std::size_t(imageWidth) * 4;
    std::uint8_t* row = pixels.data() + std::size_t(y) * std::size_t(width) * 4;
    std::memcpy(row, source, std::size_t(imageWidth) * 4);
    if (filledWidth > imageWidth)
      std::memcpy(row + imageWidth * 4, source + (imageWidth - 1) * 4, 4);
  }
  CTexturePage& target = pages_[static_cast<std::size_t>(page)];
  glBindTexture(GL_TEXTURE_2D_ARRAY, target.texture);
  // Every row is width × 4 bytes, so an alignment of 4 always matches the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, width, height, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                  pixels.data());
  target.layerUsed[static_cast<std::size_t>(layer)] = true;

  const std::int32_t index = TakeEntry();
  CTextureEntry& entry = entries_[static_cast<std::size_t>(index)];
  // Both sizes are kept so that UScale and VScale can derive their ratios from them.
  entry = CTextureEntry{true, page, layer, imageWidth, imageHeight, width, height, false};
  return index;
}

std::int32_t CTextureTable::CreateFromImage(const TBitmap32& image) {
  return Upload(image.Width(), image.Height(), image.Bytes());
}

std::int32_t CTextureTable::CreateFromAlpha(std::int32_t width, std::int32_t height,
                                            std::span<const std::uint8_t> alphas) {
  const auto pixelBytes = ImageByteCount(width, height);
  // alphas holds one byte per pixel, a quarter of the BGRA byte count; the blue, green and red
  // bytes stay 255, making the pixels white.
  if (!pixelBytes || alphas.size() < *pixelBytes / 4) return -1;
  std::vector<std::uint8_t> bgra(*pixelBytes, 255);
  for (std::size_t i = 0; i < *pixelBytes / 4; ++i)
    bgra[i * 4 + 3] = alphas[i];
  return Upload(width, height, bgra);
}

std::int32_t CTextureTable::CreateRenderTarget(std::int32_t width, std::int32_t height) {
  // Unlike CSurfaceTable::Create, sizes below 1 are refused here rather than clamped.
  if (width < 1 || height < 1) return -1;
  const std::int32_t textureWidth = TextureSizeFor(width);
  const std::int32_t textureHeight = TextureSizeFor(height);
  const std::int32_t maxSize = MaxTextureSize();
  if (textureWidth > maxSize || textureHeight > maxSize) return -1;
  // A render target gets a page of one layer of its own, which PageWithFreeLayer never shares
  // because it skips render target pages.
  const std::int32_t page = NewPage(textureWidth, textureHeight, 1);
  if (page < 0) return -1;
  CTexturePage& target = pages_[static_cast<std::size_t>(page)];
  target.renderTarget = true;
  target.layerUsed[0] = true;
  // The draw framebuffer binding is saved and restored, so making a target does not redirect the
  // drawing in progress.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target.texture, 0, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // With scissoring off, the clear covers the whole texture rather than a scissor box left from
    // earlier drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    ReleasePage(page);
    return -1;
  }
  const std::int32_t index = TakeEntry();
  entries_[static_cast<std::size_t>(index)] =
      CTextureEntry{true, page, 0, width, height, textureWidth, textureHeight, true};
  return index;
}

bool CTextureTable::Free(std::int32_t index) {
  const CTextureEntry* found = Find(index);
  if (found == nullptr) return false;
  CTextureEntry& entry = entries_[static_cast<std::size_t>(index)];
  CTexturePage& page = pages_[static_cast<std::size_t>(entry.page)];
  page.layerUsed[static_cast<std::size_t>(entry.layer)] = false;
  // The page is released once its last layer is free; its slot can then be reused by NewPage.
  if (std::find(page.layerUsed.begin(), page.layerUsed.end(), true) == page.layerUsed.end())
    ReleasePage(entry.page);
  entry = CTextureEntry{};
  return true;
}

void CTextureTable::FreeAll() {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    ReleasePage(static_cast<std::int32_t>(i));
  // Clearing both vectors makes entry and page indices start again from 0.
  pages_.clear();
  entries_.clear();
}

const CTextureEntry* CTextureTable::Find(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  const CTextureEntry& entry = entries_[static_cast<std::size_t>(index)];
  return entry.inUse ? &entry : nullptr;
}

double CTextureTable::UScale(std::int32_t index) const {
  const CTextureEntry* entry = Find(index);
  // A 100-wide image in a 128-wide texture gives 0.78125.
  return entry == nullptr ? 1.0 : static_cast<double>(entry->imageWidth) / entry->textureWidth;
}

double CTextureTable::VScale(std::int32_t index) const {
  const CTextureEntry* entry = Find(index);
  return entry == nullptr ? 1.0 : static_cast<double>(entry->imageHeight) / entry->textureHeight;
}

}  // namespace vrun
