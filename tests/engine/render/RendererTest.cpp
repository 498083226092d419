#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/Near.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

using testing_support::ExpectNear;

class RendererTest : public testing_support::EngineTest {};

TEST_F(RendererTest, MaterialPropertiesByName) {
  Material m("Tank", "Standard");
  // A property that was not set still reads as white or 0, so HasProperty is the way to tell it
  // from one set to that value.
  EXPECT_FALSE(m.HasProperty("_TintColor"));
  EXPECT_EQ(m.GetColor("_TintColor"), Color::WHITE);
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);

  m.SetColor("_TintColor", Color(1, 0, 0, 0.5f));
  m.SetColor("_TintColor", Color(0, 1, 0, 0.25f));  // overwritten, not added twice
  // Without a name the color goes to "_Color", as the two reads further down show.
  m.SetColor(Color::BLUE);
  m.SetFloat("_Glossiness", 0.7f);

  EXPECT_TRUE(m.HasProperty("_TintColor"));
  EXPECT_TRUE(m.HasProperty("_Glossiness"));
  EXPECT_EQ(m.GetColor("_TintColor"), Color(0, 1, 0, 0.25f));
  EXPECT_EQ(m.color(), Color::BLUE);
  EXPECT_EQ(m.GetColor("_Color"), Color::BLUE);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f);
  // The two are "_TintColor" and "_Color"; the float "_Glossiness" is not counted among the
  // colors.
  EXPECT_EQ(m.colorProperties().size(), 2u);
}

TEST_F(RendererTest, FindGivesCopiesAndWarnsForUnknownNames) {
  Material tank("Tank", "Standard");
  tank.SetColor(Color::RED);
  Material::Register(tank);

  Material found = Material::Find("Tank");
  EXPECT_EQ(found, tank);
  // Painting the copy green must leave the registered material red, which a second Find shows.
  found.SetColor(Color::GREEN);
  EXPECT_EQ(Material::Find("Tank").color(), Color::RED);

  // An unknown name gives an empty object and a warning, not an error, so callers can test
  // empty().
  Material missing = Material::Find("Nope");
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(log.Contains("No material named 'Nope'", engine::LogLevel::Warning));

  Mesh::Register(Mesh("Hull", {{-1, 0, -2}, {1, 1, 2}}));
  EXPECT_EQ(Mesh::Find("Hull").vertexCount(), 2);
  EXPECT_TRUE(Mesh::Find("NoMesh").empty());
  EXPECT_TRUE(log.Contains("No mesh named 'NoMesh'", engine::LogLevel::Warning));
}

TEST_F(RendererTest, EachRendererOwnsItsMaterialSlots) {
  Material::Register(Material("Tank", "Standard"));
  auto& a = Make("a").AddComponent<engine::MeshRenderer>();
  auto& b = Make("b").AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(a.materialCount(), 1);  // always a slot 0
  a.SetSharedMaterials({Material::Find("Tank"), Material("Glow")});
  b.SetSharedMaterial(Material::Find("Tank"));

  // material() gives write access to slot 0 of this renderer. The change shows in a's own list,
  // but not in b, which was given the same material, nor in the registered one.
  a.material().SetColor("_TintColor", Color::RED);
  EXPECT_EQ(a.sharedMaterials()[0].GetColor("_TintColor"), Color::RED);
  EXPECT_FALSE(b.sharedMaterial().HasProperty("_TintColor"));
  EXPECT_FALSE(Material::Find("Tank").HasProperty("_TintColor"));
  ASSERT_EQ(a.materials().size(), 2u);
  EXPECT_EQ(a.materials()[1].name(), "Glow");

  // An empty list still leaves one slot, filled with an empty material, so material() has
  // something to refer to.
  a.SetMaterials({});
  EXPECT_EQ(a.materialCount(), 1);
  EXPECT_TRUE(a.material().empty());
}

TEST_F(RendererTest, WorldBoundsFollowTheMeshAndTheTransform) {
  auto& g = Make("tank");
  g.AddComponent<engine::MeshFilter>().mesh = Mesh("Hull", {{-1, 0, -2}, {1, 1, 2}, {0, 0.5f, 0}});
  auto& r = g.AddComponent<engine::MeshRenderer>();
  g.transform().SetPosition({10, 0, 0});
  g.transform().SetEulerAngles({0, 90, 0});  // local +z now points along +x
  g.transform().SetLocalScale({2, 1, 1});

  // Scale comes before rotation. The hull spans x -1..1, y 0..1, z -2..2; scaling makes x -2..2,
  // the turn swaps the x and z spans, and the position adds 10 to x, giving x 8..12 and z -2..2.
  engine::Bounds b = r.bounds();
  ExpectNear(b.min(), {8, 0, -2});
  ExpectNear(b.max(), {12, 1, 2});

  // Once set, localBounds takes the place of the mesh's bounds but still goes through the
  // transform: size (2, 2, 2) scales to (4, 2, 2) and turns to (2, 2, 4).
  r.localBounds = engine::Bounds({0, 0, 0}, {2, 2, 2});
  ExpectNear(r.bounds().size(), {2, 2, 4});

  // This renderer holds its mesh itself and needs no MeshFilter. Its object is not moved, so world
  // and local bounds agree.
  auto& skinned = Make("soldier").AddComponent<engine::SkinnedMeshRenderer>();
  skinned.sharedMesh = Mesh("Body", {{0, 0, 0}, {1, 2, 1}});
  ExpectNear(skinned.bounds().max(), {1, 2, 1});
}

}  // namespace
