// Library symbols and sound playback for movies.
//
// A movie's library holds the pictures and sounds that its scripts make by symbol name: the super-move
// portraits, overlay pictures, voice lines and effect sounds. Movies define their library in code:
//
//   const media::Library& library() {
//     static const media::Library lib = media::Library("drembel")
//         .picture("bsface1", {0, 0, 160, 120})
//         .sound("snd_hurt1", 18)
//         .sound("heaven1", 96);
//     return lib;
//   }
//
// There is no audio device. A `SoundService` (one per match) plays sounds to numbered channels, counts
// displayed frames, reports a sound's completion once its length in frames has passed and records every
// play, stop, completion and volume change, so that tests can see what played. It is deterministic: no
// wall clock, no threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.hpp"
#include "display/value.hpp"

namespace media {

class Sound;
class SoundChannel;
class SoundService;

// A name that a library does not hold. It is a `display::MissingObject`, so a frame script that asks for
// an unknown symbol stops there like any script that reaches a missing object; the message names the
// library and the symbol for everyone else who catches it.
class UnknownSymbol : public display::MissingObject {
 public:
  UnknownSymbol(const std::string& library, const std::string& kind, const std::string& name);
};

struct PictureSymbol {
  std::string name;       // the symbol (class) name that scripts use: "bsface1"
  std::string className;  // the qualified class name that instances report: "drembel::bsface1"
  display::Rect bounds;   // the picture's content box in its own coordinates
};

struct SoundSymbol {
  std::string name;       // "heaven1"
  std::string className;  // the qualified class name that sound objects report
  int lengthFrames = 1;   // how many displayed frames the sound plays before it completes
};

class Library {
 public:
  // `movie` names the library in error messages.
  explicit Library(std::string movie);

  const std::string& movie() const { return movie_; }

  // Registers a picture symbol. `className` defaults to `name`. A name already registered (as a picture
  // or a sound, by symbol or by class name), an empty name or a negative size is an
  // std::invalid_argument naming the library and the symbol.
  Library& picture(std::string name, display::Rect bounds, std::string className = {});
  // Registers a sound symbol of `lengthFrames` frames (at least 1); the same checks as for pictures.
  Library& sound(std::string name, int lengthFrames, std::string className = {});

  // Lookups by symbol name or by qualified class name; null when the library has no such symbol.
  const PictureSymbol* findPicture(std::string_view name) const;
  const SoundSymbol* findSound(std::string_view name) const;
  // The same lookups for callers that need the symbol: an unknown name throws UnknownSymbol.
  const PictureSymbol& pictureSymbol(std::string_view name) const;
  const SoundSymbol& soundSymbol(std::string_view name) const;

  // A new picture instance: a display object with the symbol's class name and content bounds.
  // An unknown name throws UnknownSymbol.
  std::shared_ptr<display::DisplayObject> newPicture(std::string_view name) const;
  // A new sound object of the symbol. An unknown name throws UnknownSymbol.
  std::shared_ptr<Sound> newSound(std::string_view name) const;

  // Every symbol, in registration order.
  const std::vector<PictureSymbol>& pictures() const { return pictures_; }
  const std::vector<SoundSymbol>& sounds() const { return sounds_; }

 private:
  void claim(const std::string& kind, const std::string& name, const std::string& className);
  template <class T>
  static const T* find(const std::vector<T>& list, std::string_view name);

  std::string movie_;
  std::vector<PictureSymbol> pictures_;
  std::vector<SoundSymbol> sounds_;
  std::map<std::string, std::string, std::less<>> names_;  // every symbol and class name taken -> symbol
};

// A sound object made from a library symbol. A movie may keep it in a member and play it again: each
// play gives a channel of its own.
class Sound : public display::Object {
 public:
  explicit Sound(SoundSymbol symbol);

  std::string className() const override { return symbol_.className; }
  const std::string& name() const { return symbol_.name; }
  int lengthFrames() const { return symbol_.lengthFrames; }
  const SoundSymbol& symbol() const { return symbol_; }

  // Plays the sound on the match's sound service (SoundService::current()). Null when no channel can be
  // had: every channel is busy, or no service is installed.
  std::shared_ptr<SoundChannel> play() const;
  std::shared_ptr<SoundChannel> play(SoundService& service) const;

 private:
  SoundSymbol symbol_;
};

// One play of a sound. It plays until it is stopped or its length has passed; then it is over for good.
class SoundChannel : public display::Object {
 public:
  using Handler = std::function<void(SoundChannel&)>;

  std::string className() const override { return "media::SoundChannel"; }
  int id() const { return id_; }
  const std::string& soundName() const { return sound_; }
  std::uint64_t startFrame() const { return start_; }
  // The frame on which the sound completes unless it is stopped first.
  std::uint64_t endFrame() const { return end_; }

  bool playing() const { return state_ == State::Playing; }
  bool stopped() const { return state_ == State::Stopped; }
  bool completed() const { return state_ == State::Completed; }

  // Stops the sound. A channel that is not playing (stopped, completed) is left alone. A stopped channel
  // never completes.
  void stop();

