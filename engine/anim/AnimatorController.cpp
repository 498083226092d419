/*
 * Turns JSON text into checked controllers and finds their states by name hash. Text passes
 * through Parse, Read copies it field by field and stops at the first problem, and Prepare then
 * applies the rules that need the whole controller. Prepare depends on no JSON, so a controller
 * built in code can go through the same checks. The lookups at the end count on Prepare having
 * succeeded, since it guarantees at least one state and a distinct hash for each name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/log/Format.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads one controller object; `at` prefixes every error ("" or "[2].").
std::optional<AnimatorController> Read(const json& j, const std::string& at, std::string& error) {
  // Returns nullopt so that a failed check can set the error and leave Read in one statement.
  auto fail = [&](const std::string& field, const std::string& problem) {
    error = at + field + ": " + problem;
    return std::nullopt;
  };
  // With no field to name, the path itself is reported without its trailing dot: "[2]." gives
  // "[2]: must be an object".
  if (!j.is_object()) return fail(at.empty() ? "controller" : at.substr(0, at.size() - 1), "must be an object");
  AnimatorController c;
  auto name = j.find("name");
  if (name == j.end()) return fail("name", "missing");
  // The type test has to come before get, here and for the other fields: get throws on a wrong
  // type, and Read runs outside Parse's try block.
  if (!name->is_string() || name->get<std::string>().empty()) return fail("name", "must be a non-empty string");
  c.name = name->get<std::string>();

  auto states = j.find("states");
  if (states == j.end()) return fail("states", "missing");
  if (!states->is_array() || states->empty()) return fail("states", "must be a non-empty array");
  for (std::size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    std::string here = Format("states[{0}]", i);
    if (!s.is_object()) return fail(here, "must be an object");
    AnimatorState state;
    auto n = s.find("name");
    if (n == s.end()) return fail(here + ".name", "missing");
    if (!n->is_string() || n->get<std::string>().empty()) return fail(here + ".name", "must be a non-empty string");
    state.name = n->get<std::string>();
    auto length = s.find("length");
    if (length == s.end()) return fail(here + ".length", "missing");
    // Measured as a double because the value is stored as a float: 1e39 is a valid JSON number but
    // too large for one. A tiny value such as 1e-60 passes here, becomes 0 as a float and is then
    // rejected by Prepare.
    if (!length->is_number() || !(length->get<double>() > 0) ||
        !(length->get<double>() <= std::numeric_limits<float>::max()))
      return fail(here + ".length", "must be a positive number of seconds");
    state.length = length->get<float>();
    if (auto loop = s.find("loop"); loop != s.end()) {
      if (!loop->is_boolean()) return fail(here + ".loop", "must be true or false");
      state.loop = loop->get<bool>();
    }
    if (auto events = s.find("events"); events != s.end()) {
      if (!events->is_array()) return fail(here + ".events", "must be an array");
      for (std::size_t k = 0; k < events->size(); ++k) {
        const json& e = (*events)[k];
        std::string ev = Format("{0}.events[{1}]", here, k);
        if (!e.is_object()) return fail(ev, "must be an object");
        AnimationEvent event;
        auto t = e.find("normalizedTime");
        if (t == e.end()) return fail(ev + ".normalizedTime", "missing");
        if (!t->is_number() || !(t->get<double>() >= 0 && t->get<double>() <= 1))
          return fail(ev + ".normalizedTime", "must be a number from 0 to 1");
        event.normalizedTime = t->get<float>();
        auto f = e.find("function");
        if (f == e.end()) return fail(ev + ".function", "missing");
        if (!f->is_string() || f->get<std::string>().empty())
          return fail(ev + ".function", "must be a non-empty string");
        event.function = f->get<std::string>();
        if (auto p = e.find("intParameter"); p != e.end()) {
          // Unsigned values need the last test: 18446744073709551615 read as a long long wraps to
          // -1, which would pass both range checks before it.
          if (!p->is_number_integer() || p->get<long long>() < std::numeric_limits<int>::min() ||
              p->get<long long>() > std::numeric_limits<int>::max() ||
              (p->is_number_unsigned() && p->get<unsigned long long>() > std::numeric_limits<int>::max()))
            return fail(ev + ".intParameter", "must be an integer");
          event.intParameter = static_cast<int>(p->get<long long>());
        }
        if (auto p = e.find("floatParameter"); p != e.end()) {
          if (!p->is_number() || !(std::abs(p->get<double>()) <= std::numeric_limits<float>::max()))
            return fail(ev + ".floatParameter", "must be a number");
          event.floatParameter = p->get<float>();
        }
        if (auto p = e.find("stringParameter"); p != e.end()) {
          if (!p->is_string()) return fail(ev + ".stringParameter", "must be a string");
          event.stringParameter = p->get<std::string>();
        }
        state.events.push_back(std::move(event));
      }
    }
    c.states.push_back(std::move(state));
  }
  if (auto d = j.find("defaultState"); d != j.end()) {
    if (!d->is_string()) return fail("defaultState", "must be a string");
    c.defaultState = d->get<std::string>();
  }
  // Runs once the object is complete, because duplicate names and defaultState can only be judged
  // against the full list of states. Its messages start at the controller, so `at` goes in front:
  // "[2]." and "states[1].name: ..." join into one path.
  std::string problem = c.Prepare();
  if (!problem.empty()) {
    error = at + problem;
    return std::nullopt;
  }
  return c;
}

// Turns the library's exceptions into the error string, so callers deal only with nullopt. Empty
// text is a parse error too.
std::optional<json> Parse(std::string_view text, std::string& error) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    error = Format("not valid JSON: {0}", e.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string& error) {
  error.clear();
  auto j = Parse(text, error);
  if (!j) return std::nullopt;
  return Read(*j, "", error);
}

std::optional<std::vector<AnimatorController>> AnimatorController::ListFromJson(std::string_view text,
                                                                                std::string& error) {
  error.clear();
  auto j = Parse(text, error);
  if (!j) return std::nullopt;
  std::vector<AnimatorController> out;
  // Anything but an array is read as a single controller, so a bare number or string fails in Read
  // with "controller: must be an object".
  if (!j->is_array()) {
    auto c = Read(*j, "", error);
    if (!c) return std::nullopt;
    out.push_back(std::move(*c));
    return out;
  }
  // One bad element discards the whole list, including those already read. An empty array is no
  // error and gives an empty list.
  for (std::size_t i = 0; i < j->size(); ++i) {
    auto c = Read((*j)[i], Format("[{0}].", i), error);
    if (!c) return std::nullopt;
    out.push_back(std::move(*c));
  }
  return out;
}

// Stops at the first problem, so after a failure the earlier states may already be sorted and the
// later ones not. Running it again on a controller that passed changes nothing.
std::string AnimatorController::Prepare() {
  if (name.empty()) return "name: must be a non-empty string";
  if (states.empty()) return "states: must be a non-empty array";
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimatorState& s = states[i];
    if (s.name.empty()) return Format("states[{0}].name: must be a non-empty string", i);
    // Written as !(x > 0) so that NaN fails too; x <= 0 would let it through. The event times
    // below use the same form.
    if (!(s.length > 0) || !std::isfinite(s.length))
      return Format("states[{0}].length: must be a positive number of seconds", i);
    // Compares with the earlier states only, which covers each pair once. Equal names are tested
    // first because they also have equal hashes and deserve the clearer message. Two different
    // names with one hash are refused because FindState sees only the hash and could never reach
    // the second.
    for (std::size_t k = 0; k < i; ++k) {
      if (states[k].name == s.name) return Format("states[{0}].name: '{1}' is already states[{2}]", i, s.name, k);
      if (Animator::StringToHash(states[k].name) == Animator::StringToHash(s.name))
        return Format("states[{0}].name: '{1}' has the same hash as '{2}'; rename one", i, s.name, states[k].name);
    }
    for (std::size_t k = 0; k < s.events.size(); ++k) {
      const AnimationEvent& e = s.events[k];
      if (!(e.normalizedTime >= 0 && e.normalizedTime <= 1))
        return Format("states[{0}].events[{1}].normalizedTime: must be a number from 0 to 1", i, k);
      if (e.function.empty()) return Format("states[{0}].events[{1}].function: must be a non-empty string", i, k);
    }
    // Stable, so events at the same time keep the order they were written in. The range check
    // above has already ruled out NaN, which would break the ordering std::sort algorithms
    // require.
    std::stable_sort(s.events.begin(), s.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
      return a.normalizedTime < b.normalizedTime;
    });
  }
  if (!defaultState.empty() && FindState(Animator::StringToHash(defaultState)) < 0)
    return Format("defaultState: no state is named '{0}'", defaultState);
  return {};
}

int AnimatorController::FindState(int stateHash) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (Animator::StringToHash(states[i].name) == stateHash) return static_cast<int>(i);
  return -1;
}

// Falls back to 0 rather than -1, so the result is a valid index whenever there is at least one
// state.
int AnimatorController::DefaultStateIndex() const {
  if (defaultState.empty()) return 0;
  int i = FindState(Animator::StringToHash(defaultState));
  return i < 0 ? 0 : i;
}

}  // namespace engine
