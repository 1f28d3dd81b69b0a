/*
 * Turns states looked at once per Poll into event lines, by comparing each truck with the record
 * of the previous look and remembering which crates have landed. Nothing is subscribed to, so a
 * state entered and left between two looks goes unreported. Play polls before it tests its goals.
 */
#include "content/PlayExpeditions.h"

#include <cmath>

#include "core/vocabulary/EnumParse.h"
#include "core/vocabulary/IResourceProducerExtention.h"
#include "expeditions/AirdropResource.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "expeditions/GoldenAirdropResource.h"
#include "platform/loop/Engine.h"
#include "producers/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

namespace ash {

namespace {

// Whole numbers lose their decimals: 3 gives "3", while 2.5 gives "2.50".
std::string Amount(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v == std::floor(v) ? "%.0f" : "%.2f", v);
    return buf;
}

std::string ListText(const std::vector<CollectablesItemCount>& list) {
    std::string out;
    for (const CollectablesItemCount& c : list) {
        if (!out.empty()) out += ", ";
        out += Amount(c.count) + " " + std::string(ToString(c.resourceType));
    }
    return out.empty() ? "nothing" : out;
}

}  // namespace

void ExpeditionReporter::Poll() {
    for (AbstractTransport* t : engine_.scene().FindObjectsOfType<AbstractTransport>(true)) {
        // A truck seen for the first time gets a record of state 0 with no passengers. An empty
        // one at rest therefore prints nothing, while one already under way is reported at once.
        TruckSeen& seen = trucks_[t->GetInstanceID()];
        const std::string name = t->gameObject()->name();
        const auto& passengers = t->GetCollectorsList();
        // A rise from 1 to 3 passengers prints indexes 1 and 2, as seats 2 and 3. A fall prints
        // nothing and becomes the new base.
        const int count = t->PassengersCount();
        // the last one aboard sets the truck off in the same frame
        if (count > seen.passengers && seen.stateIndex == 0.0f)
            for (size_t i = static_cast<size_t>(seen.passengers); i < passengers.size(); ++i)
                if (const AbstractResourceCollector* c = passengers[i].get())
                    line_("boarded: " + c->gameObject()->name() + " into " + name + " (" + std::to_string(i + 1) + "/" +
                          std::to_string(t->SeatsCount()) + ")");
        if (t->stateIndex != seen.stateIndex) {
            const int state = static_cast<int>(t->stateIndex);
            auto* manager = ExpeditionTransportManager::shared(engine_);
            if (state == 1) line_("departed: " + name + " for the expedition with " + std::to_string(count) + " survivors");
            if (state == 2)
                line_("reached the expedition: " + name + (manager ? ", back in " + manager->expeditionTimer.GetRemainUsualTime(3) : ""));
            if (state == 3) line_("returning: " + name + " with " + std::to_string(count) + " survivors");
            if (state == 4) line_("parking: " + name);
            if (state == 0) {
                std::string load = "no load";
                // The cast gives null both for a missing load and for one that has no resource
                // list, and either reads "no load".
                if (auto* ext = dynamic_cast<IResourceProducerExtention*>(t->GetLoad())) load = "load " + ListText(ext->GetResourceList());
                line_("home: " + name + ", " + load);
            }
        }
        // Stored only after both comparisons, which need the old values.
        seen.stateIndex = t->stateIndex;
        seen.passengers = count;
    }
    // IsLanded comes first, so a crate still falling is not recorded; insert then succeeds once
    // per id, giving one line per crate.
    for (AirdropResource* c : engine_.scene().FindObjectsOfType<AirdropResource>(true))
        if (c->IsLanded() && landed_.insert(c->GetInstanceID()).second) line_("landed: airdrop crate with " + ListText(c->resourcesList));
    for (GoldenAirdropResource* c : engine_.scene().FindObjectsOfType<GoldenAirdropResource>(true))
        if (c->IsLanded() && landed_.insert(c->GetInstanceID()).second)
            line_("landed: golden airdrop crate with " + Amount(c->count) + " " + std::string(ToString(c->resourceType)));
}

}  // namespace ash
