#pragma once
// The scrambling of the services layer's stored records: every byte XOR-ed
// with the key's bytes (the key repeated from its first byte when used up),
// then Base64.  It keeps a casual reader from editing the values; it is not
// encryption in any strong sense.
#include <optional>
#include <string>
#include <string_view>

namespace game {

class XOREncryption {
 public:
  /// XORs `data` with `key` in place; an empty key leaves it unchanged.
  static void Encode(std::string& data, std::string_view key);
  /// `text` scrambled and Base64-encoded.
  static std::string Encrypt(std::string_view text, std::string_view key);
  /// The text back; nothing when `base64` is not Base64.
  static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key);
};

}  // namespace game
