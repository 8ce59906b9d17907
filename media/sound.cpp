// Sound objects, channels and the match's recording sound service.
#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>
#include <utility>

#include "display/recycle.hpp"
#include "media/media.hpp"

namespace media {

namespace {
// The service that Sound::play() without an argument goes to. It is a plain pointer that owns
// nothing: SoundService::Use sets and restores it, and the destructor of the service it points to
// clears it.
SoundService* g_current = nullptr;
}

// ---- Sound ----

Sound::Sound(SoundSymbol symbol) : symbol_(std::move(symbol)) {
  // A symbol without a class name goes by its own name.
  if (symbol_.className.empty()) symbol_.className = symbol_.name;
}

std::shared_ptr<SoundChannel> Sound::play() const {
  // Null comes back both when no service is current and when the service refuses the sound at its
  // channel limit, so callers must check the result in either case.
  SoundService* service = SoundService::current();
  if (service == nullptr) return nullptr;
  return service->play(symbol_);
}

std::shared_ptr<SoundChannel> Sound::play(SoundService& service) const { return service.play(symbol_); }

// ---- SoundChannel ----

SoundChannel::SoundChannel(SoundService* service, int id, std::string sound, std::uint64_t start, std::uint64_t end)
    : service_(service), id_(id), sound_(std::move(sound)), start_(start), end_(end) {}

void SoundChannel::stop() {
  // service_ is null once the channel has stopped or completed or its service is gone, so a
  // repeated stop does nothing.
  if (service_ != nullptr) service_->stop(*this);
}

void SoundChannel::addCompleteHandler(const std::string& key, Handler fn, display::DisplayObject* owner) {
  // The first handler under a key wins. To replace it, remove the key first.
  if (hasCompleteHandler(key)) return;
  // The last field records that an owner was given. An empty weak pointer alone could not tell "no
  // owner" from "owner gone", and runCompleteHandlers treats the two differently.
  Entry e{key, std::move(fn), {}, owner != nullptr};
  if (owner != nullptr) {
    e.owner = owner->weak_from_this();
    // weak_from_this() is empty when no shared pointer holds the owner, as inside its constructor.
    // Without the throw the handler would be skipped silently at completion.
    if (e.owner.expired()) {
      throw std::invalid_argument("sound channel #" + std::to_string(id_) + " (" + sound_ +
                                  "): the owner of completion handler '" + key + "' is not held by a shared pointer");
    }
  }
  handlers_.push_back(std::move(e));
}

void SoundChannel::removeCompleteHandler(const std::string& key) {
  std::erase_if(handlers_, [&](const Entry& e) { return e.key == key; });
}

bool SoundChannel::hasCompleteHandler(const std::string& key) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.key == key; });
}

void SoundChannel::runCompleteHandlers(display::Stage* home) {
  // Handlers may add or remove handlers while they run: walk a copy of the keys and run each one that is
  // still registered when its turn comes.
  std::vector<std::string> keys;
  keys.reserve(handlers_.size());
  for (const Entry& e : handlers_) keys.push_back(e.key);
  for (const std::string& key : keys) {
    // Looked up afresh each turn, because a handler that changes handlers_ invalidates iterators.
    // A key added during the run waits outside the copied list, but one removed and added again
    // before its turn runs with its new function.
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == handlers_.end()) continue;
    Handler fn = it->fn;  // the handler may remove itself
    std::shared_ptr<display::Object> owner;
    if (it->owned) {
      // The lock keeps the owner alive until its handler returns. A handler whose owner has gone
      // is skipped.
      owner = it->owner.lock();
      if (!owner) continue;
    }
    auto* who = dynamic_cast<display::DisplayObject*>(owner.get());
    display::runGuarded(
        who, home, [&] { return "sound complete handler '" + key + "' of " + sound_ + " #" + std::to_string(id_); },
        [&] { fn(*this); });
  }
}

