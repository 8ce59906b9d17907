// Forward declarations of the engine interface that movies call.
#pragma once

namespace api {

class FighterCtrler;
class FighterMcCtrler;
class EffectCtrler;
class AttackerCtrler;
class AssisterCtrler;
class Fighter;
class FighterAction;
class FighterMc;
class HitVO;
class HitModel;
class BuffCtrler;
class VoiceCtrler;

}  // namespace api
