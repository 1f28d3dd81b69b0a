#include "platform/navigation/detail/AvoidanceQuery.h"

#include <DetourCommon.h>

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ash::navdetail {

namespace {

constexpr float kPi = 3.14159265f;

void Normalize2D(float* v) {
    float d = dtMathSqrtf(v[0] * v[0] + v[2] * v[2]);
    if (d == 0) return;
    d = 1.0f / d;
    v[0] *= d;
    v[2] *= d;
}

// One sample at a time: a float and a bool per lane.
struct PlainLanes {
    static constexpr int kWidth = 1;
    using F = float;
    using M = bool;
    static F set(float x) { return x; }
    static F load(const float* p) { return *p; }
    static void store(float* p, F v) { *p = v; }
    static F add(F a, F b) { return a + b; }
    static F sub(F a, F b) { return a - b; }
    static F mul(F a, F b) { return a * b; }
    static F div(F a, F b) { return a / b; }
    static F sqrt(F a) { return dtMathSqrtf(a); }
    static F abs(F a) { return dtMathFabsf(a); }
    static F neg(F a) { return -a; }
    static M lt(F a, F b) { return a < b; }
    static M gt(F a, F b) { return a > b; }
    static M ge(F a, F b) { return a >= b; }
    static M both(M a, M b) { return a && b; }
    static M either(M a, M b) { return a || b; }
    static M no(M a) { return !a; }
    static F select(M m, F a, F b) { return m ? a : b; }
    static bool all(M m) { return m; }
};

#if defined(__SSE2__)
// Four samples side by side. Each operation is the IEEE one of the plain path (add, sub,
// mul, div and sqrt are correctly rounded in SSE as in scalar code); comparisons give
// all-ones masks, and a select takes the first value where the mask is set.
struct SseLanes {
    static constexpr int kWidth = 4;
    using F = __m128;
    using M = __m128;
    static F set(float x) { return _mm_set1_ps(x); }
    static F load(const float* p) { return _mm_load_ps(p); }
    static void store(float* p, F v) { _mm_store_ps(p, v); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F div(F a, F b) { return _mm_div_ps(a, b); }
    static F sqrt(F a) { return _mm_sqrt_ps(a); }
    static F abs(F a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
    static F neg(F a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u)))); }
    static M lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static M gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static M ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static M both(M a, M b) { return _mm_and_ps(a, b); }
    static M either(M a, M b) { return _mm_or_ps(a, b); }
    static M no(M a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
    static F select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
    static bool all(M m) { return _mm_movemask_ps(m) == 0xf; }
};
#endif

// Scores candidates [0, n) of `r` in full: Detour's processSample without its early
// returns, the same expressions in the same order per lane. After each lane group `pick`
// walks the group's samples in order (it applies those returns and keeps the best so far).
//
// Where the penalty weights are not negative, a group whose samples provably cannot beat
// the best so far (`best`) is left unscored: its penalty is
// ((vpen + vcpen) + spen) + tpen with spen >= 0 and tpen at least its value for an impact
// time of horizTime (the time only falls and tpen falls with it, and every float step on
// the way rounds monotonically), so a lower bound of at least `best` means no sample of
// the group is below it, and the walk would pass over them all. The bound is checked again
// after the neighbours, with the time found so far, before the walls.
template <class L, class Pick>
void ScoreRound(const AvoidanceQuery::Scene& s, AvoidanceQuery::Round& r, int n, bool bound, const float& best,
                Pick&& pick) {
    using F = typename L::F;
    using M = typename L::M;
    const F zero = L::set(0.0f), one = L::set(1.0f), half = L::set(0.5f), two = L::set(2.0f);
    const F invVmax = L::set(s.invVmax), horizTime = L::set(s.horizTime);
    const F tenth = L::set(0.1f), invHorizTime = L::set(s.invHorizTime), weightToi = L::set(s.weightToi);
    const F tpenFloor = L::mul(weightToi, L::div(one, L::add(tenth, L::mul(horizTime, invHorizTime))));
    for (int i = 0; i < n; i += L::kWidth) {
        const F vx = L::load(r.vx + i), vz = L::load(r.vz + i);
        // away from the desired and the current velocity
        const F ddx = L::sub(L::set(s.dvelX), vx), ddz = L::sub(L::set(s.dvelZ), vz);
        const F vpen = L::mul(L::set(s.weightDesVel), L::mul(L::sqrt(L::add(L::mul(ddx, ddx), L::mul(ddz, ddz))), invVmax));
        const F cdx = L::sub(L::set(s.velX), vx), cdz = L::sub(L::set(s.velZ), vz);
        const F vcpen = L::mul(L::set(s.weightCurVel), L::mul(L::sqrt(L::add(L::mul(cdx, cdx), L::mul(cdz, cdz))), invVmax));
        const F vsum = L::add(vpen, vcpen);
        if (bound && L::all(L::ge(L::add(vsum, tpenFloor), L::set(best)))) continue;

        F tmin = horizTime;
        F side = zero;
        // the velocity relative to each neighbour: twice the candidate, less the agent's
        // own velocity, less the neighbour's
        const F baseX = L::sub(L::mul(vx, two), L::set(s.velX));
        const F baseZ = L::sub(L::mul(vz, two), L::set(s.velZ));
        for (int c = 0; c < s.ncircles; ++c) {
            const AvoidanceQuery::Circle& cir = s.circles[c];
            const F vabx = L::sub(baseX, L::set(cir.vel[0]));
            const F vabz = L::sub(baseZ, L::set(cir.vel[2]));
            const F front = L::add(L::mul(L::add(L::mul(L::set(cir.dp[0]), vabx), L::mul(L::set(cir.dp[2]), vabz)), half), half);
            const F pass = L::mul(L::add(L::mul(L::set(cir.np[0]), vabx), L::mul(L::set(cir.np[2]), vabz)), two);
            const F m = L::select(L::lt(front, pass), front, pass);
            side = L::add(side, L::select(L::lt(m, zero), zero, L::select(L::gt(m, one), one, m)));

            // when the two circles meet along vab: not when not moving or never meeting
            const F a = L::add(L::mul(vabx, vabx), L::mul(vabz, vabz));
            const F b = L::add(L::mul(vabx, L::set(cir.sx)), L::mul(vabz, L::set(cir.sz)));
            const F d = L::sub(L::mul(b, b), L::mul(a, L::set(cir.c)));
            const M meet = L::no(L::either(L::lt(a, L::set(0.0001f)), L::lt(d, zero)));
            const F ia = L::div(one, a);
            const F rd = L::sqrt(L::select(meet, d, zero));
            F htmin = L::mul(L::sub(b, rd), ia);
            const F htmax = L::mul(L::add(b, rd), ia);
            // overlapping: avoid more
            htmin = L::select(L::both(L::lt(htmin, zero), L::gt(htmax, zero)), L::mul(L::neg(htmin), half), htmin);
            tmin = L::select(L::both(meet, L::both(L::ge(htmin, zero), L::lt(htmin, tmin))), htmin, tmin);
        }
        // the side bias, held down so that it does not dominate
        if (s.ncircles) side = L::div(side, L::set(static_cast<float>(s.ncircles)));
        const F spen = L::mul(L::set(s.weightSide), side);
        const F vside = L::add(vsum, spen);
        const auto timePenalty = [&](F t) { return L::mul(weightToi, L::div(one, L::add(tenth, L::mul(t, invHorizTime)))); };
        if (bound && s.nsegments > 0 && L::all(L::ge(L::add(vside, timePenalty(tmin)), L::set(best)))) continue;

        for (int g = 0; g < s.nsegments; ++g) {
            const AvoidanceQuery::Segment& seg = s.segments[g];
            F htmin;
            M hit;
            if (seg.touch) {
                // heading away from the wall: no collision; else at once
                hit = L::no(L::lt(L::add(L::mul(L::set(seg.nx), vx), L::mul(L::set(seg.nz), vz)), zero));
                htmin = zero;
            } else {
                // where the ray of the candidate crosses the wall, in seconds
                F d = L::sub(L::mul(vz, L::set(seg.vx)), L::mul(vx, L::set(seg.vz)));
                hit = L::no(L::lt(L::abs(d), L::set(1e-6f)));
                d = L::div(one, d);
                const F t = L::mul(L::set(seg.vw), d);
                const F u = L::mul(L::sub(L::mul(vz, L::set(seg.wx)), L::mul(vx, L::set(seg.wz))), d);
                hit = L::both(hit, L::no(L::either(L::either(L::lt(t, zero), L::gt(t, one)),
                                                   L::either(L::lt(u, zero), L::gt(u, one)))));
                htmin = t;
            }
            htmin = L::mul(htmin, two);  // avoid less when facing walls
            tmin = L::select(L::both(hit, L::lt(htmin, tmin)), htmin, tmin);
        }

        const F tpen = timePenalty(tmin);
        L::store(r.vpen + i, vpen);
        L::store(r.vcpen + i, vcpen);
        L::store(r.spen + i, spen);
        L::store(r.tpen + i, tpen);
        L::store(r.tmin + i, tmin);
        L::store(r.penalty + i, L::add(vside, tpen));
        pick(i, i + L::kWidth < n ? i + L::kWidth : n);
    }
}

}  // namespace

