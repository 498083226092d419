/*
 * XORs data with a repeating key; since a second XOR with the same key undoes the first, Decrypt
 * reuses Encode once the Base64 is decoded.
 */
#include "game/services/XOREncryption.h"

#include "engine/storage/Base64.h"

namespace game {

void XOREncryption::Encode(std::string& data, std::string_view key) {
  if (key.empty()) return;
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
}

std::string XOREncryption::Encrypt(std::string_view text, std::string_view key) {
  std::string bytes(text);
  Encode(bytes, key);
  return engine::Base64Encode(bytes);
}

std::optional<std::string> XOREncryption::Decrypt(std::string_view base64, std::string_view key) {
  std::optional<std::string> bytes = engine::Base64Decode(base64);
  // A wrong key yields different bytes, not nullopt.
  if (bytes) Encode(*bytes, key);
  return bytes;
}

}  // namespace game
