/*
 * Reads tutorial.json and developer.json into plain structs, failing with a ContentError at the
 * first entry that does not fit. TutorialContent::Load takes the action buttons and the lockable
 * buttons first and then tests them against each other with the STEP_LOCKS table, because each
 * list can be valid alone while the pair would leave the tutorial stuck. The three layouts go
 * through ReadLayout and are compared by name afterwards. DeveloperContent::Load stands apart and
 * shares only the small helpers.
 */
#include "game/data/TutorialContent.h"

#include "game/data/ContentFile.h"

namespace game {

namespace {

using Json = ContentFile::Json;

// Refuses an empty text as well as a missing key or another kind.
std::string Text(const ContentFile& f, const Json& obj, const char* key, const std::string& where) {
  const Json& v = f.Field(obj, key, where);
  if (!v.is_string() || v.get<std::string>().empty()) f.Fail(engine::Format("{0}: '{1}' must be a text", where, key));
  return v.get<std::string>();
}

// Has no fallback: a missing flag is an error, not false.
bool Flag(const ContentFile& f, const Json& obj, const char* key, const std::string& where) {
  const Json& v = f.Field(obj, key, where);
  if (!v.is_boolean()) f.Fail(engine::Format("{0}: '{1}' must be true or false", where, key));
  return v.get<bool>();
}

// `layouts` is the parent object and `key` the layout's name in it, which also builds the place
// shown in messages, such as "layouts.tutorial". An empty 'notes' list is accepted, an empty note
// is not.
LayoutInfo ReadLayout(const ContentFile& f, const Json& layouts, const char* key) {
  const std::string where = engine::Format("layouts.{0}", key);
  const Json& l = f.Field(layouts, key, "layouts");
  if (!l.is_object()) f.Fail(where + " must be an object");
  LayoutInfo info;
  info.templateName = Text(f, l, "template", where);
  const Json& notes = f.List(l, "notes", where);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!notes[i].is_string() || notes[i].get<std::string>().empty())
      f.Fail(engine::Format("{0}: notes[{1}] must be a text", where, i));
    info.notes.push_back(notes[i].get<std::string>());
  }
  info.levelSelector = Flag(f, l, "levelSelector", where);
  info.unitSelector = Flag(f, l, "unitSelector", where);
  return info;
}

// Which lockable buttons are open while each step waits for its action
// button, in a first run (a resume opens as much or more).
struct StepLocks {
  TutorialStep step;
  // Index into TutorialContent::actionButtons.
  std::size_t action;
  // True where the button is open during the step. CheckNoStepWaitsOnALockedButton pairs these
  // with the LockableButtons fields by hand.
  bool upMenu, healthUp, closeUpMenu, buyCell, attack;
};
// Merge and End have no row, as no action button belongs to them. A new step that waits for a
// button needs a row here, or the check below passes over it.
constexpr StepLocks STEP_LOCKS[] = {
    {TutorialStep::BuyUnit, 0, false, false, false, false, false},
    {TutorialStep::OpenUpMenu, 1, true, false, false, false, false},
    {TutorialStep::ShowUpgradeButton, 2, true, false, false, false, false},
    {TutorialStep::CloseUpMenu, 3, true, false, true, false, false},
    {TutorialStep::ShowAttackButton, 4, true, true, true, true, true},
};

// A step that waits for a press of a button it keeps locked can never end.
void CheckNoStepWaitsOnALockedButton(const ContentFile& f, const TutorialContent& t) {
  // For example, OpenUpMenu waits for actionButtons[1] with only upMenu open: that text may equal
  // upMenuButton, but if it equals attackButton the load fails. BuyUnit has every lock closed, so
  // its button may be none of the five.
  for (const StepLocks& s : STEP_LOCKS) {
    const std::string& action = t.actionButtons[s.action];
    // Pairs each button's path with its state in this row; pointers avoid copying the strings.
    const std::pair<const std::string*, bool> locks[] = {{&t.lockable.upMenuButton, s.upMenu},
                                                         {&t.lockable.healthUpButton, s.healthUp},
                                                         {&t.lockable.closeUpMenuButton, s.closeUpMenu},
                                                         {&t.lockable.buyCellButton, s.buyCell},
                                                         {&t.lockable.attackButton, s.attack}};
    for (auto [button, open] : locks)
      if (!open && *button == action)
        f.Fail(engine::Format("actionButtons[{0}] '{1}' is locked while step {2} waits for it, so the tutorial "
                              "could never end",
                              s.action, action, s.step));
  }
}

}  // namespace

