#pragma once
// Layer masks: bit n stands for layer n (0..31).
#include <cstdint>
#include <initializer_list>

namespace engine {

class LayerMask {
 public:
  static constexpr int ALL_LAYERS = -1;
  static constexpr int NO_LAYERS = 0;
  static constexpr int LAYER_COUNT = 32;

  constexpr LayerMask() = default;
  constexpr LayerMask(int value) : value(value) {}
  constexpr operator int() const { return value; }

  /// The bit of one layer; 0 for a number outside 0..31.
  static constexpr int Bit(int layer) {
    return (layer >= 0 && layer < LAYER_COUNT) ? static_cast<int>(std::uint32_t{1} << layer) : 0;
  }
  /// The mask holding each of `layers`.
  static constexpr int GetMask(std::initializer_list<int> layers) {
    int mask = 0;
    for (int layer : layers) mask |= Bit(layer);
    return mask;
  }
  static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }

  int value = 0;
};

}  // namespace engine
