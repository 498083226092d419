/*
 * Turns time points into date text and back. The parser walks the text left to right with one
 * shared position, which the two helpers move forward, so the order of their calls is the accepted
 * format. A failed step ends the parse with nullopt.
 */
#include "game/services/UtcText.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace game {

namespace {

// Exactly `digits` decimal digits at `pos`, within [lo, hi].
bool Number(std::string_view text, std::size_t& pos, std::size_t digits, int lo, int hi, int& out) {
  // Checked first so that the reads below stay inside the view, which need not end in a null.
  if (pos + digits > text.size()) return false;
  for (std::size_t i = pos; i < pos + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + digits, out);
  pos += digits;
  return out >= lo && out <= hi;
}

// A mismatch leaves `pos` in place, so the caller can try another character there or treat this
// one as optional.
bool Char(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string UtcToIso(UtcTime time) {
  using namespace std::chrono;
  auto ms = time_point_cast<milliseconds>(time);
  // floor rounds down before 1970 too: -1 ms falls on 1969-12-31 and leaves 23:59:59.999, not a
  // negative time of day.
  auto day = floor<days>(ms);
  year_month_day ymd{day};
  hh_mm_ss<milliseconds> hms{ms - day};
  char text[40];
  std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()), static_cast<int>(hms.subseconds().count()));
  return text;
}

std::optional<UtcTime> ParseUtcText(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Number(text, pos, 4, 1970, 2199, y) || !Char(text, pos, '-') || !Number(text, pos, 2, 1, 12, mo) ||
      !Char(text, pos, '-') || !Number(text, pos, 2, 1, 31, d))
    return std::nullopt;
  if (!Char(text, pos, 'T') && !Char(text, pos, ' ')) return std::nullopt;
  if (!Number(text, pos, 2, 0, 23, h) || !Char(text, pos, ':') || !Number(text, pos, 2, 0, 59, mi) ||
      !Char(text, pos, ':') || !Number(text, pos, 2, 0, 59, s))
    return std::nullopt;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days that pass the 1 to 31 range but don't exist, such as 2023-02-30.
  if (!ymd.ok()) return std::nullopt;

  nanoseconds fraction{0};
  if (Char(text, pos, '.')) {
    std::size_t digits = 0;
    long long scale = 100000000;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
      // Each digit adds its share of a second in nanoseconds: ".123" gives 100000000 + 20000000 +
      // 3000000. Digits after the ninth are read but dropped.
      if (digits < 9) fraction += nanoseconds{(text[pos] - '0') * scale};
      scale /= 10;
      if (digits > 20) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
  }
  minutes offset{0};
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos] == '+' ? 1 : -1;
    ++pos;
    int oh = 0, om = 0;
    if (!Number(text, pos, 2, 0, 14, oh) || !Char(text, pos, ':') || !Number(text, pos, 2, 0, 59, om))
      return std::nullopt;
    offset = minutes{sign * (oh * 60 + om)};
  } else {
    // The result is ignored because 'Z' is optional; anything else left over fails the length
    // check below.
    Char(text, pos, 'Z');
  }
  if (pos != text.size()) return std::nullopt;

  // The offset is subtracted to reach UTC: 01:00 at +02:00 is 23:00 the day before.
  auto local = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} + fraction - offset;
  return UtcTime{duration_cast<UtcTime::duration>(local.time_since_epoch())};
}

}  // namespace game
