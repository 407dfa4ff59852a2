#pragma once

#include "routing/route.h"

#include <vector>

struct ScreenContext;

// The route table of the application: the pages outside the shell first, then the
// pages inside it, each built with what its screen needs.
std::vector<Route> appRoutes(ScreenContext& screens);
