// The start-up watch of Main: which managers the barrier still waits for.
#include <iterator>
#include <string>
#include <vector>

#include "ads/AdsHandler.h"
#include "ads/MaxSDKHandler.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/SharedObjects.h"
#include "economy/ResourceManager.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/log/DebugLog.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "sound/SoundMusic.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace ash {

namespace {

// Matches by dynamic type, so a subclass of M counts too. An empty reference casts to null and is
// passed over.
template <class M>
bool AnyIs(const std::vector<Ref<Object>>& registered) {
    for (const Ref<Object>& r : registered)
        if (dynamic_cast<const M*>(r.get())) return true;
    return false;
}

// Pairs a printable name with one instantiation of AnyIs; the shared function pointer type lets
// checks for different classes sit in one table.
struct Manager {
    const char* name;
    bool (*registered)(const std::vector<Ref<Object>>&);
};

// in the order of MainRefs' references
const Manager kManagers[] = {
    {"Main", &AnyIs<Main>},
    {"ResourceManager", &AnyIs<ResourceManager>},
    {"UI", &AnyIs<UI>},
    {"Tutorial", &AnyIs<Tutorial>},
    {"ExpeditionTransportManager", &AnyIs<ExpeditionTransportManager>},
    {"MaxSDKHandler", &AnyIs<MaxSDKHandler>},
    {"AdsHandler", &AnyIs<AdsHandler>},
    {"Logger", &AnyIs<Logger>},
    {"SharedObjects", &AnyIs<SharedObjects>},
    {"ClickablesContainersHandler", &AnyIs<ClickablesContainersHandler>},
    {"ExpeditionHandler", &AnyIs<ExpeditionHandler>},
    {"SoundMusic", &AnyIs<SoundMusic>},
};
// Compares only the number of rows, so a manager added in one place alone fails to compile, but a
// wrong row does not.
static_assert(std::size(kManagers) == MainRefs::kManagerCount);

}  // namespace

// Names come out in table order. The list can be empty although the barrier has not fired, which
// Update words as "none by type".
std::vector<std::string> Main::UnregisteredManagers() const {
    std::vector<std::string> out;
    for (const Manager& m : kManagers)
        if (!m.registered(sharedObjectsReadyList)) out.emplace_back(m.name);
    return out;
}

// Counts frames until the barrier fires and reports at most once. The call that brings the count
// to kStartupReportFrames logs the error; the calls before it only count.
void Main::Update() {
    if (barrierFired_ || startupReported_) return;
    if (++framesWithoutStartup_ < kStartupReportFrames) return;
    // Set before the message is built, so later frames return at the first test.
    startupReported_ = true;
    std::string missing;
    // The separator goes in front of every name but the first.
    for (const std::string& n : UnregisteredManagers()) missing += (missing.empty() ? "" : ", ") + n;
    Debug::LogError("Main: the start-up has not happened after " + std::to_string(kStartupReportFrames) +
                    " frames: " + std::to_string(sharedObjectsReadyList.size()) + " of " +
                    std::to_string(kManagerCount) + " managers registered; not registered: " + (missing.empty() ? std::string("none by type") : missing) +
                    ". Until all are in the scene no behaviour gets its managers and the saved game is not loaded.");
}

}  // namespace ash
