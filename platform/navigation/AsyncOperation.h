#pragma once
/// A navigation mesh build running in the background. Poll `isDone()` once per frame. The
/// result becomes visible to agents and queries at a fixed frame boundary after the start
/// (whatever the worker thread's speed), and `isDone()` turns true in that same frame, so a
/// run is the same every time.

namespace ash {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    /// False when the build met an error (logged); the mesh then keeps what it could take.
    bool succeeded() const { return ok_; }

private:
    friend class NavMeshSystem;
    friend struct NavMeshBuilder;
    bool done_ = false;
    bool ok_ = false;
};

}  // namespace ash
