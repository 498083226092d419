/*
 * Turns progression.json into the shop's skins and the trophy road's points, stopping with a
 * ContentError at the first bad entry. Load walks the two lists in file order, and each skin's
 * place in its list becomes its id. ContentFile's readers do most of the checks, while ReadColour
 * handles the stricter colour form used here.
 */
#include "game/data/ProgressionContent.h"

#include "game/data/ContentFile.h"

namespace game {

namespace {
constexpr int MAX_PRISE = 100000000;

// Unlike ContentFile::ColourValue, it insists on four channels, so alpha must be written out.
engine::Color ReadColour(const ContentFile& f, const ContentFile::Json& e, const std::string& where) {
  const auto& c = f.List(e, "color", where);
  if (c.size() != 4) f.Fail(where + ": 'color' must be four numbers in 0..1 (red, green, blue, alpha)");
  float ch[4];
  for (std::size_t k = 0; k < 4; ++k) {
    // is_number guards the get calls after it, which would throw on another kind.
    if (!c[k].is_number() || !(c[k].get<double>() >= 0 && c[k].get<double>() <= 1))
      f.Fail(where + ": 'color' must be four numbers in 0..1 (red, green, blue, alpha)");
    ch[k] = c[k].get<float>();
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}
}  // namespace

ProgressionContent ProgressionContent::Load(const std::filesystem::path& folder) {
  const ContentFile f = ContentFile::Read(folder, "progression.json");
  ProgressionContent out;
  out.skinsPerPage = f.Int(f.json, "skinsPerPage", "file", 1, 100);
  const auto& skins = f.List(f.json, "skins", "file");
  if (skins.empty()) f.Fail("'skins' is empty: the shop needs at least the skin selected at first");
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const std::string where = engine::Format("skins[{0}]", i);
    const auto& e = skins[i];
    if (!e.is_object()) f.Fail(where + " must be an object");
    SkinSO skin;
    // Moving an entry in the file changes the id of the skins after it.
    skin.id = static_cast<int>(i);
    const std::string name = f.Text(e, "name", where);
    // Material and sprite names are built from `name`: "Red" gives Skin_Red and skin_Red. A
    // repeated name would make two skins share both, so it is refused.
    for (const auto& seen : out.skins)
      if (seen.skinMaterial.name() == "Skin_" + name) f.Fail(engine::Format("{0}: the name '{1}' is used twice", where, name));
    skin.skinMaterial = engine::Material("Skin_" + name, "Standard");
    skin.skinMaterial.SetColor(ReadColour(f, e, where));
    skin.skinSprite = "skin_" + name;
    skin.skinBuyVariants = f.Enum<SkinBuyVariants>(e, "sale", where);
    skin.prise = f.Int(e, "prise", where, 0, MAX_PRISE);
    skin.authoredState = f.Enum<ShopButtonState>(e, "state", where);
    out.skins.push_back(std::move(skin));
  }
  const auto& road = f.Field(f.json, "trofyRoad", "file");
  // If trofyRoad is not an object, this lookup reports 'points' as missing.
  const auto& points = f.List(road, "points", "trofyRoad");
  if (points.size() < 2) f.Fail("trofyRoad: 'points' needs at least two points");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string where = engine::Format("trofyRoad.points[{0}]", i);
    if (!points[i].is_object()) f.Fail(where + " must be an object");
    // The lower limit of 1 keeps zero out of skinRewardIndex, by which levels are to be divided.
    out.trofyPoints.push_back(
        {f.Float(points[i], "duration", where, 0.01f, 10), f.Int(points[i], "skinRewardIndex", where, 1, 1000)});
  }
  return out;
}

}  // namespace game
