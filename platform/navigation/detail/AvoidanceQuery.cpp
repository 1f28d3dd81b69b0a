#include "platform/navigation/detail/AvoidanceQuery.h"

#include <DetourCommon.h>

#include <cfloat>
#include <cmath>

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

void Rotate2D(float* dest, const float* v, float ang) {
    const float c = cosf(ang);
    const float s = sinf(ang);
    dest[0] = v[0] * c - v[2] * s;
    dest[2] = v[0] * s + v[2] * c;
    dest[1] = v[1];
}

}  // namespace

AvoidanceQuery::AvoidanceQuery() {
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

float AvoidanceQuery::processSample(const float* vcand, float cs, const float* vel, const float* dvel, float minPenalty,
                                    dtObstacleAvoidanceDebugData* debug) const {
    // away from the desired and the current velocity
    const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);

    // the time of impact below which this sample cannot beat the best one so far
    const float minPen = minPenalty - vpen - vcpen;
    const float tThreshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    if (tThreshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

    float tmin = params_.horizTime;
    float side = 0;
    int nside = 0;
    // the velocity relative to each neighbour: twice the candidate, less the agent's own
    // velocity, less the neighbour's
    const float baseX = vcand[0] * 2 - vel[0];
    const float baseZ = vcand[2] * 2 - vel[2];
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& cir = circles_[i];
        const float vab[3] = {baseX - cir.vel[0], 0, baseZ - cir.vel[2]};
        side += dtClamp(dtMin(dtVdot2D(cir.dp, vab) * 0.5f + 0.5f, dtVdot2D(cir.np, vab) * 2), 0.0f, 1.0f);
        nside++;

        // when the two circles meet along vab
        float a = dtVdot2D(vab, vab);
        if (a < 0.0001f) continue;  // not moving
        const float b = vab[0] * cir.sx + vab[2] * cir.sz;
        const float d = b * b - a * cir.c;
        if (d < 0.0f) continue;  // they never meet
        a = 1.0f / a;
        const float rd = dtMathSqrtf(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;

        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;  // overlapping: avoid more
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }

    for (int i = 0; i < nsegments_; ++i) {
        const Segment& seg = segments_[i];
        float htmin = 0;
        if (seg.touch) {
            // heading away from the wall: no collision; else at once
            if (seg.nx * vcand[0] + seg.nz * vcand[2] < 0.0f) continue;
            htmin = 0.0f;
        } else {
            // where the ray of the candidate crosses the wall, in seconds
            float d = vcand[2] * seg.vx - vcand[0] * seg.vz;
            if (dtMathFabsf(d) < 1e-6f) continue;
            d = 1.0f / d;
            const float t = seg.vw * d;
            if (t < 0 || t > 1) continue;
            const float s = (vcand[2] * seg.wx - vcand[0] * seg.wz) * d;
            if (s < 0 || s > 1) continue;
            htmin = t;
        }
        htmin *= 2.0f;  // avoid less when facing walls
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }

    // the side bias, held down so that it does not dominate
    if (nside) side /= static_cast<float>(nside);
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    const float penalty = vpen + vcpen + spen + tpen;
    if (debug) debug->addSample(vcand, cs, penalty, vpen, vcpen, spen, tpen);
    return penalty;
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
    params_ = *params;
    invHorizTime_ = 1.0f / params_.horizTime;
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    dtVset(nvel, 0, 0, 0);
    if (debug) debug->reset();

    // the sampling pattern: rings of points turned towards the desired velocity, every
    // other ring turned by half a division
    float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
    int npat = 0;
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    const float ca = cosf(da);
    const float sa = sinf(da);
    float ddir[6];
    dtVcopy(ddir, dvel);
    Normalize2D(ddir);
    Rotate2D(ddir + 3, ddir, da * 0.5f);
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
    float cr = vmax * (1.0f - params_.velBias);
    float res[3];
    dtVset(res, dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias);
    int ns = 0;
    for (int k = 0; k < depth; ++k) {
        float minPenalty = FLT_MAX;
        float bvel[3];
        dtVset(bvel, 0, 0, 0);
        for (int i = 0; i < npat; ++i) {
            float vcand[3];
            vcand[0] = res[0] + pat[i * 2 + 0] * cr;
            vcand[1] = 0;
            vcand[2] = res[2] + pat[i * 2 + 1] * cr;
            if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > dtSqr(vmax + 0.001f)) continue;
            const float penalty = processSample(vcand, cr / 10, vel, dvel, minPenalty, debug);
            ns++;
            if (penalty < minPenalty) {
                minPenalty = penalty;
                dtVcopy(bvel, vcand);
            }
        }
        dtVcopy(res, bvel);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

}  // namespace ash::navdetail
