/*
 * Small helpers for rounding numbers and for showing one entry of a list. Both show-one helpers
 * hide every entry first, so an index outside the list leaves nothing visible.
 */
#include "game/core/Extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

int Extensions::RoundTo(int value, float step) {
  // Single precision throughout; nearbyint rounds halves to even.
  float q = static_cast<float>(value) / step;
  // With a step of 100, 250 becomes 2.5, then 2, so 200; 350 becomes 400.
  float r = std::nearbyint(q);
  // A step of 0 makes this product NaN, which comes back as 0.
  return ToIntClamped(r * step);
}

int Extensions::ToIntClamped(double value) {
  // std::clamp hands NaN back unchanged, so it must be caught before the cast.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

void Extensions::SetCanvasGroup(engine::CanvasGroup& group, float alpha, bool flag) {
  group.SetAlpha(alpha);
  group.interactable = flag;
  group.blocksRaycasts = flag;
}

void Extensions::ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& looks, std::size_t index) {
  for (auto& look : looks)
    if (look) look->SetActive(false);
  if (index < looks.size() && looks[index]) looks[index]->SetActive(true);
}

void Extensions::SwapCanvasGroup(const std::vector<engine::Ref<engine::CanvasGroup>>& pages, int index) {
  for (auto& page : pages)
    if (page) SetCanvasGroup(*page, 0, false);
  if (index >= 0 && index < static_cast<int>(pages.size()) && pages[index]) SetCanvasGroup(*pages[index], 1, true);
}

}  // namespace game
