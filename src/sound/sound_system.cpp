/*
 * Plays the game's sound table through one mixer and one audio device, preparing each sound lazily
 * on first use. Prepare decodes a sound into its own mixer channel; a sound that cannot be decoded
 * becomes multimedia, is written to a file in the temporary folder, and is played by decoding that
 * file again into the single shared media channel made by the constructor. `samples_` is indexed
 * like the sound table and holds each sound's channel, media file and prepared flag. Mixer state
 * is changed only under CAudioLock because Render runs on the device's thread, and decoding and
 * file work happen before the lock is taken.
 */
#include "sound/sound_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>

#include "platform/file_read.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// The system returned by SoundSystem(); set by SetSoundSystem and cleared by the destructor of the
// system it points to.
CSoundSystem*& Installed() {
  static CSoundSystem* system = nullptr;
  return system;
}

constexpr std::int32_t kRandomNameRange = 100000;
constexpr int kNameTries = 1000;
constexpr std::size_t kMaxExtensionLength = 12;

// NaN and infinities fall to `low`, not to either end by sign: Clamped(NaN, 0.01, 100) is 0.01.
double Clamped(double value, double low, double high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

// The extension from the game data, reduced to letters and digits so that the name it ends
// cannot leave the temporary folder or carry odd characters.
std::string SafeExtension(const std::string& fileType) {
  // For example "mp3" gives ".mp3", "../x" gives ".x", and a type with no letters or digits gives
  // no extension; at most 12 characters are kept.
  std::string clean;
  for (char c : fileType) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric && clean.size() < kMaxExtensionLength) clean += c;
  }
  return clean.empty() ? std::string() : "." + clean;
}

std::optional<Bytes> ReadWholeFile(const std::string& path) {
  return ReadRegularFile(path);
}

}  // namespace

// Volume 0..1 maps linearly onto -9600..0 millibels: 0.5 gives -4800, and 0 gives -9600 rather
// than the mixer's silent -10000.
std::int32_t VolumeToMillibels(double volume) {
  return RoundToInt(Clamped(volume, 0, 1) * 9600) - 9600;
}

// Pan -1..1 maps onto -10000..10000 millibels; 0.25 gives 2500.
std::int32_t PanToMillibels(double pan) {
  return RoundToInt(Clamped(pan, -1, 1) * 10000);
}

// Volume 1 gives 1000 and 0 gives -10000; a non-finite volume counts as 0, and 0.5 gives -4500.
std::int32_t GlobalVolumeToMillibels(double volume) {
  const double value = std::isfinite(volume) ? volume : 0;
  return std::clamp(RoundToInt(value * 11000 - 10000), -10000, 1000);
}

// The cone's outside volume 0..1 maps onto -10000..0 millibels, so 0 is the mixer's silence.
std::int32_t ConeVolumeToMillibels(double volume) {
  return RoundToInt(Clamped(volume, 0, 1) * 10000 - 10000);
}

CSoundSystem* SoundSystem() {
  return Installed();
}

void SetSoundSystem(CSoundSystem* system) {
  Installed() = system;
}

CSoundSystem::CSoundSystem(SoundTable& sounds, std::string temporaryFolder)
    : sounds_(sounds), temporaryFolder_(std::move(temporaryFolder)) {
  // The media channel starts with no audio; PlayMedia swaps in each decoded file, and this index
  // is never released.
  mediaChannel_ = mixer_.AddChannel(nullptr, false, false);
}

CSoundSystem::~CSoundSystem() {
  Shutdown();
  if (SoundSystem() == this) SetSoundSystem(nullptr);
}

// The device is kept only when Open succeeds, and from then on it calls Render on its own thread.
bool CSoundSystem::Start(std::unique_ptr<IAudioDevice> device) {
  if (!device) return false;
  if (!device->Open([this](float* out, int frames) { Render(out, frames); })) return false;
  device_ = std::move(device);
  return true;
}

bool CSoundSystem::RecordTo(const std::string& path) {
  auto writer = std::make_unique<CWavFileWriter>();
  if (!writer->Open(path)) return false;
  // The file is opened before the lock so that the render thread waits only for the swap.
  CAudioLock lock(device_.get());
  recording_ = std::move(writer);
  return true;
}

