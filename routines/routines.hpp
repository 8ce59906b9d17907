// Everything that movies take from the shared routines.
#pragma once

#include "routines/moves.hpp"
#include "routines/owner.hpp"
#include "routines/parts.hpp"
#include "routines/template_root.hpp"
#include "routines/vocabulary.hpp"
