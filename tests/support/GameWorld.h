#pragma once
// The game context of a test scene, as the bundled levels lay it out: Main with its craft
// folder, lobby and survivor folder, and the eleven other managers Main's start-up waits
// for (twelve in all), each on its own child of a "Managers" object. Call inside a scene
// batch; the managers come to life when the batch ends.

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "tests/support/LogClaims.h"

namespace ash {
class Scene;
class GameObject;
class Main;
class ResourceManager;
class UI;
class Tutorial;
class ExpeditionTransportManager;
class MaxSDKHandler;
class AdsHandler;
class Logger;
class SharedObjects;
class ClickablesContainersHandler;
class ExpeditionHandler;
class SoundMusic;
}  // namespace ash

namespace ash::test {

struct Managers {
    ResourceManager* scheduler = nullptr;
    UI* ui = nullptr;
    Tutorial* tutorial = nullptr;
    ExpeditionTransportManager* transports = nullptr;
    MaxSDKHandler* maxSdk = nullptr;
    AdsHandler* ads = nullptr;
    Logger* logger = nullptr;
    SharedObjects* sharedObjects = nullptr;
    ClickablesContainersHandler* handler = nullptr;
    ExpeditionHandler* expeditions = nullptr;
    SoundMusic* sound = nullptr;
};

/// Adds the tutorial runner to its object (a test's own runner class).
using TutorialMaker = Tutorial* (*)(GameObject& go);

/// The eleven managers beside Main, under a new root object "Managers"; the tutorial runner
/// is a plain Tutorial unless `makeTutorial` adds another.
Managers AddManagers(Scene& scene, TutorialMaker makeTutorial = nullptr);

/// The same with a tutorial runner of class `TutorialT`.
template <class TutorialT>
Managers AddManagers(Scene& scene) {
    return AddManagers(scene, [](GameObject& go) -> Tutorial* { return go.template AddComponent<TutorialT>(); });
}

struct GameContext {
    Main* main = nullptr;
    GameObject* craftFolder = nullptr;
    GameObject* lobby = nullptr;
    GameObject* survivorsFolder = nullptr;
};

/// Main ("Main") with a craft folder ("Craft"), a lobby point ("Lobby", at `lobbyAt`) and a
/// survivor folder ("Survivors"), each a root object.
GameContext AddGameContext(Scene& scene, const Vector3& lobbyAt);

/// An icon for every resource type and every path block kind ("<name>Icon"), as the
/// bundled levels give their shared objects.
void GiveIcons(SharedObjects& shared);

/// The same for a scene file: the objects "Main" and "Managers" (with a child per manager)
/// as scene-file JSON objects joined by commas, to go into an "objects" list. Managers named
/// in `except` are left out (the test's scene has its own).
std::string GameContextObjectsJson(const std::vector<std::string>& except = {});

}  // namespace ash::test
