// Everything that movies take from the shared routines.
#pragma once

#include "routines/mechanics/moves.hpp"
#include "routines/mechanics/owner.hpp"
#include "routines/mechanics/parts.hpp"
#include "routines/mechanics/template_root.hpp"
#include "routines/mechanics/vocabulary.hpp"
