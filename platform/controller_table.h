// What both game-controller layers keep of each controller, and the calls of
// platform/game_controllers.h that only read it (platform/game_controllers.cpp). Each layer
// derives its record from ControllerEntry, adding its own device handle.
#pragma once

#include <cstddef>

#include "platform/game_controllers.h"

struct ControllerEntry {
    ControllerGuid guid{};
    char name[controller_name_size] = {};
    int axes = 0, buttons = 0, hats = 0;
    ControllerState state{};
};

// All axes centred, nothing pressed, every hat centred.
const ControllerState& controller_idle_state();

// Written by each layer: its number of controllers, controller `index` (0..count−1), and the
// name of an axis of a controller as the layer names it.
int controller_layer_count();
const ControllerEntry& controller_layer_entry(int index);
void controller_layer_axis_name(int index, int axis, char* buffer, size_t size);