// The mixer writes rather than adds, so `out` holds exactly this block before it is recorded and
// appended, as interleaved stereo, to the captured samples.
void CSoundSystem::Render(float* out, int frames) {
  mixer_.Render(out, frames);
  if (recording_) recording_->Append(out, frames);
  if (capture_)
    captured_.insert(captured_.end(), out, out + static_cast<std::ptrdiff_t>(frames) * 2);
}

void CSoundSystem::CatchUp() {
  if (device_) device_->CatchUp();
}

void CSoundSystem::Shutdown() {
  // The device is closed first so Render no longer runs, which is why the calls below take no
  // lock; a second call finds no device, recording or media file left.
  if (device_) {
    device_->CatchUp();
    device_->Close();
    device_.reset();
  }
  mixer_.StopAll();
  mediaPlaying_.clear();
  if (recording_) {
    recording_->Finish();
    recording_.reset();
  }
  for (Sample& sample : samples_) {
    if (!sample.mediaFile.empty()) std::remove(sample.mediaFile.c_str());
    sample.mediaFile.clear();
  }
}

// Global volume 1 is set before preloading, so the master level is already at full when preloaded
// sounds are prepared.
void CSoundSystem::PrepareAtStart() {
  SetGlobalVolume(1);
  for (std::int32_t i = 0; i < sounds_.Count(); ++i) {
    const CSound* sound = sounds_.Get(i);
    if (sound != nullptr && sound->preload) Prepare(i);
  }
}

CSound* CSoundSystem::Resource(std::int32_t index) {
  return sounds_.Get(index);
}

// Grows `samples_` up to the index of any sound the table has; the pointer returned is invalidated
// by a later growth.
CSoundSystem::Sample* CSoundSystem::SampleOf(std::int32_t index) {
  if (Resource(index) == nullptr) return nullptr;
  const auto slot = static_cast<std::size_t>(index);
  if (samples_.size() <= slot) samples_.resize(slot + 1);
  return &samples_[slot];
}

bool CSoundSystem::Prepare(std::int32_t index) {
  CSound* sound = Resource(index);
  Sample* sample = SampleOf(index);
  if (sound == nullptr || sample == nullptr) return false;
  // The flag is set before any work, so a failed decode is not retried, and the SetVolume and
  // SetPan calls in ApplyDefaults, which come back here through ChannelOf, return at once instead
  // of recursing.
  if (sample->prepared) return true;
  sample->prepared = true;
  if (sound->kind != kSoundKindMultimedia && sound->data) {
    // Decoding runs outside the lock; only adding the channel needs it.
    std::optional<CDecodedAudio> audio = DecodeAudio(*sound->data);
    if (audio) {
      CAudioLock lock(device_.get());
      sample->channel =
          mixer_.AddChannel(std::make_shared<const CDecodedAudio>(std::move(*audio)),
                            sound->kind == kSoundKind3D, sound->kind == kSoundKindBackground);
    } else {
      // What the mixer cannot load, the media player may.
      sound->kind = kSoundKindMultimedia;
    }
  }
  // Once the file holds the data, the data is dropped; the file then stays the only copy.
  if (sound->kind == kSoundKindMultimedia && sound->data && sample->mediaFile.empty()) {
    if (WriteMediaFile(*sound, *sample)) sound->data.reset();
  }
  ApplyDefaults(index, *sound);
  return true;
}

bool CSoundSystem::WriteMediaFile(CSound& sound, Sample& sample) {
  if (temporaryFolder_.empty()) return false;
  // Names are "a" plus a number in 0..99999 plus the cleaned extension, drawn up to 1000 times
  // until one does not yet exist.
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::int32_t> draw(0, kRandomNameRange - 1);
  const std::string extension = SafeExtension(sound.fileType);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string path =
        JoinPath(temporaryFolder_, "a" + std::to_string(draw(random)) + extension);
    if (PathEntryExists(path)) continue;
    // "x": never over a file that appeared since the check.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    // A failed open ends the search instead of trying another name.
    if (file == nullptr) return false;
    const Bytes& bytes = *sound.data;
    // Empty data makes an empty file (fwrite may not be given the null of an empty buffer).
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
      std::remove(path.c_str());
      return false;
    }
    sample.mediaFile = path;
    return true;
  }
  return false;
}

