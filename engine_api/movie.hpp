// What a movie module exports: one entry function that describes the movie and creates its root clip.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display.hpp"

namespace api {

// Bumped whenever the shape of MovieInfo or of the shared layers changes incompatibly.
inline constexpr std::uint32_t kMovieAbi = 0x4D4F5601;  // "MOV" 1

enum class MovieKind : std::uint32_t { Fighter = 1, Assist = 2 };

struct MovieInfo {
  std::uint32_t abi;  // kMovieAbi of the build that made the module
  MovieKind kind;
  const char* name;  // the movie's own name, UTF-8
  // Creates a fresh root clip. A fighter root offers the callable members "setFighterCtrler",
  // "setFighterMcCtrler" and "setEffectCtrler"; an assist root offers "setAssistCtrler".
  std::shared_ptr<display::Clip> (*createRoot)();
};

}  // namespace api

// The entry function every movie module exports.
extern "C" const api::MovieInfo* fc_movie_info();

// Defines the entry function of a movie module.
#define FC_MOVIE(kind_, name_, create_)                                                     \
  extern "C" __attribute__((visibility("default"))) const api::MovieInfo* fc_movie_info() { \
    static const api::MovieInfo info{api::kMovieAbi, kind_, name_, create_};                \
    return &info;                                                                           \
  }
