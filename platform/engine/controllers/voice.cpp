// The voice controller.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

void VoiceImpl::playVoice(int n) { side_.traceCall("VoiceCtrler", "playVoice", list(n)); }

}  // namespace engine