void CSoundSystem::ApplyDefaults(std::int32_t index, const CSound& sound) {
  // Effects are set only when some bit is set, so a sound without effects keeps an empty chain.
  if (sound.effects != 0) SetEffects(index, sound.effects);
  SetVolume(index, sound.volume);
  SetPan(index, sound.pan);
}

// Clears the prepared flag, so the next use prepares the sound again: decoded sounds are decoded
// anew from their data, and multimedia sounds find their file still in place.
void CSoundSystem::Discard(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= samples_.size()) return;
  Sample& sample = samples_[static_cast<std::size_t>(index)];
  CAudioLock lock(device_.get());
  if (!sample.mediaFile.empty() && sample.mediaFile == mediaPlaying_) {
    mixer_.Stop(mediaChannel_);
    mediaPlaying_.clear();
  }
  // Releasing -1 does nothing, as the mixer has no channel at that index.
  mixer_.ReleaseChannel(sample.channel);
  sample.channel = -1;
  sample.prepared = false;
  // A multimedia sound's data lives only in its file, which stays for a later restore.
}

// Unlike Discard, also deletes the media file, after which a multimedia sound whose data was
// dropped has nothing left to play.
void CSoundSystem::Release(std::int32_t index) {
  Discard(index);
  if (index < 0 || static_cast<std::size_t>(index) >= samples_.size()) return;
  Sample& sample = samples_[static_cast<std::size_t>(index)];
  if (!sample.mediaFile.empty()) std::remove(sample.mediaFile.c_str());
  sample.mediaFile.clear();
}

CMixChannel* CSoundSystem::ChannelOf(std::int32_t index) {
  if (!Prepare(index)) return nullptr;
  return mixer_.Channel(samples_[static_cast<std::size_t>(index)].channel);
}

std::string CSoundSystem::MediaFileOf(std::int32_t index) {
  if (!Prepare(index)) return {};
  return samples_[static_cast<std::size_t>(index)].mediaFile;
}

void CSoundSystem::Play(std::int32_t index, bool loop) {
  if (!Prepare(index)) return;
  const Sample& sample = samples_[static_cast<std::size_t>(index)];
  if (sample.channel >= 0) {
    CAudioLock lock(device_.get());
    mixer_.Play(sample.channel, loop);
  } else if (Resource(index)->kind == kSoundKindMultimedia) {
    PlayMedia(sample, loop);
  }
}

void CSoundSystem::PlayMedia(const Sample& sample, bool loop) {
  if (sample.mediaFile.size() >= kMaxMediaFileName) {
    ShowMessage(kMusicNameTooLongMessage);
    return;
  }
  // A missing file leaves whatever media is playing untouched; a failed read or decode still
  // replaces it below.
  if (sample.mediaFile.empty() || !PathEntryExists(sample.mediaFile)) return;
  std::optional<Bytes> bytes = ReadWholeFile(sample.mediaFile);
  std::optional<CDecodedAudio> audio;
  if (bytes) audio = DecodeAudio(*bytes);
  CAudioLock lock(device_.get());
  mixer_.Stop(mediaChannel_);
  CMixChannel* player = mixer_.Channel(mediaChannel_);
  player->audio = audio ? std::make_shared<const CDecodedAudio>(std::move(*audio)) : nullptr;
  // The name is recorded even without audio, so Stop and Discard treat this file as current and
  // IsPlaying reports false at once.
  mediaPlaying_ = sample.mediaFile;
  // A file the player cannot read counts as played and over at once.
  if (player->audio) mixer_.Play(mediaChannel_, loop);
}

void CSoundSystem::Stop(std::int32_t index) {
  if (!Prepare(index)) return;
  const Sample& sample = samples_[static_cast<std::size_t>(index)];
  CAudioLock lock(device_.get());
  if (sample.channel >= 0) {
    mixer_.Stop(sample.channel);
  } else if (!sample.mediaFile.empty() && sample.mediaFile == mediaPlaying_) {
    mixer_.Stop(mediaChannel_);
    mediaPlaying_.clear();
  }
}

void CSoundSystem::StopAll() {
  CAudioLock lock(device_.get());
  mixer_.StopAll();
  mediaPlaying_.clear();
}

