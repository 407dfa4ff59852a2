#pragma once

#include <functional>
#include <string>

// A short message floating over the window, with an optional action.
struct FloatingMessage {
    std::string text;
    // In logical pixels; 0 leaves the width to the message area.
    int width = 0;
    std::string actionLabel;
    std::function<void()> action;
    // Stays until the user closes it or uses its action.
    bool persistent = false;
};

// Where floating messages appear. Showing a message first removes the one showing.
class MessageArea {
public:
    virtual ~MessageArea() = default;
    virtual void show(FloatingMessage message) = 0;
};