AvoidanceQuery::AvoidanceQuery(Scoring scoring) : scoring_(scoring) {
    detour_ = dtAllocObstacleAvoidanceQuery();
    if (detour_ && !detour_->init(kMaxCircles, kMaxSegments)) {
        dtFreeObstacleAvoidanceQuery(detour_);
        detour_ = nullptr;
    }
}

AvoidanceQuery::~AvoidanceQuery() { dtFreeObstacleAvoidanceQuery(detour_); }

void AvoidanceQuery::reset() {
    ncircles_ = 0;
    nsegments_ = 0;
}

void AvoidanceQuery::addCircle(const float* pos, float rad, const float* vel, const float* dvel) {
    if (ncircles_ >= kMaxCircles) return;
    Circle& cir = circles_[ncircles_++];
    dtVcopy(cir.p, pos);
    cir.rad = rad;
    dtVcopy(cir.vel, vel);
    dtVcopy(cir.dvel, dvel);
}

void AvoidanceQuery::addSegment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) return;
    Segment& seg = segments_[nsegments_++];
    dtVcopy(seg.p, p);
    dtVcopy(seg.q, q);
}
void AvoidanceQuery::prepare(const float* pos, float rad, const float* dvel) {
    for (int i = 0; i < ncircles_; ++i) {
        Circle& cir = circles_[i];
        // the side to pass on, from where it is and how the two want to move
        const float orig[3] = {0, 0, 0};
        float dv[3];
        dtVsub(cir.dp, cir.p, pos);
        dtVnormalize(cir.dp);
        dtVsub(dv, cir.dvel, dvel);
        const float a = dtTriArea2D(orig, cir.dp, dv);
        if (a < 0.01f) {
            cir.np[0] = -cir.dp[2];
            cir.np[2] = cir.dp[0];
        } else {
            cir.np[0] = cir.dp[2];
            cir.np[2] = -cir.dp[0];
        }
        cir.np[1] = 0;
        // the sweep of the agent's circle against it: the parts that do not move
        cir.sx = cir.p[0] - pos[0];
        cir.sz = cir.p[2] - pos[2];
        const float r = rad + cir.rad;
        cir.c = (cir.sx * cir.sx + cir.sz * cir.sz) - r * r;
    }
    for (int i = 0; i < nsegments_; ++i) {
        Segment& seg = segments_[i];
        // an agent this close to a wall only avoids heading into it
        const float r = 0.01f;
        float t;
        seg.touch = dtDistancePtSegSqr2D(pos, seg.p, seg.q, t) < dtSqr(r);
        seg.vx = seg.q[0] - seg.p[0];
        seg.vz = seg.q[2] - seg.p[2];
        seg.nx = -seg.vz;
        seg.nz = seg.vx;
        seg.wx = pos[0] - seg.p[0];
        seg.wz = pos[2] - seg.p[2];
        seg.vw = seg.vz * seg.wx - seg.vx * seg.wz;
    }
}
int AvoidanceQuery::handToDetour(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                                 const dtObstacleAvoidanceParams* params, dtObstacleAvoidanceDebugData* debug) {
    detour_->reset();
    for (int i = 0; i < ncircles_; ++i) detour_->addCircle(circles_[i].p, circles_[i].rad, circles_[i].vel, circles_[i].dvel);
    for (int i = 0; i < nsegments_; ++i) detour_->addSegment(segments_[i].p, segments_[i].q);
    return detour_->sampleVelocityAdaptive(pos, rad, vmax, vel, dvel, nvel, params, debug);
}

