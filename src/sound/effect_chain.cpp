/*
 * CEffectChain holds the effects selected by a bit mask, built in one fixed order, and Process
 * runs each in turn over the same interleaved block in place, so each effect works on the previous
 * one's output.
 */
#include "sound/effects.h"

namespace vrun {

namespace {

// The order in which selected effects run, whatever order their bits have.
constexpr EffectBit kChainOrder[] = {
    kEffectChorus,     kEffectEcho,       kEffectFlanger,
    kEffectGargle,     kEffectEqualizer,  kEffectReverb,
    kEffectCompressor, kEffectDistortion, kEffectEnvironmentalReverb,
};

}  // namespace

// Rebuilds from scratch, so every effect starts with fresh state; bits outside kChainOrder are
// left out of bits_. Reverb | Chorus runs chorus first.
void CEffectChain::Set(std::int32_t bits) {
  effects_.clear();
  bits_ = 0;
  for (EffectBit bit : kChainOrder) {
    if ((bits & bit) == 0) continue;
    effects_.push_back(MakeEffect(bit));
    bits_ |= bit;
  }
}

// Null when that effect is not selected.
CEffect* CEffectChain::Find(EffectBit bit) {
  for (auto& effect : effects_)
    if (effect->Bit() == bit) return effect.get();
  return nullptr;
}

void CEffectChain::Process(float* interleaved, int frames) {
  for (auto& effect : effects_)
    effect->Process(interleaved, frames);
}

}  // namespace vrun