  // Completion handlers: each runs once, on the tick on which the sound completes, in the order added.
  // The key is the handler's identity: adding a key twice changes nothing, removing an absent key does
  // nothing, and a handler may remove itself or others while it runs. `owner`, when given, is the object
  // the handler works for: it is the current runner while the handler runs (the engine's trace names it),
  // and the handler is skipped once the owner is gone. A handler that reaches a missing object stops
  // there silently; any other error ends it and is reported to the diagnostics of the owner's stage, or of
  // the stage that the service runs on (runsOn) when the owner stands on none.
  void addCompleteHandler(const std::string& key, Handler fn, display::DisplayObject* owner = nullptr);
  void removeCompleteHandler(const std::string& key);
  bool hasCompleteHandler(const std::string& key) const;

 private:
  friend class SoundService;
  enum class State { Playing, Stopped, Completed };
  struct Entry {
    std::string key;
    Handler fn;
    std::weak_ptr<display::Object> owner;
    bool owned = false;
  };
  SoundChannel(SoundService* service, int id, std::string sound, std::uint64_t start, std::uint64_t end);
  void runCompleteHandlers(display::Stage* home);

  SoundService* service_;  // null once the channel is over or the service is gone
  int id_;
  std::string sound_;
  std::uint64_t start_, end_;
  State state_ = State::Playing;
  std::vector<Entry> handlers_;
};

struct SoundEvent {
  enum class Kind { Play, Stop, Complete, Volume, Refused };
  Kind kind;
  std::uint64_t frame;  // the service's frame when it happened
  std::string sound;    // empty for volume changes
  int channel;          // 0 for volume changes and refused plays
  double volume;        // the global volume after the event

  // "12 play heaven1 #3", "40 complete heaven1 #3", "255 volume 0", "7 refused pg1".
  std::string text() const;
  friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

const char* kindName(SoundEvent::Kind kind);

// The match's sound playback. The engine ticks it once per displayed frame, at the start of the frame, so
// that its frame number is the stage's and a sound played during frame f with a length of n frames
// completes at the start of frame f + n.
class SoundService {
 public:
  static constexpr int kDefaultChannels = 32;

  explicit SoundService(int maxChannels = kDefaultChannels, std::uint64_t startFrame = 0);
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  // The service that Sound::play() uses: the current match's. Null when none is installed.
  static SoundService* current();
  // Installs a service as current for its lifetime and puts the previous one back afterwards.
  class Use {
   public:
    explicit Use(SoundService& service);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    SoundService* previous_;
  };

  // The stage whose match the service plays for: its channels' completion handlers belong to it.
  void runsOn(display::Stage* stage) { stage_ = stage; }

  std::uint64_t frame() const { return frame_; }
  // Advances one frame, then completes, in the order they were started, the channels whose length has
  // passed and runs their completion handlers.
  void tick();

  // Plays a sound on a free channel. Null, with a refused event recorded, when every channel is busy.
  // A length below 1 is an std::invalid_argument.
  std::shared_ptr<SoundChannel> play(const SoundSymbol& sound);
  std::shared_ptr<SoundChannel> play(const Sound& sound) { return play(sound.symbol()); }
  // Stops a channel; a channel that is not playing, or that belongs to another service, is left alone.
  void stop(SoundChannel& channel);

  // The global mixer volume, 0 (silent) to 1 (full). Every set is recorded, an unchanged value included;
  // a value outside 0..1 (or not a number) is an std::invalid_argument naming it.
  double volume() const { return volume_; }
  void setVolume(double volume);

  // Silence on behalf of holders (a time stop that mutes the game while it holds time): each hold sets the
  // volume to 0; the first of them keeps the volume as it was, and the release of the last one puts that
  // volume back, so that stops that overlap in any order leave the game as loud as before the first. A
  // holder is any address; releasing one that holds nothing changes nothing.
  void holdSilence(const void* holder);
  void releaseSilence(const void* holder);
  bool silencedBy(const void* holder) const;

  int maxChannels() const { return max_; }
  int activeChannels() const { return static_cast<int>(active_.size()); }
  const std::vector<std::shared_ptr<SoundChannel>>& active() const { return active_; }

  // What happened, in order: kept while keepEvents is on (from the start; a match's service keeps them only
  // when asked, as its trace does, so that a long match does not pile them up).
  void keepEvents(bool on = true) { keepEvents_ = on; }
  // Calls `fn` with every event as it happens, whether events are kept or not (a trace that shows them);
  // null calls nothing.
  void onEvent(std::function<void(const SoundEvent&)> fn) { onEvent_ = std::move(fn); }
  bool keepsEvents() const { return keepEvents_; }
  const std::vector<SoundEvent>& events() const { return events_; }
  // The events of one kind, of one sound when `sound` is not empty.
  std::vector<SoundEvent> events(SoundEvent::Kind kind, std::string_view sound = {}) const;
  int count(SoundEvent::Kind kind, std::string_view sound = {}) const;
  // The events as text lines (SoundEvent::text).
  std::vector<std::string> log() const;
  void clearEvents() { events_.clear(); }

 private:
  void record(SoundEvent::Kind kind, const std::string& sound, int channel);
  void release(SoundChannel& channel);

  int max_;
  std::uint64_t frame_;
  display::Stage* stage_ = nullptr;  // runsOn
  double volume_ = 1;
  double volumeBeforeSilence_ = 1;
  std::vector<const void*> silence_;  // the holders, in the order they came
  int nextId_ = 1;
  std::vector<std::shared_ptr<SoundChannel>> active_;  // in the order started
  std::vector<std::shared_ptr<SoundChannel>> due_;     // tick's channels whose length has passed
  bool keepEvents_ = true;
  std::vector<SoundEvent> events_;
  std::function<void(const SoundEvent&)> onEvent_;
};

}  // namespace media