int AvoidanceQuery::sampleVelocityAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                                           float* nvel, const dtObstacleAvoidanceParams* params,
                                           dtObstacleAvoidanceDebugData* debug) {
    const int nd = dtClamp(static_cast<int>(params->adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    if ((nd & 1) == 0) return handToDetour(pos, rad, vmax, vel, dvel, nvel, params, debug);
    const int nr = dtClamp(static_cast<int>(params->adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const int depth = static_cast<int>(params->adaptiveDepth);

    prepare(pos, rad, dvel);
    const float horizTime = params->horizTime;
    const float weightToi = params->weightToi;
    const Scene scene{vel[0],
                      vel[2],
                      dvel[0],
                      dvel[2],
                      params->weightDesVel,
                      params->weightCurVel,
                      params->weightSide,
                      weightToi,
                      horizTime,
                      1.0f / horizTime,
                      vmax > 0 ? 1.0f / vmax : FLT_MAX,
                      circles_,
                      ncircles_,
                      segments_,
                      nsegments_};
    dtVset(nvel, 0, 0, 0);
    if (debug) debug->reset();

    // the sampling pattern: rings of points turned towards the desired velocity, every
    // other ring turned by half a division. The turns depend on the count alone.
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    if (patternDivs_ != nd) {
        patternDivs_ = nd;
        divCos_ = cosf(da);
        divSin_ = sinf(da);
        halfCos_ = cosf(da * 0.5f);
        halfSin_ = sinf(da * 0.5f);
    }
    const float ca = divCos_, sa = divSin_;
    float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
    int npat = 0;
    float ddir[6];
    dtVcopy(ddir, dvel);
    Normalize2D(ddir);
    ddir[3] = ddir[0] * halfCos_ - ddir[2] * halfSin_;
    ddir[5] = ddir[0] * halfSin_ + ddir[2] * halfCos_;
    ddir[4] = ddir[1];
    pat[npat * 2 + 0] = 0;  // standing still is always a sample
    pat[npat * 2 + 1] = 0;
    npat++;
    for (int j = 0; j < nr; ++j) {
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
        pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
        float* last1 = pat + npat * 2;
        float* last2 = last1;
        npat++;
        for (int i = 1; i < nd - 1; i += 2) {
            // the next point on the right, then on the left
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
    }

    // each round samples around the best of the last, over half the reach
    float cr = vmax * (1.0f - params->velBias);
    float res[3];
    dtVset(res, dvel[0] * params->velBias, 0, dvel[2] * params->velBias);
    const float reach = dtSqr(vmax + 0.001f);
    // samples that cannot beat the best so far are left unscored unless every sample is
    // recorded (see ScoreRound)
    const bool bound = !debug && scene.weightSide >= 0 && weightToi >= 0 && horizTime > 0;
    int ns = 0;
    for (int k = 0; k < depth; ++k) {
        // the candidates within reach, in pattern order
        int n = 0;
        for (int i = 0; i < npat; ++i) {
            const float vx = res[0] + pat[i * 2 + 0] * cr;
            const float vz = res[2] + pat[i * 2 + 1] * cr;
            if (dtSqr(vx) + dtSqr(vz) > reach) continue;
            round_.vx[n] = vx;
            round_.vz[n] = vz;
            ++n;
        }
        ns += n;
        // the last lane group filled up with copies of the last candidate, never picked
        for (int i = n; i < kMaxSamples && (i & 3) != 0; ++i) {
            round_.vx[i] = n ? round_.vx[n - 1] : 0.0f;
            round_.vz[i] = n ? round_.vz[n - 1] : 0.0f;
        }

        // Walked in order as Detour's loop does: a sample counts when its penalty is below
        // the best so far and its early return would not have fired. That return gives the
        // best so far back (never below it), when even no impact could not beat it or an
        // impact comes sooner than the time that could; the impact time only falls over the
        // loop, so it fires exactly when the sample's final time is below that time.
        const float cs = cr / 10;
        float minPenalty = FLT_MAX;
        float bvel[3];
        dtVset(bvel, 0, 0, 0);
        const auto pick = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const float penalty = round_.penalty[i];
                if (!debug && !(penalty < minPenalty)) continue;
                const float minPen = minPenalty - round_.vpen[i] - round_.vcpen[i];
                const float tThreshold = (weightToi / minPen - 0.1f) * horizTime;
                if (tThreshold - horizTime > -FLT_EPSILON || round_.tmin[i] < tThreshold) continue;
                if (debug) {
                    const float vcand[3] = {round_.vx[i], 0, round_.vz[i]};
                    debug->addSample(vcand, cs, penalty, round_.vpen[i], round_.vcpen[i], round_.spen[i], round_.tpen[i]);
                }
                if (penalty < minPenalty) {
                    minPenalty = penalty;
                    dtVset(bvel, round_.vx[i], 0, round_.vz[i]);
                }
            }
        };
#if defined(__SSE2__)
        if (scoring_ == Scoring::Lanes)
            ScoreRound<SseLanes>(scene, round_, n, bound, minPenalty, pick);
        else
#endif
            ScoreRound<PlainLanes>(scene, round_, n, bound, minPenalty, pick);
        dtVcopy(res, bvel);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

}  // namespace ash::navdetail
