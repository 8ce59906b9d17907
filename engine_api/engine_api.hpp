// The whole interface that movies call on the fight engine.
#pragma once

#include "engine_api/controllers.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/fwd.hpp"
#include "engine_api/names.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"
