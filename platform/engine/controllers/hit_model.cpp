// The hit model: the moves that a fighter defined, looked up by name.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

std::shared_ptr<api::HitVO> HitModelImpl::getHitVO(const std::string& name) {
  side_.traceCall("HitModel", "getHitVO", list(name));
  return side_.profile.moves().find(name);
}

}  // namespace engine
