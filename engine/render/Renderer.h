#pragma once
// Base of everything a front end draws for an object.  A renderer is drawn
// while it is active and enabled (the component's own enabled flag).
//
// Material slots: a renderer always has at least one slot, so `material()`
// (slot 0) is always there; setting an empty list leaves one empty material.
// Materials are values (see Material.h), so `materials` and `sharedMaterials`
// name the same per-renderer slots; both names exist so game code reads as
// intended (editing one renderer's look versus assigning the look it shares
// with its template).
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer();

  std::span<Material> materials() { return materials_; }
  std::span<const Material> sharedMaterials() const { return materials_; }
  void SetMaterials(std::vector<Material> materials);
  void SetSharedMaterials(std::vector<Material> materials) { SetMaterials(std::move(materials)); }
  int materialCount() const { return static_cast<int>(materials_.size()); }

  Material& material() { return materials_.front(); }
  const Material& sharedMaterial() const { return materials_.front(); }
  void SetMaterial(Material material) { materials_.front() = std::move(material); }
  void SetSharedMaterial(Material material) { SetMaterial(std::move(material)); }

  /// An explicit extent in the object's local frame; when unset the renderer
  /// uses its mesh's, or an empty box at the origin.
  std::optional<Bounds> localBounds;
  virtual Bounds LocalBounds() const { return localBounds.value_or(Bounds()); }
  /// LocalBounds carried into world space: the box around its transformed corners.
  Bounds bounds() const;

 private:
  std::vector<Material> materials_;
};

}  // namespace engine
