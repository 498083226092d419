#include "engine/nav/NavMeshCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "DetourNavMesh.h"
#include "engine/log/Format.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/storage/DataFolder.h"

#ifndef SQUADFORGE_NAV_LIBRARY_ID
#define SQUADFORGE_NAV_LIBRARY_ID "unknown"
#endif

namespace engine {

namespace {

constexpr char MAGIC[8] = {'S', 'F', 'N', 'A', 'V', 'M', 'S', 'H'};
// Larger files are not ours (a level's mesh is some hundred kilobytes).
constexpr std::uintmax_t MAX_FILE = 64u << 20;

std::filesystem::path& FolderSetting() {
  static std::filesystem::path folder;
  return folder;
}

std::uint64_t Fnv(const unsigned char* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
std::uint64_t Fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  return Fnv(reinterpret_cast<const unsigned char*>(s.data()), s.size(), h);
}

// The key with what else shapes the data: the libraries and the builder.
std::string FullKey(const std::string& key) {
  return Format("navmesh 1 libraries {0} detour {1} builder {2}\n", SQUADFORGE_NAV_LIBRARY_ID, DT_NAVMESH_VERSION,
                NavMeshBuilder::REVISION) +
         key;
}

void Put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
bool Get64(const std::string& in, std::size_t& at, std::uint64_t& v) {
  if (at > in.size() || in.size() - at < 8) return false;
  v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += 8;
  return true;
}

}  // namespace

void NavMeshCache::SetFolder(std::filesystem::path folder) { FolderSetting() = std::move(folder); }

const std::filesystem::path& NavMeshCache::Folder() { return FolderSetting(); }

std::filesystem::path NavMeshCache::DefaultFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path NavMeshCache::FileFor(const std::string& key) {
  return Folder() / Format("navmesh-{0:016x}.bin", Fnv(FullKey(key)));
}

std::vector<unsigned char> NavMeshCache::Load(const std::string& key) {
  if (Folder().empty()) return {};
  const std::filesystem::path file = FileFor(key);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > MAX_FILE) return {};
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return {};
  // Magic, the key's length and the key, the data's length and the data, the checksum of all before it.
  const std::string full = FullKey(key);
  if (bytes.size() < sizeof MAGIC + 24 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return {};
  std::size_t at = sizeof MAGIC;
  std::uint64_t keyLength = 0, dataLength = 0, sum = 0;
  if (!Get64(bytes, at, keyLength) || keyLength != full.size() || bytes.size() - at < keyLength) return {};
  if (bytes.compare(at, keyLength, full) != 0) return {};  // another key: stale
  at += keyLength;
  if (!Get64(bytes, at, dataLength) || dataLength == 0 || bytes.size() - at != dataLength + 8) return {};
  const std::size_t dataAt = at;
  at += dataLength;
  if (!Get64(bytes, at, sum) ||
      sum != Fnv(reinterpret_cast<const unsigned char*>(bytes.data()), dataAt + dataLength))
    return {};  // damaged
  return std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(dataAt),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(dataAt + dataLength));
}

bool NavMeshCache::Save(const std::string& key, const std::vector<unsigned char>& data, std::string& error) {
  error.clear();
  if (Folder().empty()) return true;
  const std::string full = FullKey(key);
  std::string bytes(MAGIC, sizeof MAGIC);
  Put64(bytes, full.size());
  bytes += full;
  Put64(bytes, data.size());
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  Put64(bytes, Fnv(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));

  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  if (ec) {
    error = Format("the folder {0} cannot be made ({1})", Folder().string(), ec.message());
    return false;
  }
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path file = FileFor(key);
  std::filesystem::path temporary = file;
  temporary += Format(".{0}.{1}.tmp", static_cast<long>(::getpid()), serial++);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      error = Format("{0} cannot be written", temporary.string());
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    error = Format("{0} cannot be written ({1})", file.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
