// Drawing through the device against a plain batched OpenGL program: 10000 sprites a frame from
// five textures, in depth order with the textures interleaved, headless (offscreen video driver;
// Mesa's software rasteriser without a display). Both sides build the same quads each frame,
// upload them and wait for the picture; the plain program draws them in one call. Printed: the
// device's frame time over the plain program's, and the device's draw calls per frame.
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "graphics/gl_device.h"
#include "platform/gl_context.h"

namespace vrun::bench {
namespace {

constexpr std::int32_t kWidth = 640, kHeight = 480, kTextures = 5, kImageSize = 24;

// One moving sprite: where it starts in pixels, how far it moves right each frame, and which of
// the five pictures it shows (0 to 4).
struct CSprite {
  float x, y, speed;
  std::int32_t texture;
};

// Uses a fixed-seed linear congruential generator, so every run and both drawers get the same
// sprites. next() keeps the top 24 bits of the 32-bit state and divides by 2^24, giving a value in
// [0, 1).
std::vector<CSprite> MakeSprites(std::int32_t count) {
  std::vector<CSprite> sprites;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (std::int32_t i = 0; i < count; ++i) {
    // Each sprite draws four numbers in turn: x, y, speed (0 to 2 pixels a frame), then the
    // texture.
    const float x = next() * kWidth, y = next() * kHeight, speed = next() * 2;
    // Depth order does not follow the texture: neighbours in the drawing order differ.
    sprites.push_back({x, y, speed, static_cast<std::int32_t>(next() * kTextures) % kTextures});
  }
  return sprites;
}

// Builds picture `kind` as 24 x 24 pixels. The colour varies with position and kind, and only a
// disc around (12, 12) is opaque. For example, (12, 12) gives 0 < 130 and is opaque, while the
// corner (0, 0) gives 288 and is transparent, so blending matters.
TBitmap32 Picture(std::int32_t kind) {
  TBitmap32 picture = *TBitmap32::Create(kImageSize, kImageSize);
  for (std::int32_t y = 0; y < kImageSize; ++y) {
    for (std::int32_t x = 0; x < kImageSize; ++x) {
      const auto shade = static_cast<std::uint8_t>((x * 10 + y * 3 + kind * 50) & 0xFF);
      const bool inside = (x - 12) * (x - 12) + (y - 12) * (y - 12) < 130;
      picture.SetPixel(x, y,
                       Bgra{shade, static_cast<std::uint8_t>(kind * 60), 200,
                            static_cast<std::uint8_t>(inside ? 255 : 0)});
    }
  }
  return picture;
}

// The quad of a sprite at frame `frame`, corners as images are drawn (half a pixel up-left).
void SpriteCorners(const CSprite& sprite, std::int32_t frame, double u, double v,
                   CVertex (&corners)[4]) {
  // The sprite moves right and wraps at the room width. For example, x 630, speed 1.5 and frame 20
  // give 660 mod 640 = 20, so the quad starts at 19.5 and may run past the right edge.
  const float x = std::fmod(sprite.x + sprite.speed * static_cast<float>(frame), kWidth) - 0.5f;
  const float y = sprite.y - 0.5f;
  const float size = kImageSize;
  const float uu = static_cast<float>(u), vv = static_cast<float>(v);
  // The corners run clockwise from top-left with y down, in white and fully opaque, so the texture
  // colour passes through unchanged. Texture coordinates run from 0 to `u` and `v`.
  corners[0] = CVertex{x, y, 0, 255, 255, 255, 255, 0, 0};
  corners[1] = CVertex{x + size, y, 0, 255, 255, 255, 255, uu, 0};
  corners[2] = CVertex{x + size, y + size, 0, 255, 255, 255, 255, uu, vv};
  corners[3] = CVertex{x, y + size, 0, 255, 255, 255, 255, 0, vv};
}

// The reference: one array texture of five layers, one shader, one buffer, one draw call.
class CPlainDrawer {
 public:
  // Compiles and links the shaders, uploads the five pictures, and creates the offscreen target
  // and the vertex layout. Returns false when linking fails or the framebuffer is incomplete. It
  // leaves the program, vertex array and framebuffer bound.
  bool Make() {
    const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec3 aTexCoord;
uniform mat4 uTransform;
out vec4 vColour;
out vec3 vTexCoord;
void main() {
  gl_Position = uTransform * vec4(aPosition, 1.0);
  vColour = aColour;
  vTexCoord = aTexCoord;
})";
    const char* fragmentSource = R"(#version 330 core
in vec4 vColour;
in vec3 vTexCoord;
uniform sampler2DArray uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vTexCoord) * vColour; })";
    program_ = glCreateProgram();
    for (const auto& [stage, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                        std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
      GLuint shader = glCreateShader(stage);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program_, shader);
      // A shader that is attached survives deletion until its program is deleted, so deleting it
      // here is allowed.
      glDeleteShader(shader);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return false;
    // Room pixels to clip space with pixel centres at whole coordinates, y down.
    const float transform[16] = {
        2.0f / kWidth,       0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1 + 1.0f / kWidth,
        -1 + 1.0f / kHeight, 0, 1};
    // glUniform applies to the program in use, so the program is bound first. The matrix is
    // column-major: x = 0 maps to -1 + 1/640, the centre of the first pixel column, and x = 639
    // maps to 1 - 1/640.
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uTransform"), 1, GL_FALSE, transform);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Allocates five empty 32 x 32 layers. Each 24 x 24 picture goes into the top-left corner of
    // its layer, which is why Frame scales texture coordinates by 24/32 = 0.75.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 32, 32, kTextures, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    for (std::int32_t i = 0; i < kTextures; ++i) {
      const TBitmap32 picture = Picture(i);
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kImageSize, kImageSize, 1, GL_BGRA,
                      GL_UNSIGNED_BYTE, picture.Bytes().data());
    }
    // No mipmaps are made, and the default minifying filter needs them. Without GL_NEAREST the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The program draws into a 640 x 480 colour texture instead of a window, as the hidden context
    // requires.
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The attribute offsets assume three position floats (12 bytes), four colour bytes (bytes 12
    // to 15) and three floats for u, v and layer. The colour bytes are normalised, so 255 becomes
    // 1.0. The vertex array records buffer_ as the source of each attribute.
    const GLsizei stride = sizeof(CGpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  // Rebuilds every vertex each frame, six per sprite for the two triangles 0-1-2 and 0-2-3, so
  // 10000 sprites give 60000 vertices. clear() keeps the capacity, so the vector stops allocating
  // after the first frame.
  void Frame(const std::vector<CSprite>& sprites, std::int32_t frame) {
    vertices_.clear();
    const float scale = static_cast<float>(kImageSize) / 32;
    for (const CSprite& sprite : sprites) {
      CVertex c[4];
      SpriteCorners(sprite, frame, scale, scale, c);
      const auto layer = static_cast<float>(sprite.texture);
      for (const int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {c[i].x, c[i].y, c[i].z, c[i].r, c[i].g, c[i].b, c[i].a, c[i].u, c[i].v, layer});
    }
    // Every binding is set again because the device's frames run between these frames in the same
    // context and may leave other state behind.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Unbinds any sampler object from unit 0, because a bound sampler would override the texture's
    // own nearest and clamp settings.
    glBindSampler(0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(CGpuVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Blocks until the GPU has finished, so the timing covers the drawing and not only the
    // submission.
    glFinish();
  }

 private:
  GLuint program_ = 0, texture_ = 0, colour_ = 0, framebuffer_ = 0, vertexArray_ = 0, buffer_ = 0;
  std::vector<CGpuVertex> vertices_;
};

// Draws the same quads through the device, one DrawQuad per sprite. Neighbouring sprites usually
// differ in texture, which tests how the device groups quads into draw calls. The scales come from
// the device because its textures may be larger than the picture.
void DeviceFrame(CGlDevice& device, const std::vector<CSprite>& sprites,
                 const std::int32_t (&textures)[kTextures], std::int32_t frame) {
  device.BeginFrame();
  device.Clear(0, 1);
  for (const CSprite& sprite : sprites) {
    const std::int32_t texture = textures[sprite.texture];
    CVertex corners[4];
    SpriteCorners(sprite, frame, device.TextureUScale(texture), device.TextureVScale(texture),
                  corners);
    device.DrawQuad(texture, corners);
  }
  device.EndFrame();
  glFinish();
}

// Makes a hidden context, then the device and the plain drawer in that same context, and compares
// their frame times. Returns 1 when any setup step fails.
int Run(std::int32_t spriteCount, std::int32_t frames, std::int32_t rounds) {
  std::string error;
  std::unique_ptr<CGlContext> context = CGlContext::CreateHidden(kWidth, kHeight, error);
  if (context == nullptr) {
    std::fprintf(stderr, "bench_draw: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<CGlDevice> device = CGlDevice::Create(*context, kWidth, kHeight, error);
  if (device == nullptr) {
    std::fprintf(stderr, "bench_draw: %s\n", error.c_str());
    return 1;
  }
  // Turns interpolation off to match the plain program's nearest filtering.
  device->SetInterpolation(false);
  std::int32_t textures[kTextures];
  for (std::int32_t i = 0; i < kTextures; ++i)
    textures[i] = device->CreateTexture(Picture(i));
  CPlainDrawer plain;
  if (!plain.Make()) {
    std::fprintf(stderr, "bench_draw: the plain program cannot be made\n");
    return 1;
  }
  const std::vector<CSprite> sprites = MakeSprites(spriteCount);
  std::printf("%d sprites a frame from %d textures of %dx%d, %d frames x %d rounds, %s\n",
              spriteCount, kTextures, kImageSize, kImageSize, frames, rounds,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // Warm both up, then alternate rounds so that a busy machine slows both alike.
  for (std::int32_t frame = 0; frame < 5; ++frame) {
    DeviceFrame(*device, sprites, textures, frame);
    plain.Frame(sprites, frame);
  }
  std::vector<double> wallRatios, cpuRatios;
  std::int64_t drawCalls = 0;
  // Each round times the device and then the plain program over the same frame numbers, so both
  // draw identical quads. For example, 3 ms against 2 ms gives a ratio of 1.5, the goal.
  for (std::int32_t round = 0; round < rounds; ++round) {
    double times[2][2];  // [device, plain][wall, processor]
    for (int side = 0; side < 2; ++side) {
      const double wall = Now(true), cpu = Now(false);
      for (std::int32_t frame = 0; frame < frames; ++frame) {
        if (side == 0) {
          DeviceFrame(*device, sprites, textures, frame);
          // This is overwritten every frame, so the printed count is that of the last device frame
          // timed.
          drawCalls = device->DrawCallsThisFrame();
        } else {
          plain.Frame(sprites, frame);
        }
      }
      // Elapsed seconds divided by frames gives seconds per frame. Now(true) is wall-clock and
      // Now(false) is processor time.
      times[side][0] = (Now(true) - wall) / frames;
      times[side][1] = (Now(false) - cpu) / frames;
    }
    std::printf(
        "round %d: device %.3f ms, plain %.3f ms a frame (wall); ratio %.2f wall, %.2f "
        "processor\n",
        round + 1, times[0][0] * 1000, times[1][0] * 1000, times[0][0] / times[1][0],
        times[0][1] / times[1][1]);
    wallRatios.push_back(times[0][0] / times[1][0]);
    cpuRatios.push_back(times[0][1] / times[1][1]);
  }
  std::printf("draw calls per frame: %lld\n", static_cast<long long>(drawCalls));
  std::printf("device / plain frame time: %.2f wall, %.2f processor (median; goal at most 1.5)\n",
              Median(wallRatios), Median(cpuRatios));
  return 0;
}

}  // namespace
}  // namespace vrun::bench

// Options come in name-value pairs. Unknown names, a trailing unpaired argument and values below 1
// are ignored. For example, "--frames 0" and "--frames x" both keep 30.
int main(int argc, char** argv) {
  std::int32_t sprites = 10000, frames = 30, rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (value < 1) continue;
    if (option == "--sprites") sprites = value;
    if (option == "--frames") frames = value;
    if (option == "--rounds") rounds = value;
  }
  // Passing 0 keeps any SDL_VIDEODRIVER the caller already set. It has to be set before Run
  // creates the context.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return vrun::bench::Run(sprites, frames, rounds);
}
