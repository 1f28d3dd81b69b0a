#pragma once
/// Internal to the navigation seam: the crowd's velocity planning among nearby agents and
/// walls, with the same results, bit for bit, as Detour's dtObstacleAvoidanceQuery
/// (adaptive sampling). Each sample is scored with the same float expressions in the same
/// order; what does not change from one sample to the next (an obstacle's offset, its
/// squared clearance, a wall's direction and normal) is worked out once per query, and
/// only the ground-plane components are computed. The samples of one round are scored
/// side by side (four at a time in SSE lanes where the target has them) and then walked in
/// their order to pick the best, as Detour's one-by-one loop would. An even number of
/// divisions, whose pattern Detour lays out its own way, is handed to Detour's query itself.

#include <DetourObstacleAvoidance.h>

namespace ash::navdetail {

class AvoidanceQuery {
public:
    static constexpr int kMaxCircles = 6;   // neighbours an agent avoids
    static constexpr int kMaxSegments = 8;  // walls an agent avoids

    /// How the samples of a round are scored: in SIMD lanes (SSE2; on other targets the
    /// same as Plain) or one at a time. Both give the same bits.
    enum class Scoring { Lanes, Plain };

    explicit AvoidanceQuery(Scoring scoring = Scoring::Lanes);
    ~AvoidanceQuery();
    AvoidanceQuery(const AvoidanceQuery&) = delete;
    AvoidanceQuery& operator=(const AvoidanceQuery&) = delete;

    /// False when Detour's query (for even divisions) could not be made.
    bool ready() const { return detour_ != nullptr; }

    void reset();
    /// An agent at `pos` (metres) of radius `rad`, moving at `vel` and wanting `dvel` (m/s);
    /// beyond kMaxCircles ignored.
    void addCircle(const float* pos, float rad, const float* vel, const float* dvel);
    /// A wall from `p` to `q` (metres); beyond kMaxSegments ignored.
    void addSegment(const float* p, const float* q);

    /// The velocity (m/s, at most `vmax`) for an agent at `pos` of radius `rad` moving at
    /// `vel` and wanting `dvel`, written to `nvel`; returns the samples scored. `debug`, when
    /// given, receives every sample scored in full with its penalties, as Detour's does.
    int sampleVelocityAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                               const dtObstacleAvoidanceParams* params, dtObstacleAvoidanceDebugData* debug = nullptr);

    // the samples of one round, as many as a pattern holds, padded to whole lane groups
    static constexpr int kMaxSamples = (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1 + 3) / 4 * 4;

    struct Circle {
        float p[3], vel[3], dvel[3];
        float rad;
        // per query: the direction to it and the side to pass it on; its offset from the
        // agent and the squared gap between their edges
        float dp[3], np[3];
        float sx, sz, c;
    };
    struct Segment {
        float p[3], q[3];
        // per query: near enough to touch; its direction, its normal, the agent's offset
        // from its start and the cross product of the two
        bool touch;
        float vx, vz, nx, nz, wx, wz, vw;
    };
    /// The candidates of one round (x, z in m/s) and each one's penalties in full, as if
    /// no earlier sample had been better.
    struct Round {
        alignas(16) float vx[kMaxSamples];
        alignas(16) float vz[kMaxSamples];
        alignas(16) float vpen[kMaxSamples];
        alignas(16) float vcpen[kMaxSamples];
        alignas(16) float spen[kMaxSamples];
        alignas(16) float tpen[kMaxSamples];
        alignas(16) float tmin[kMaxSamples];
        alignas(16) float penalty[kMaxSamples];
    };
    /// What every sample of a query reads besides its own candidate.
    struct Scene {
        float velX, velZ, dvelX, dvelZ;
        float weightDesVel, weightCurVel, weightSide, weightToi;
        float horizTime, invHorizTime, invVmax;
        const Circle* circles;
        int ncircles;
        const Segment* segments;
        int nsegments;
    };

private:
    void prepare(const float* pos, float rad, const float* dvel);
    int handToDetour(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                     const dtObstacleAvoidanceParams* params, dtObstacleAvoidanceDebugData* debug);

    Scoring scoring_;
    Circle circles_[kMaxCircles];
    int ncircles_ = 0;
    Segment segments_[kMaxSegments];
    int nsegments_ = 0;
    // the turns of the last pattern's divisions, kept while the count stays the same
    int patternDivs_ = 0;
    float divCos_ = 0, divSin_ = 0, halfCos_ = 0, halfSin_ = 0;
    Round round_;
    dtObstacleAvoidanceQuery* detour_ = nullptr;
};

}  // namespace ash::navdetail
