// Script actions of the changing map: the developer control that opens a path block at
// once, and the route preview the container panel shows.
#include "content/ActionRegistry.h"
#include "core/vocabulary/ILootContainer.h"
#include "navigation/FootStepPath.h"
#include "platform/log/DebugLog.h"
#include "platform/loop/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "producers/taps/ClickablesContainersHandler.h"
#include "ui/UI.h"

namespace ash {

namespace {

/// The container an action names with "object" (on it or above it), or, without it, the
/// one the open container panel shows.
ILootContainer* ContainerArg(const nlohmann::json& a, Engine& e, std::string& err) {
    // Once "object" is given, it decides alone: a wrong path or an object without a container is
    // an error and does not fall back to the open panel.
    if (a.contains("object")) {
        GameObject* go = actions::ObjectArg(a, e, err);
        if (!go) return nullptr;
        ILootContainer* c = go->GetComponentInParent<ILootContainer>(true);
        if (!c) err = "\"" + go->Path() + "\" is not a container";
        return c;
    }
    ClickablesContainersHandler* h = ClickablesContainersHandler::shared(e);
    // The handler's container is used only while its panel exists, so a container remembered
    // without a panel is not taken for the player's current choice.
    ILootContainer* c = h && h->lootContainerPanel ? h->lootContainer.get() : nullptr;
    if (!c) err = "no container panel is open (name the block with \"object\": PATH)";
    return c;
}

}  // namespace

// Both actions find their container through ContainerArg, but only the first may leave "object"
// out.
void RegisterPathBlockActions(ActionRegistry& r) {
    r.Register(
        "hidePathBlock",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            // Remembered separately because c is filled in either way, and the call below must
            // know where it came from.
            const bool fromPanel = !a.contains("object");
            ILootContainer* c = ContainerArg(a, e, err);
            if (!c) return err;
            // Tested before the screen is asked to do anything, so opening a container twice is an
            // error and not a second opening.
            if (c->IsHacked()) return "\"" + c->GetTransform()->gameObject()->Path() + "\" is already open";
            UI* u = UI::shared(e);
            if (!u) return std::string("no main screen (UI) in the scene");
            // Null tells the screen to use its open panel's container. It was still looked up
            // above, so that a missing panel or an open container is reported first.
            u->HidePathBlock(fromPanel ? nullptr : c);
            return {};
        },
        "{\"object\"?: PATH}: open a path block (or any container) at once, as the developer control does "
        "(without \"object\": the container of the open panel); the walkable area is refreshed");
    r.Register(
        "routePreview",
        [](const nlohmann::json& a, Engine& e) -> std::string {
            std::string err;
            // Without this test ContainerArg would quietly take the open panel's container. The
            // plain literal can be returned because the lambda declares its return type.
            if (!a.contains("object")) return "needs \"object\": the container to preview the way to";
            ILootContainer* c = ContainerArg(a, e, err);
            if (!c) return err;
            FootStepPath* f = e.scene().FindObjectOfType<FootStepPath>();
            if (!f) return "no FootStepPath in the scene";
            // The way leads to the container's open point when it has one; otherwise to the
            // container's own position.
            Transform* at = c->GetOpenPoint();
            if (!at) at = c->GetTransform();
            GameObject* go = c->GetTransform()->gameObject();
            // The route must be made first, since the block and the corners read below are its
            // results. A route with four corners and nothing in the way logs "4 corners, no
            // block".
            f->CreateFootSteps(at->position(), go);
            GameObject* block = f->PathBlockObject();
            Debug::Log("Route preview to " + go->Path() + ": " + std::to_string(f->Corners().size()) +
                       " corners, " + (block ? "first block " + block->Path() : std::string("no block")));
            return {};
        },
        "{\"object\": PATH}: preview the way from the lobby to a container as its panel does; the dump's "
        "FootStepPath shows the first block and the corners");
}

}  // namespace ash
