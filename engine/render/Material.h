#pragma once
// How a surface is drawn: a shader name and named colour and float properties
// ("_Color", "_TintColor", ...), read by a front end.
//
// Materials are values.  Material::Find hands out a copy of the registered
// material and every renderer keeps its own copies, so changing one
// renderer's colour never changes another renderer or the registry.  Getters
// allocate nothing; setting a property a material already has allocates
// nothing either.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

class Material {
 public:
  struct ColorProperty {
    std::string name;
    Color value;
    bool operator==(const ColorProperty&) const = default;
  };
  struct FloatProperty {
    std::string name;
    float value = 0;
    bool operator==(const FloatProperty&) const = default;
  };

  Material() = default;
  explicit Material(std::string name, std::string shader = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  /// The main colour ("_Color").
  Color color() const { return GetColor(COLOR); }
  void SetColor(Color value) { SetColor(COLOR, value); }

  /// A colour property never set reads white, the neutral tint.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  /// A float property never set reads 0.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  /// Whether a colour or float property of that name is set.
  bool HasProperty(std::string_view property) const;

  std::span<const ColorProperty> colorProperties() const { return colors_; }
  std::span<const FloatProperty> floatProperties() const { return floats_; }
  /// No name, no shader and no properties: what Find gives for an unknown name.
  bool empty() const { return name_.empty() && shader_.empty() && colors_.empty() && floats_.empty(); }

  bool operator==(const Material&) const = default;

  // ---- the running engine's registry, filled from content at start ----
  /// Adds or replaces the material of that name.
  static void Register(Material material);
  static bool Has(std::string_view name);
  /// A copy of the registered material; an unknown name logs a warning and
  /// gives an empty material.
  static Material Find(std::string_view name);

  static constexpr std::string_view COLOR = "_Color";
  static constexpr std::string_view TINT_COLOR = "_TintColor";

 private:
  std::string name_;
  std::string shader_;
  std::vector<ColorProperty> colors_;
  std::vector<FloatProperty> floats_;
};

}  // namespace engine
