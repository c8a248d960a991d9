#pragma once
// What an element that acts again while the stylus is held offers the shared AutoRepeat.
class RepeatTarget {
public:
    // One more step of the held action. Base: nothing.
    virtual void repeat() {}

protected:
    RepeatTarget() = default;
    RepeatTarget(const RepeatTarget&) = default;
    RepeatTarget& operator=(const RepeatTarget&) = default;
    ~RepeatTarget() = default;
};