// ---- SoundEvent ----

const char* kindName(SoundEvent::Kind kind) {
  switch (kind) {
    case SoundEvent::Kind::Play:
      return "play";
    case SoundEvent::Kind::Stop:
      return "stop";
    case SoundEvent::Kind::Complete:
      return "complete";
    case SoundEvent::Kind::Volume:
      return "volume";
    case SoundEvent::Kind::Refused:
      return "refused";
  }
  return "?";
}

std::string SoundEvent::text() const {
  std::ostringstream out;
  out << frame << ' ' << kindName(kind);
  // In frame 12 a volume event reads "12 volume 0.5", a start on channel 3 "12 play kick #3", and
  // a refusal, which carries channel 0, "12 refused kick".
  if (kind == Kind::Volume) {
    out << ' ' << volume;
  } else {
    out << ' ' << sound;
    if (channel != 0) out << " #" << channel;
  }
  return out.str();
}

// ---- SoundService ----

SoundService::SoundService(int maxChannels, std::uint64_t startFrame) : max_(maxChannels), frame_(startFrame) {
  // Zero is a valid limit.
  if (maxChannels < 0) {
    throw std::invalid_argument("sound service: " + std::to_string(maxChannels) + " channels, expected 0 or more");
  }
  // Room for the channels a match plays at once, so that starting and completing sounds allocates nothing.
  const auto room = static_cast<std::size_t>(std::min(maxChannels, kDefaultChannels));
  active_.reserve(room);
  due_.reserve(room);
}

SoundService::~SoundService() {
  // Channels that movies still hold outlive the service: cut them loose so that stopping one later is a
  // no-op instead of a call into a service that is gone.
  for (auto& c : active_) c->service_ = nullptr;
  // Another service may be current by now, and its registration must survive.
  if (g_current == this) g_current = nullptr;
}

SoundService* SoundService::current() { return g_current; }

// Uses nest: each remembers the service before it and puts it back, so they must end in reverse
// order of their making.
SoundService::Use::Use(SoundService& service) : previous_(g_current) { g_current = &service; }
SoundService::Use::~Use() { g_current = previous_; }

void SoundService::record(SoundEvent::Kind kind, const std::string& sound, int channel) {
  // With nobody listening and nothing kept, the event and its string copy are not made at all.
  if (!keepEvents_ && !onEvent_) return;
  SoundEvent e{kind, frame_, sound, channel, volume_};
  // The listener comes first, because the move below takes the event's contents.
  if (onEvent_) onEvent_(e);
  if (keepEvents_) events_.push_back(std::move(e));
}

std::shared_ptr<SoundChannel> SoundService::play(const SoundSymbol& sound) {
  // A length of at least 1 puts the end after the start, and keeps a negative number from wrapping
  // in the unsigned cast below.
  if (sound.lengthFrames < 1) {
    throw std::invalid_argument("sound '" + sound.name + "': length " + std::to_string(sound.lengthFrames) +
                                " frames, expected 1 or more");
  }
  // A refusal is recorded but uses up no channel id.
  if (activeChannels() >= max_) {
    record(SoundEvent::Kind::Refused, sound.name, 0);
    return nullptr;
  }
  int id = nextId_++;
  // Channels come and go all match long: each takes the memory of one gone before (display::recycle).
  void* block = display::recycle::take(sizeof(SoundChannel));
  SoundChannel* made;
  // Nothing owns the block yet, so it must be handed back here if construction throws.
  try {
    made =
        new (block) SoundChannel(this, id, sound.name, frame_, frame_ + static_cast<std::uint64_t>(sound.lengthFrames));
  } catch (...) {
    display::recycle::give(block, sizeof(SoundChannel));
    throw;
  }
  // The deleter undoes the placement new by hand. The last argument is the allocator for the
  // shared pointer's control block.
  auto channel = std::shared_ptr<SoundChannel>(
      made,
      [](SoundChannel* c) {
        c->~SoundChannel();
        display::recycle::give(c, sizeof(SoundChannel));
      },
      display::Recycling<SoundChannel>());
  // The service holds its own reference, so a sound plays to its end even if the caller drops the
  // result.
  active_.push_back(channel);
  record(SoundEvent::Kind::Play, sound.name, id);
  return channel;
}

