// The device's pictures: the persistent back buffer, render target binding, clearing, reading
// back, copying between targets and presenting into the window.
#include "graphics/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gl_context.h"
#include "resources/picture_write.h"

namespace vrun {

namespace {

// A game colour's components as 0..1.
void ColourComponents(std::int32_t colour, float (&rgb)[3]) {
  // Red is the low byte, then green, then blue; the top byte is ignored, so 0x0000FF gives (1, 0,
  // 0).
  rgb[0] = static_cast<float>(colour & 0xFF) / 255.0f;
  rgb[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  rgb[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

}  // namespace

bool CGlDevice::MakeBackBuffer(std::int32_t width, std::int32_t height) {
  // This clamp matches the one in SetDrawnSize, so the stored size equals what SetDrawnSize
  // compares against.
  width = std::clamp(width, 1, maxSize_);
  height = std::clamp(height, 1, maxSize_);
  GLuint colour = 0, depth = 0, framebuffer = 0;
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // On an incomplete framebuffer the three new objects are deleted, and the old back buffer, if
  // there is one, stays in use unchanged.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &colour);
    return false;
  }
  // The new buffer starts opaque black at depth 1 over its whole area, so parts the old picture
  // does not cover are black; scissoring is turned off so the clear is not cut to an earlier
  // rectangle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (backFramebuffer_ != 0) {
    // The back buffer persists: keep what overlaps the new size.
    const GLint keepWidth = std::min(width, drawnWidth_);
    const GLint keepHeight = std::min(height, drawnHeight_);
    // The new framebuffer stays bound for drawing. Row 0 is the top, so a change from 640 × 480 to
    // 800 × 400 keeps the top-left 640 × 400; depth is not carried over.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    glBlitFramebuffer(0, 0, keepWidth, keepHeight, 0, 0, keepWidth, keepHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glDeleteFramebuffers(1, &backFramebuffer_);
    glDeleteRenderbuffers(1, &backDepth_);
    glDeleteTextures(1, &backColour_);
  }
  backFramebuffer_ = framebuffer;
  backColour_ = colour;
  backDepth_ = depth;
  drawnWidth_ = width;
  drawnHeight_ = height;
  return true;
}

void CGlDevice::SetDrawnSize(std::int32_t width, std::int32_t height) {
  // This uses the same clamp as MakeBackBuffer, so an unchanged request returns early. The flush
  // puts pending draws into the old buffer so they are kept, and it makes the context current. If
  // MakeBackBuffer fails, the old buffer and size stay.
  width = std::clamp(width, 1, maxSize_);
  height = std::clamp(height, 1, maxSize_);
  if (width == drawnWidth_ && height == drawnHeight_) return;
  Flush();
  MakeBackBuffer(width, height);
}

bool CGlDevice::TargetFramebuffer(std::int32_t target, GLuint& framebuffer, std::int32_t& width,
                                  std::int32_t& height) const {
  // Any negative target is the back buffer; a render target reports its page's framebuffer with
  // the image size, not the page size.
  if (target < 0) {
    framebuffer = backFramebuffer_;
    width = drawnWidth_;
    height = drawnHeight_;
    return true;
  }
  const CTextureEntry* entry = textures_.Find(target);
  if (entry == nullptr || !entry->renderTarget) return false;
  framebuffer = textures_.Page(entry->page).framebuffer;
  width = entry->imageWidth;
  height = entry->imageHeight;
  return true;
}

void CGlDevice::BindTarget(std::int32_t target) {
  GLuint framebuffer = backFramebuffer_;
  std::int32_t width = 0, height = 0;
  // A target that does not exist falls back to the back buffer rather than leaving the previous
  // binding.
  if (!TargetFramebuffer(target, framebuffer, width, height)) framebuffer = backFramebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void CGlDevice::Clear(std::int32_t colour, double alpha) {
  Flush();
  BindTarget(state_.target);
  float rgb[3];
  ColourComponents(colour, rgb);
  // A NaN alpha gives 0. The alpha is rounded to a whole byte value, so 0.5 becomes 128 / 255,
  // about 0.502, because 127.5 rounds to even.
  const double a = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  // The viewport bounds the clear, as on the original device.
  glEnable(GL_SCISSOR_TEST);
  glScissor(state_.viewportX, state_.viewportY, state_.viewportWidth, state_.viewportHeight);
  glClearColor(rgb[0], rgb[1], rgb[2], static_cast<float>(std::nearbyint(a * 255) / 255));
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void CGlDevice::ClearDepth() {
  Flush();
  // Render targets have no depth buffer, so the call does nothing while one is the target; the
  // depth mask is turned on because glClear leaves masked depth untouched.
  if (state_.target >= 0) return;
  BindTarget(-1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(state_.viewportX, state_.viewportY, state_.viewportWidth, state_.viewportHeight);
  glDepthMask(GL_TRUE);
  glClearDepth(1);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

bool CGlDevice::SizeWindowPicture(std::int32_t width, std::int32_t height) {
  // The picture is kept as long as the size matches; on failure the previous picture stays, and
  // the framebuffer binding returns to 0 either way.
  if (windowFramebuffer_ != 0 && width == windowWidth_ && height == windowHeight_) return true;
  GLuint colour = 0, framebuffer = 0;
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    return false;
  }
  if (windowFramebuffer_ != 0) glDeleteFramebuffers(1, &windowFramebuffer_);
  if (windowColour_ != 0) glDeleteRenderbuffers(1, &windowColour_);
  windowFramebuffer_ = framebuffer;
  windowColour_ = colour;
  windowWidth_ = width;
  windowHeight_ = height;
  return true;
}

void CGlDevice::ComposeWindow(const CIntRect& destination, std::int32_t windowColour) {
  Flush();
  std::int32_t clientWidth = 0, clientHeight = 0;
  ClientSize(clientWidth, clientHeight);
  // The client size is clamped like the back buffer, so a drawable of size 0 still gets a 1 × 1
  // picture.
  clientWidth = std::clamp(clientWidth, 1, maxSize_);
  clientHeight = std::clamp(clientHeight, 1, maxSize_);
  // If the picture cannot be made nothing is composed, and Present then copies the last picture
  // made, if there is one.
  if (!SizeWindowPicture(clientWidth, clientHeight)) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer_);
  glViewport(0, 0, clientWidth, clientHeight);
  float rgb[3];
  ColourComponents(windowColour, rgb);
  glClearColor(rgb[0], rgb[1], rgb[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // An empty destination leaves only the window colour. drawnWidth_ and drawnHeight_ are at least
  // 1, so the divisions are defined. For a 320 × 240 area, 640 × 480 gives factor 2 both ways and
  // copies nearest; 640 × 360 leaves a remainder of 120 rows and is filtered.
  if (destination.width > 0 && destination.height > 0) {
    // Whole factors copy pixels; any other factor is filtered, as a stretching copy is.
    const bool whole = destination.width % drawnWidth_ == 0 &&
                       destination.height % drawnHeight_ == 0 &&
                       destination.width / drawnWidth_ == destination.height / drawnHeight_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    // Row 0 of the back buffer is the region's top; the window picture's rows count from the
    // bottom, as the window's own do.
    const GLint top = clientHeight - destination.y;
    // The destination rows run from top down to top − height, so y0 > y1 turns the picture over.
    // Example: client height 600, destination y 60 and height 480 give GL rows 540 down to 60.
    glBlitFramebuffer(0, 0, drawnWidth_, drawnHeight_, destination.x, top,
                      destination.x + destination.width, top - destination.height,
                      GL_COLOR_BUFFER_BIT, whole ? GL_NEAREST : GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CGlDevice::Present(const CIntRect& destination, std::int32_t windowColour) {
  ComposeWindow(destination, windowColour);
  // The composed picture is copied 1:1 into the window's framebuffer 0 and then shown; if no
  // picture was ever made, only the swap happens.
  if (windowFramebuffer_ != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, windowWidth_, windowHeight_, 0, 0, windowWidth_, windowHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  context_.SwapBuffers();
}

std::optional<TBitmap32> CGlDevice::ReadWindow() {
  context_.MakeCurrent();
  if (windowFramebuffer_ == 0) return std::nullopt;
  const std::int32_t width = windowWidth_, height = windowHeight_;
  std::optional<TBitmap32> picture = TBitmap32::Create(width, height);
  if (!picture) return std::nullopt;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture->Bytes().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The window picture's GL rows count from the bottom.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> row(rowBytes);
  std::uint8_t* bytes = picture->Bytes().data();
  // Rows are swapped in pairs from the outside in: for height 5, row 0 swaps with 4 and row 1 with
  // 3, while the middle row stays.
  for (std::int32_t y = 0; y < height / 2; ++y) {
    std::uint8_t* upper = bytes + static_cast<std::size_t>(y) * rowBytes;
    std::uint8_t* lower = bytes + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    std::memcpy(row.data(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, row.data(), rowBytes);
  }
  return picture;
}

bool CGlDevice::SetSynchronization(bool wait) {
  return context_.SetSynchronization(wait);
}

void CGlDevice::ClientSize(std::int32_t& width, std::int32_t& height) const {
  context_.DrawableSize(width, height);
}

std::optional<TBitmap32> CGlDevice::ReadPixels(std::int32_t target, std::int32_t x, std::int32_t y,
                                               std::int32_t width, std::int32_t height) {
  GLuint framebuffer = 0;
  std::int32_t targetWidth = 0, targetHeight = 0;
  if (!TargetFramebuffer(target, framebuffer, targetWidth, targetHeight)) return std::nullopt;
  // Clipping is done in 64 bits so x + width cannot overflow. Example: x −5 and width 20 on a
  // 10-pixel target give left 0 and right 10, a picture 10 wide.
  const std::int64_t left = std::max<std::int32_t>(x, 0);
  const std::int64_t top = std::max<std::int32_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, targetWidth);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, targetHeight);
  if (right - left < 1 || bottom - top < 1) return std::nullopt;
  std::optional<TBitmap32> picture = TBitmap32::Create(right - left, bottom - top);
  if (!picture) return std::nullopt;
  // The flush draws pending work into the target first and makes the context current for the read.
  Flush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Targets are stored top row first, so GL's rows are already in picture order.
  glReadPixels(static_cast<GLint>(left), static_cast<GLint>(top), picture->Width(),
               picture->Height(), GL_BGRA, GL_UNSIGNED_BYTE, picture->Bytes().data());
  return picture;
}

bool CGlDevice::CopyRect(std::int32_t source, std::int32_t sourceX, std::int32_t sourceY,
                         std::int32_t width, std::int32_t height, std::int32_t destination,
                         std::int32_t destinationX, std::int32_t destinationY) {
  GLuint sourceFramebuffer = 0, destinationFramebuffer = 0;
  std::int32_t sourceWidth = 0, sourceHeight = 0, destinationWidth = 0, destinationHeight = 0;
  if (!TargetFramebuffer(source, sourceFramebuffer, sourceWidth, sourceHeight) ||
      !TargetFramebuffer(destination, destinationFramebuffer, destinationWidth,
                         destinationHeight)) {
    return false;
  }
  std::int64_t sx = sourceX, sy = sourceY, w = width, h = height;
  std::int64_t dx = destinationX, dy = destinationY;
  // Clip to the source: a negative start moves the destination along and shortens the copy.
  if (sx < 0) {
    w += sx;
    // Example: sourceX −3, width 10 and destinationX 5 become sourceX 0, width 7 and destinationX
    // 8, so the same pixels land in the same places.
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  w = std::min(w, sourceWidth - sx);
  h = std::min(h, sourceHeight - sy);
  // Then to the destination.
  if (dx < 0) {
    // Clipping to the destination moves the source position the same way; each step here can only
    // shorten w and h.
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  w = std::min(w, destinationWidth - dx);
  h = std::min(h, destinationHeight - dy);
  // If nothing is left after both clips, for example when the source lies entirely off its target,
  // the method returns false without flushing.
  if (w < 1 || h < 1) return false;
  Flush();
  if (source == destination) {
    // A copy within one picture may overlap itself, which a framebuffer blit leaves undefined:
    // go through memory.
    const std::optional<TBitmap32> part =
        ReadPixels(source, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
                   static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    // The rectangle is already inside the target, so ReadPixels clips nothing, and its own flush
    // finds nothing pending.
    if (!part) return false;
    WritePixels(destination, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), *part);
    return true;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destinationFramebuffer);
  // Equal sizes on both sides keep the copy 1:1, and a framebuffer blit does not blend.
  glBlitFramebuffer(static_cast<GLint>(sx), static_cast<GLint>(sy), static_cast<GLint>(sx + w),
                    static_cast<GLint>(sy + h), static_cast<GLint>(dx), static_cast<GLint>(dy),
                    static_cast<GLint>(dx + w), static_cast<GLint>(dy + h), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void CGlDevice::WritePixels(std::int32_t target, std::int32_t x, std::int32_t y,
                            const TBitmap32& picture) {
  // Picture rows come top first, which is also the targets' row order, so no flip is needed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The back buffer's colour texture is written directly; a render target is one layer of its
  // page's array texture and is written at that layer.
  if (target < 0) {
    glBindTexture(GL_TEXTURE_2D, backColour_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, picture.Width(), picture.Height(), GL_BGRA,
                    GL_UNSIGNED_BYTE, picture.Bytes().data());
    return;
  }
  const CTextureEntry* entry = textures_.Find(target);
  if (entry == nullptr) return;
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.Page(entry->page).texture);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x, y, entry->layer, picture.Width(), picture.Height(), 1,
                  GL_BGRA, GL_UNSIGNED_BYTE, picture.Bytes().data());
}

bool CGlDevice::SavePicture(const TBitmap32& picture, const std::string& path) {
  return SavePng(picture, path);
}

}  // namespace vrun