TutorialContent TutorialContent::Load(const std::filesystem::path& folder) {
  ContentFile f = ContentFile::Read(folder, "tutorial.json");
  TutorialContent t;
  t.startStep = f.Enum<TutorialStep>(f.json, "startStep", "file");
  t.isTest = Flag(f, f.json, "isTest", "file");

  const Json& hints = f.List(f.json, "hints", "file");
  // More panels than HINT_PANELS are accepted and kept. Unlike the other texts, a hint may be
  // empty.
  if (hints.size() < HINT_PANELS)
    f.Fail(engine::Format("'hints' holds {0} panels; one per step, {1} at least, is needed", hints.size(),
                          HINT_PANELS));
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (!hints[i].is_string()) f.Fail(engine::Format("hints[{0}] must be a text", i));
    t.hints.push_back(hints[i].get<std::string>());
  }

  const Json& actions = f.List(f.json, "actionButtons", "file");
  // The number must match exactly, since the target is a fixed array and each position stands for
  // one step's button.
  if (actions.size() != ACTION_BUTTONS)
    f.Fail(engine::Format("'actionButtons' must name {0} buttons: buy, open the upgrade window, upgrade the health, "
                          "close it, attack",
                          ACTION_BUTTONS));
  for (std::size_t i = 0; i < ACTION_BUTTONS; ++i) {
    if (!actions[i].is_string() || actions[i].get<std::string>().empty())
      f.Fail(engine::Format("actionButtons[{0}] must be a text", i));
    t.actionButtons[i] = actions[i].get<std::string>();
  }

  const Json& lock = f.Field(f.json, "lockableButtons", "file");
  const std::string lw = "lockableButtons";
  // Filled by position, so this order has to follow the declaration order of LockableButtons; a
  // swap would still compile.
  t.lockable = {Text(f, lock, "upMenuButton", lw), Text(f, lock, "healthUpButton", lw),
                Text(f, lock, "closeUpMenuButton", lw), Text(f, lock, "buyCellButton", lw),
                Text(f, lock, "attackButton", lw)};
  // Must run after both actionButtons and lockable are filled: with empty strings on both sides,
  // every closed lock would match.
  CheckNoStepWaitsOnALockedButton(f, t);

  const Json& hand = f.Field(f.json, "hand", "file");
  t.hand.mesh = Text(f, hand, "mesh", "hand");
  t.hand.material = Text(f, hand, "material", "hand");
  const Json& height = f.Field(hand, "height", "hand");
  if (!height.is_number() || !(height.get<double>() >= 0 && height.get<double>() <= 10))
    f.Fail("hand: 'height' must be a number from 0 to 10");
  t.hand.height = height.get<float>();

  const Json& layouts = f.Field(f.json, "layouts", "file");
  t.tutorialLayout = ReadLayout(f, layouts, "tutorial");
  t.bonusLevelLayout = ReadLayout(f, layouts, "bonusLevel");
  t.standardLayout = ReadLayout(f, layouts, "standard");
  // Compares each pair once (0-1, 0-2, 1-2), so that a template name stands for a single layout.
  const std::string* names[] = {&t.tutorialLayout.templateName, &t.bonusLevelLayout.templateName,
                                &t.standardLayout.templateName};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (*names[i] == *names[j]) f.Fail(engine::Format("layouts: the template name '{0}' is used twice", *names[i]));
  return t;
}

DeveloperContent DeveloperContent::Load(const std::filesystem::path& folder) {
  ContentFile f = ContentFile::Read(folder, "developer.json");
  DeveloperContent d;
  d.cheatIsOn = Flag(f, f.json, "cheatIsOn", "file");
  const Json& levels = f.List(f.json, "levelButtons", "file");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Tested as long long first, so a number too large for int is refused before the narrowing
    // get<int> below.
    if (!levels[i].is_number_integer() || levels[i].get<long long>() < 1 || levels[i].get<long long>() > 100000)
      f.Fail(engine::Format("levelButtons[{0}] = {1} must be a level from 1 to 100000", i, levels[i].dump()));
    d.levelButtons.push_back(levels[i].get<int>());
  }
  const Json& units = f.List(f.json, "unitButtons", "file");
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A value that is not a string becomes nullopt, so it ends in the same message as an unknown
    // name.
    auto type = units[i].is_string() ? engine::EnumFromName<UnitType>(units[i].get<std::string>()) : std::nullopt;
    // Null and Player are known names but lie past Terminator, so the range test turns them away.
    // It relies on the numbering of UnitType.
    if (!type || *type < UnitType::Rifleman || *type > UnitType::Terminator)
      f.Fail(engine::Format("unitButtons[{0}] = {1} must be a buyable unit type, Rifleman to Terminator", i,
                            units[i].dump()));
    d.unitButtons.push_back(*type);
  }
  return d;
}

}  // namespace game