// Erasing may drop the last reference, so a caller that holds none must not touch the channel
// afterwards.
void SoundService::release(SoundChannel& channel) {
  channel.service_ = nullptr;
  std::erase_if(active_, [&](const std::shared_ptr<SoundChannel>& c) { return c.get() == &channel; });
}

void SoundService::stop(SoundChannel& channel) {
  // A stopped channel never runs its completion handlers.
  if (channel.service_ != this || !channel.playing()) return;
  channel.state_ = SoundChannel::State::Stopped;
  record(SoundEvent::Kind::Stop, channel.sound_, channel.id_);
  release(channel);
}

void SoundService::tick() {
  // A sound of 3 frames started in frame 10 ends at 13, so it completes on the third tick.
  ++frame_;
  // Collect first: a completion handler may start, stop or complete other channels. The list is kept from
  // tick to tick, so that a tick on which sounds complete allocates nothing.
  due_.clear();
  for (const auto& c : active_)
    if (c->end_ <= frame_) due_.push_back(c);
  for (std::size_t i = 0; i < due_.size(); ++i) {
    std::shared_ptr<SoundChannel> c = due_[i];
    if (!c->playing()) continue;  // stopped by an earlier handler of this tick
    // The state changes and the channel leaves active_ before its handlers run, so a handler that
    // stops this same channel does nothing.
    c->state_ = SoundChannel::State::Completed;
    record(SoundEvent::Kind::Complete, c->sound_, c->id_);
    release(*c);
    c->runCompleteHandlers(stage_);
  }
  due_.clear();
}

void SoundService::setVolume(double volume) {
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(volume >= 0 && volume <= 1)) {
    std::ostringstream v;
    v << volume;
    throw std::invalid_argument("sound volume " + v.str() + " is outside 0..1");
  }
  volume_ = volume;
  record(SoundEvent::Kind::Volume, "", 0);
}

void SoundService::holdSilence(const void* holder) {
  // Only the first holder saves the volume, as a later one would save the 0. From 0.7, with A and
  // B holding, A's release leaves 0 and B's brings back 0.7.
  if (silence_.empty()) volumeBeforeSilence_ = volume_;
  // A holder counts once however often it asks, so one release is enough. The pointer is only
  // compared, never followed.
  if (!silencedBy(holder)) silence_.push_back(holder);
  setVolume(0);
}

void SoundService::releaseSilence(const void* holder) {
  auto it = std::find(silence_.begin(), silence_.end(), holder);
  if (it == silence_.end()) return;
  silence_.erase(it);
  if (silence_.empty()) setVolume(volumeBeforeSilence_);
}

bool SoundService::silencedBy(const void* holder) const {
  return std::find(silence_.begin(), silence_.end(), holder) != silence_.end();
}

std::vector<SoundEvent> SoundService::events(SoundEvent::Kind kind, std::string_view sound) const {
  std::vector<SoundEvent> out;
  // An empty name matches every sound. Volume events carry no name, so a non-empty filter leaves
  // them out.
  for (const auto& e : events_)
    if (e.kind == kind && (sound.empty() || e.sound == sound)) out.push_back(e);
  return out;
}

int SoundService::count(SoundEvent::Kind kind, std::string_view sound) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const SoundEvent& e) {
    return e.kind == kind && (sound.empty() || e.sound == sound);
  }));
}

std::vector<std::string> SoundService::log() const {
  std::vector<std::string> out;
  out.reserve(events_.size());
  for (const auto& e : events_) out.push_back(e.text());
  return out;
}

}  // namespace media
