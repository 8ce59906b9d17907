#include "platform/engine/modules.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The machine this process runs on, as an ELF header names it; 0 where the check is left to the loader.
constexpr std::uint16_t kMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#else
    0;
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Where a piece of the file lies, as its header gives it. A header of garbage can give an offset and a size
// whose sum passes the largest offset: that piece is told by its start and size, not by an end that wrapped.
std::string range(std::uint64_t from, std::uint64_t size) {
  if (size > UINT64_MAX - from)
    return std::to_string(size) + " bytes from byte " + std::to_string(from) + ", past the end of any file";
  return "bytes " + std::to_string(from) + " to " + std::to_string(from + size);
}

// Checks what the loader maps before it maps it: the system loader trusts the file's ELF header and program
// headers, and a segment that lies past the end of the file (a module cut short) faults the process when it
// is touched instead of failing the load. Returns what is wrong, or an empty string.
std::string checkModuleFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read";
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) return "cannot be read";
  const auto size = static_cast<std::uint64_t>(end);
  in.seekg(0);
  ElfW(Ehdr) eh{};
  if (size < sizeof eh) {
    if (size < SELFMAG || !in.read(reinterpret_cast<char*>(&eh), static_cast<std::streamsize>(size)) ||
        std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
      return "not a module (no ELF header)";
    return "cut short: " + std::to_string(size) + " bytes, not even its ELF header (" + std::to_string(sizeof eh) +
           " bytes)";
  }
  if (!in.read(reinterpret_cast<char*>(&eh), sizeof eh)) return "cannot be read";
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return "not a module (no ELF header)";
  if (eh.e_ident[EI_CLASS] != kClass || eh.e_ident[EI_DATA] != kData || (kMachine != 0 && eh.e_machine != kMachine))
    return "a module for another machine";
  if (eh.e_type != ET_DYN) return "not a shared module (ELF type " + std::to_string(eh.e_type) + ")";
  if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
    return "a broken ELF header (program header table)";
  const std::uint64_t phSize = std::uint64_t{eh.e_phnum} * sizeof(ElfW(Phdr));
  if (eh.e_phoff > size || phSize > size - eh.e_phoff)
    return "cut short: its program headers (" + range(eh.e_phoff, phSize) + ") lie past its end (" +
           std::to_string(size) + " bytes)";
  std::vector<ElfW(Phdr)> ph(eh.e_phnum);
  in.seekg(static_cast<std::streamoff>(eh.e_phoff));
  if (!in.read(reinterpret_cast<char*>(ph.data()), static_cast<std::streamsize>(phSize))) return "cannot be read";
  bool loadable = false;
  for (size_t i = 0; i < ph.size(); ++i) {
    const auto& p = ph[i];
    if (p.p_type == PT_LOAD) {
      loadable = true;
      if (p.p_filesz > p.p_memsz)
        return "a broken program header: segment " + std::to_string(i) + " holds more of the file than it maps";
    }
    if (p.p_filesz == 0) continue;
    if (p.p_offset > size || p.p_filesz > size - p.p_offset)
      return "cut short: its segment " + std::to_string(i) + " (" + range(p.p_offset, p.p_filesz) +
             ") lies past its end (" + std::to_string(size) + " bytes)";
  }
  if (!loadable) return "not a loadable module (no loadable segment)";
  return {};
}

}  // namespace

std::shared_ptr<display::Clip> Movie::createRoot() const {
  std::shared_ptr<display::Clip> root;
  // A movie checks its rows while it builds its timelines: a fault there is the module's, so say which one.
  try {
    root = info->createRoot();
  } catch (const std::exception& e) {
    throw MovieLoadError("movie " + label + " (" + file.string() + ", \"" + info->name +
                         "\"): its timeline cannot be built: " + e.what());
  }
  if (!root) throw MovieLoadError("movie " + label + " (" + file.string() + "): the movie made no root clip");
  return root;
}

Movie loadMovie(const std::filesystem::path& file, const std::string& what) {
  static std::mutex lock;
  static std::map<std::string, const api::MovieInfo*> loaded;
  // The canonical path of each absolute path asked for: finding it asks the file system about every folder
  // on the way, and a warm look-up of a module already loaded should cost one question (is it still a file).
  static std::map<std::string, std::filesystem::path, std::less<>> canonicalOf;
  std::string label = what.empty() ? file.string() : what + " (" + file.string() + ")";
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  const bool keyed = !ec;
  std::filesystem::path canonical;
  if (keyed) {
    std::lock_guard<std::mutex> g(lock);
    if (auto c = canonicalOf.find(absolute.native()); c != canonicalOf.end()) canonical = c->second;
  }
  const bool known = !canonical.empty();
  if (!known) {
    canonical = std::filesystem::weakly_canonical(file, ec);
    if (ec) throw MovieLoadError("movie " + label + ": no such file");
  }
  const std::filesystem::file_status st = std::filesystem::status(canonical, ec);
  if (ec || !std::filesystem::exists(st)) throw MovieLoadError("movie " + label + ": no such file");
  if (!std::filesystem::is_regular_file(st)) throw MovieLoadError("movie " + label + ": not a file");
  if (keyed && !known) {
    std::lock_guard<std::mutex> g(lock);
    canonicalOf.emplace(absolute.native(), canonical);
  }
  std::lock_guard<std::mutex> g(lock);
  auto it = loaded.find(canonical.string());
  std::string asked = what.empty() ? file.filename().string() : what;
  if (it != loaded.end()) return {file, asked, it->second};
  if (std::string broken = checkModuleFile(canonical); !broken.empty())
    throw MovieLoadError("movie " + label + ": cannot be loaded: " + broken);
  // The path is opened as given (absolute, so no library search path applies); modules are never closed.
  void* h = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* err = dlerror();
    throw MovieLoadError("movie " + label + ": cannot be loaded: " + (err ? err : "unknown error"));
  }
  auto entry = reinterpret_cast<const api::MovieInfo* (*)()>(dlsym(h, "fc_movie_info"));
  if (entry == nullptr) throw MovieLoadError("movie " + label + ": not a movie module (no entry function)");
  const api::MovieInfo* info = nullptr;
  try {
    info = entry();
  } catch (const std::exception& e) {
    throw MovieLoadError("movie " + label + ": its entry function failed: " + e.what());
  }
  if (info == nullptr || info->abi != api::kMovieAbi || info->createRoot == nullptr)
    throw MovieLoadError("movie " + label + ": built for another version of the engine");
  loaded[canonical.string()] = info;
  return {file, asked, info};
}

}  // namespace engine
