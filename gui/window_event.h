#pragma once
// The window's events as the element framework and the program name them: the platform's typed
// event (platform/event.h), read once where the window procedure receives a message.
#include "platform/event.h"

using WindowEvent = platform::Event;
using StylusButton = platform::StylusButton;
