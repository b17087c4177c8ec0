#pragma once

namespace holdout {

class Input;

// The moment an input source is asked for its input.
struct InputFrame {
    long long frameIndex = 0;
    // Seconds since the run started, unaffected by the time scale, so a script plays the same while paused.
    double unscaledTime = 0.0;
};

// Something that turns outside events into Input calls: the window's event queue, a script, a replay. The engine
// calls every source once per frame, in the input phase, after Input::BeginFrame().
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Feed(Input& input, const InputFrame& frame) = 0;

protected:
    IInputSource() = default;
    IInputSource(const IInputSource&) = default;
    IInputSource(IInputSource&&) = default;
    IInputSource& operator=(const IInputSource&) = default;
    IInputSource& operator=(IInputSource&&) = default;
};

} // namespace holdout