bool CSoundSystem::IsPlaying(std::int32_t index) {
  if (!Prepare(index)) return false;
  const Sample& sample = samples_[static_cast<std::size_t>(index)];
  CAudioLock lock(device_.get());
  if (sample.channel >= 0) return mixer_.IsPlaying(sample.channel);
  // Media counts as playing only while its file is the current one and the media channel still has
  // a voice.
  return !sample.mediaFile.empty() && sample.mediaFile == mediaPlaying_ &&
         mixer_.IsPlaying(mediaChannel_);
}

void CSoundSystem::SetVolume(std::int32_t index, double volume) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr) return;
  CAudioLock lock(device_.get());
  channel->SetVolume(VolumeToMillibels(volume));
}

void CSoundSystem::Fade(std::int32_t index, double volume, double milliseconds) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr) return;
  // Milliseconds are held to at most a day and become output frames: 250 ms gives 11025 frames;
  // NaN gives 0 and so an immediate change.
  const double ms = Clamped(milliseconds, 0, 24.0 * 3600 * 1000);
  CAudioLock lock(device_.get());
  channel->Fade(VolumeToMillibels(volume), RoundToInt64(ms * kMixSampleRate / 1000));
}

void CSoundSystem::SetPan(std::int32_t index, double pan) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr) return;
  CAudioLock lock(device_.get());
  channel->panMb = PanToMillibels(pan);
}

void CSoundSystem::SetTempo(double factor) {
  CAudioLock lock(device_.get());
  // A non-finite factor becomes 0.01 here, before the mixer's own check sees it.
  mixer_.SetTempo(Clamped(factor, 0.01, 100));
}

void CSoundSystem::SetGlobalVolume(double volume) {
  globalVolumeMb_ = GlobalVolumeToMillibels(volume);
  // The top of the range plays at full level, so that the start value (1) is unchanged
  // sound and nothing is boosted into clipping.
  CAudioLock lock(device_.get());
  // Volume 1 gives 1000 - 1000 = 0 millibels; 0.5 gives -5500; 0 gives -11000, which the mixer
  // holds at -10000.
  mixer_.SetMasterMb(globalVolumeMb_ - 1000);
}

void CSoundSystem::SetEffects(std::int32_t index, std::int32_t bits) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr) return;
  CAudioLock lock(device_.get());
  channel->effects.Set(bits);
  // The tail of the previous chain is dropped, so new effects do not keep running on after the
  // voices end.
  channel->tailFrames = 0;
}

// The pointer is into the channel's effect chain and is obtained without the lock.
CEffect* CSoundSystem::FindEffect(std::int32_t index, EffectBit bit) {
  CMixChannel* channel = ChannelOf(index);
  return channel != nullptr ? channel->effects.Find(bit) : nullptr;
}

void CSoundSystem::Set3DPosition(std::int32_t index, double x, double y, double z) {
  CMixChannel* channel = ChannelOf(index);
  // Only 3D channels take placement; other channels ignore these calls.
  if (channel == nullptr || !channel->spatial) return;
  CAudioLock lock(device_.get());
  channel->placement.position = {x, y, z};
}

void CSoundSystem::Set3DVelocity(std::int32_t index, double x, double y, double z) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr || !channel->spatial) return;
  CAudioLock lock(device_.get());
  channel->placement.velocity = {x, y, z};
}

void CSoundSystem::Set3DDistance(std::int32_t index, double minDistance, double maxDistance) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr || !channel->spatial) return;
  CAudioLock lock(device_.get());
  // Distances are held to 0..1e9, and NaN or a negative value becomes 0.
  channel->placement.minDistance = Clamped(minDistance, 0, 1e9);
  channel->placement.maxDistance = maxDistance < 0 ? 0 : Clamped(maxDistance, 0, 1e9);
}

void CSoundSystem::Set3DCone(std::int32_t index, double x, double y, double z,
                             std::int32_t insideAngle, std::int32_t outsideAngle,
                             double outsideVolume) {
  CMixChannel* channel = ChannelOf(index);
  if (channel == nullptr || !channel->spatial) return;
  CAudioLock lock(device_.get());
  C3DSettings& placement = channel->placement;
  placement.coneOrientation = {x, y, z};
  // Cone angles are held to 0..360 degrees.
  placement.insideAngle = std::clamp(insideAngle, 0, 360);
  placement.outsideAngle = std::clamp(outsideAngle, 0, 360);
  placement.outsideVolumeMb = ConeVolumeToMillibels(outsideVolume);
}

}  // namespace vrun
