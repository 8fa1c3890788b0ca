#pragma once

// The layer shell's generated header names an argument "namespace", a C++
// keyword: it is renamed while the header is read.
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
