/*
 * Turns a scene's JSON into live objects through one short-lived Loader per call. Settings, asset
 * files and included object files are read and checked first, while the scene is untouched; then
 * templates and objects are built inside a scene batch, and the references that fields deferred
 * are resolved last. Objects, ids, paths, templates and assets found on the way sit in the
 * Loader's own maps, which the FieldReader callbacks search before asking the scene. Templates,
 * assets and settings reach the scene only after that has worked, and a failure in the batch
 * cancels it and destroys the roots made so far. Problems leave as ContentError carrying the file
 * and a JSON pointer.
 */
#include "content/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/SceneSettings.h"
#include "platform/loop/CurrentEngineScope.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace ash {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// "line L, column C" of the byte at `off`.
std::string LineColumn(const std::string& text, size_t off) {
    off = std::min(off, text.size());
    size_t line = 1, col = 1;
    for (size_t i = 0; i < off; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

/// The offset of the first bracket that opens nesting level kMaxJsonDepth + 1, or npos.
/// Brackets inside strings do not count; the text need not be valid JSON (the parser
/// reports that afterwards).
size_t FindTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and a bracket after
            // it is not counted by mistake.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Level 256 still passes; the 257th open bracket raises depth to 257 and its offset is
            // returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

nlohmann::json ReadJsonFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk, so offsets from the depth check and the
    // parser lead to the right line and column.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (size_t deep = FindTooDeep(text); deep != std::string::npos)
        throw ContentError(file.string(), LineColumn(text, deep),
                           "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels (the limit)");
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        if (auto p = msg.find("]: "); p != std::string::npos) msg = msg.substr(p + 3);
        // The parser counts bytes from 1 and LineColumn from 0, hence the minus one; a byte of 0
        // stays 0 instead of wrapping round. This handler has to stand before the json::exception
        // one, which is its base class and would take these errors too.
        throw ContentError(file.string(), LineColumn(text, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON: " + msg);
    } catch (const json::exception& e) {
        // a number too large for any number type (out_of_range 406): the parser names it
        std::string msg = e.what();
        // Cuts the library's prefix: "[json.exception.out_of_range.406] number overflow" becomes
        // "number overflow". This exception carries no byte position, so the location stays empty.
        if (auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
        throw ContentError(file.string(), "", "not valid JSON: " + msg);
    }
}

namespace {

// Escapes a key for use as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". Working
// character by character keeps the '~' written for a '/' from being escaped again.
std::string EscapePointer(const std::string& key) {
    std::string o;
    for (char c : key) {
        if (c == '~') o += "~0";
        else if (c == '/') o += "~1";
        else o += c;
    }
    return o;
}

// State of a single load; its maps describe one scene file with its includes and are dropped with
// it. As a FieldReader it is handed to the field and asset readers, which call back into it for
// objects, assets and file paths.
class Loader : public FieldReader {
public:
    Loader(Engine& e, fs::path file) : scene_(e.scene()), file_(std::move(file)) {}

    // Runs the whole load in a fixed order. What is checked before BeginBatch can simply throw,
    // since only the Loader's own maps have been filled; from BeginBatch on, a failure has to pass
    // through the catch block below.
    void Load(const json& doc) {
        if (!doc.is_object()) Fail("", "expected a JSON object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            static const std::set<std::string> known{"scene", "assets", "includes", "templates", "objects", "settings", "description"};
            if (!known.count(it.key())) Fail("/" + EscapePointer(it.key()), "unknown key (expected one of scene, assets, includes, templates, objects, settings, description)");
        }
        // The settings are only checked here and written after the build, so a later error leaves
        // the scene's settings alone. The contains() tests matter throughout: operator[] on a
        // const json object with a missing key is undefined behaviour.
        if (doc.contains("settings")) {
            std::string key;
            const std::string err = CheckSceneSettings(doc["settings"], key);
            if (!err.empty()) Fail("/settings" + (key.empty() ? "" : "/" + EscapePointer(key)), err);
        }
        if (doc.contains("assets")) LoadAssets(doc["assets"]);

        // object files the scene takes in (a screen, a district): read before anything is built
        std::vector<std::pair<fs::path, json>> parts;
        if (doc.contains("includes")) parts = ReadIncludes(doc["includes"]);

        scene_.BeginBatch();
        try {
            // Templates of the scene file and of every include come before the first object, so a
            // field that looks up "template:" at once finds them whichever file they stand in.
            BuildTemplates(doc);
            for (const auto& [file, part] : parts) {
                buildFile_ = file;
                BuildTemplates(part);
            }
            buildFile_ = file_;
            // The scene file must have "objects", though the array may be empty; an included file
            // may leave it out.
            if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("/objects", "expected an array of objects");
            BuildObjects(doc["objects"]);
            for (const auto& [file, part] : parts) {
                buildFile_ = file;
                if (part.contains("objects")) {
                    if (!part["objects"].is_array()) Fail("/objects", "expected an array of objects");
                    BuildObjects(part["objects"]);
                }
            }
            buildFile_ = file_;
            // references, now that every object exists
            for (auto& d : deferred_) {
                // Puts back the file the field came from, so that both Fail and ResolveFile refer
                // to that file and not to the scene. A deferred function must not call Defer
                // itself: growing the vector would invalidate this loop's iterators.
                buildFile_ = d.file;
                try {
                    d.fn();
                } catch (const FieldError& e) {
                    // The field's pointer was stored when it was read; the error adds the part
                    // below it, such as an index within a list.
                    Fail(d.where + e.where(), e.what());
                }
                buildFile_ = file_;
            }
        } catch (...) {
            // Catches everything, not just ContentError, because field readers and the JSON
            // library can throw other types, and the scene must be rolled back for those as well.
            scene_.CancelBatch();
            // The list holds parentless scene objects, noted right after creation, so a root whose
            // building stopped halfway is covered too.
            for (GameObject* g : created_)
                if (g->IsAlive()) scene_.DestroyImmediate(g);
            throw;
        }
        // From here on there is no rollback, so a step that can reject input belongs inside the
        // try block above.
        for (auto& [name, root] : templates_) scene_.AddTemplate(name, root);
        for (auto& [key, asset] : assets_) scene_.AddAsset(key.first, key.second, asset);
        // Settings are merged key by key: a key in this document replaces the scene's value, and
        // keys it does not mention stay.
        if (doc.contains("settings"))
            for (auto it = doc["settings"].begin(); it != doc["settings"].end(); ++it) scene_.settings()[it.key()] = it.value();
        // Comes last so that templates, assets and settings are in the scene before the batch is
        // closed.
        scene_.EndBatch();
    }

    // ---- FieldReader ----
    void Defer(std::function<void()> fn) override { deferred_.push_back({buildFile_, currentField_, std::move(fn)}); }

    // Understands three forms: "#id", "template:Name/child/path" and a plain scene path. A null
    // result means nothing was found and the caller has to handle it; only an ambiguous path
    // throws.
    GameObject* FindObject(const std::string& ref) override {
        if (!ref.empty() && ref[0] == '#') {
            auto it = ids_.find(ref.substr(1));
            return it == ids_.end() ? nullptr : it->second;
        }
        // For "template:Enemy/Body/Arm" the 9 characters of the prefix go, head is "Enemy" and the
        // rest, "Body/Arm", is looked up below that root. Without a slash the root itself is the
        // answer. This load's templates win over those already in the scene.
        if (ref.rfind("template:", 0) == 0) {
            std::string rest = ref.substr(9);
            size_t slash = rest.find('/');
            std::string head = rest.substr(0, slash);
            GameObject* root = nullptr;
            if (auto it = templates_.find(head); it != templates_.end()) root = it->second;
            else root = scene_.GetTemplate(head);
            if (!root || slash == std::string::npos) return root;
            Transform* t = root->transform()->Find(std::string_view(rest).substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        // Must precede the paths_ lookup, which still holds the first of the equal paths and would
        // silently return it.
        if (ambiguous_.count(ref)) throw FieldError("", "the path \"" + ref + "\" names more than one object; give one an \"id\" and refer to \"#id\"");
        if (auto it = paths_.find(ref); it != paths_.end()) return it->second;
        return scene_.FindByPath(ref);
    }

    // Assets of this load come first, then those the scene already has. While assets are still
    // being read, only the ones before them in load order are in the map.
    std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) override {
        if (auto it = assets_.find({kind, name}); it != assets_.end()) return it->second;
        return scene_.FindAsset(kind, name);
    }

    // Relative paths start at the folder of the file that names them: the asset file while one is
    // being read, otherwise the scene or object file being built.
    std::filesystem::path ResolveFile(const std::string& path) override {
        fs::path p(path);
        return p.is_absolute() ? p : (currentFile_.empty() ? buildFile_ : currentFile_).parent_path() / p;
    }

private:
    // Blames buildFile_, so whoever switches to another file must set that first. Code after a
    // failed check relies on this never returning.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError(buildFile_.string(), where.empty() ? "" : where, what);
    }

    /// The scene's object files, in their order: each a JSON object with "templates" and
    /// "objects" (and a "description"), named relative to the scene file, each once.
    std::vector<std::pair<fs::path, json>> ReadIncludes(const json& list) {
        // Includes do not nest: an object file with its own "includes", "assets" or "settings" is
        // refused as having an unknown key.
        if (!list.is_array()) Fail("/includes", "expected an array of object files");
        std::vector<std::pair<fs::path, json>> parts;
        std::set<fs::path> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "/includes/" + std::to_string(i);
            if (!list[i].is_string() || list[i].get<std::string>().empty()) Fail(where, "expected an object file's path");
            // Normalising tidies the path without touching the disk: "levels/../parts/a.json"
            // becomes "parts/a.json".
            const fs::path p = (file_.parent_path() / list[i].get<std::string>()).lexically_normal();
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) Fail(where, "no object file \"" + p.string() + "\"");
            // Compares canonical paths, so two spellings of one file, or a symbolic link to it,
            // count as the same file.
            if (!seen.insert(fs::weakly_canonical(p, ec)).second) Fail(where, "the file \"" + p.string() + "\" is included twice");
            json part = ReadJsonFile(p);
            // Throws directly instead of through Fail, because buildFile_ still names the scene
            // file at this point.
            if (!part.is_object()) throw ContentError(p.string(), "", "expected a JSON object with \"templates\" and/or \"objects\"");
            for (auto it = part.begin(); it != part.end(); ++it) {
                static const std::set<std::string> known{"templates", "objects", "description"};
                if (!known.count(it.key()))
                    throw ContentError(p.string(), "/" + EscapePointer(it.key()), "unknown key (an object file has templates, objects and description)");
            }
            parts.emplace_back(p, std::move(part));
        }
        return parts;
    }

    // Called once per file with a shared templates_ map, so a template name has to be unique
    // across the scene file and all its includes.
    void BuildTemplates(const json& doc) {
        if (!doc.contains("templates")) return;
        const json& ts = doc["templates"];
        if (!ts.is_array()) Fail("/templates", "expected an array of object trees");
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string where = "/templates/" + std::to_string(i);
            GameObject* root = Build(ts[i], where, nullptr, true, 1, {});
            if (templates_.count(root->name())) Fail(where + "/name", "duplicate template name \"" + root->name() + "\"");
            // A template left in the scene by an earlier load is not replaced; the clash is an
            // error.
            if (scene_.GetTemplate(root->name())) Fail(where + "/name", "a template \"" + root->name() + "\" exists already");
            templates_[root->name()] = root;
        }
    }

    // Each entry becomes a root: no parent, depth 1 and an empty parent path. The caller has
    // already checked that this is an array.
    void BuildObjects(const json& os) {
        for (size_t i = 0; i < os.size(); ++i) Build(os[i], "/objects/" + std::to_string(i), nullptr, false, 1, {});
    }

    void LoadAssets(const json& list) {
        if (!list.is_array()) Fail("/assets", "expected an array of asset files or folders");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "/assets/" + std::to_string(i);
            if (!list[i].is_string()) Fail(where, "expected a file or folder path");
            // Always relative to the scene file, since only that file can list assets. An absolute
            // path in the list replaces the folder altogether.
            fs::path p = file_.parent_path() / list[i].get<std::string>();
            std::error_code ec;
            if (fs::is_directory(p, ec)) {
                std::vector<fs::path> files;
                for (const auto& e : fs::recursive_directory_iterator(p, ec))
                    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
                // Order matters because an asset can refer to those loaded before it: in one
                // folder "b.json" can name the asset of "a.json", but not the other way round.
                // Separate list entries keep the order of the list.
                std::sort(files.begin(), files.end());  // directory order is not stable
                for (const auto& f : files) LoadAssetFile(f);
            } else if (fs::is_regular_file(p, ec)) {
                LoadAssetFile(p);
            } else {
                Fail(where, "no asset file or folder \"" + p.string() + "\"");
            }
        }
    }

    void LoadAssetFile(const fs::path& f) {
        json j = ReadJsonFile(f);
        auto fail = [&](const std::string& where, const std::string& what) { throw ContentError(f.string(), where, what); };
        if (!j.is_object()) fail("", "expected an asset object {\"kind\": …, \"data\": {…}}");
        if (!j.contains("kind") || !j["kind"].is_string()) fail("/kind", "expected the asset kind (e.g. \"RequiredResourcesSO\")");
        const std::string kind = j["kind"].get<std::string>();
        const auto* k = ComponentRegistry::Global().FindAsset(kind);
        if (!k) fail("/kind", "unknown asset kind \"" + kind + "\"");
        // Without a "name" the file name serves: "Sword.json" gives "Sword".
        std::string name = f.stem().string();
        if (j.contains("name")) {
            if (!j["name"].is_string()) fail("/name", "expected a string");
            name = j["name"].get<std::string>();
        }
        // Names are unique per kind only, so two assets of different kinds may share one.
        if (assets_.count({kind, name})) fail("/name", "duplicate " + kind + " asset \"" + name + "\"");
        const json data = j.contains("data") ? j["data"] : json::object();
        // assets may reference other assets loaded before them (file order)
        std::vector<Deferred> saved;
        // Sets aside what was deferred before, so the loop below runs this asset's functions
        // alone; the swap at the end puts the earlier ones back.
        saved.swap(deferred_);
        currentFile_ = f;  // files an asset names are found next to it
        try {
            // The asset is stored before its deferred functions run, so such a function can
            // already find the asset itself. No object of this load exists yet, so "#id" cannot
            // resolve from an asset.
            assets_[{kind, name}] = k->load(data, *this, name);
            for (auto& d : deferred_) d.fn();
        } catch (const FieldError& e) {
            // Clears the file on the error path too, or later relative paths would start at this
            // asset's folder.
            currentFile_.clear();
            fail("/data" + e.where(), e.what());
        }
        currentFile_.clear();
        deferred_.swap(saved);
    }

    /// Builds one object and its children. `depth` is 1 for a root; `parentPath` is the
    /// parent's scene path (passed down, so that no object walks its parents).
    GameObject* Build(const json& o, const std::string& where, Transform* parent, bool isTemplate, int depth,
                      const std::string& parentPath) {
        if (!o.is_object()) Fail(where, "expected an object");
        // The recursion goes one call deeper per level, so this limit also bounds the stack used.
        if (depth > kMaxObjectDepth)
            Fail(where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (the limit)");
        for (auto it = o.begin(); it != o.end(); ++it) {
            static const std::set<std::string> known{"name", "id", "tag", "layer", "active", "position", "rotation",
                                                     "quaternion", "scale", "components", "children"};
            if (!known.count(it.key())) Fail(where + "/" + EscapePointer(it.key()), "unknown key");
        }
        if (!o.contains("name") || !o["name"].is_string()) Fail(where + "/name", "expected the object's name (a string)");
        const std::string name = o["name"].get<std::string>();
        // '/' separates the steps of a scene path, so a name containing it could not be told from
        // a parent and its child.
        if (name.empty() || name.find('/') != std::string::npos) Fail(where + "/name", "a name may not be empty or contain '/'");
        GameObject* go = isTemplate ? scene_.CreateTemplateObject(name, parent) : scene_.CreateObject(name, parent);
        // Recorded at once, before the remaining keys are read, since any of them may fail and the
        // rollback needs the root.
        if (!isTemplate && !parent) created_.push_back(go);
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) Fail(where + "/tag", "expected a string");
            go->SetTag(o["tag"].get<std::string>());
        }
        if (o.contains("layer")) {
            // The type test comes first so that get<int> is not tried on a string or an object.
            if (!o["layer"].is_number_integer() || o["layer"].get<int>() < 0 || o["layer"].get<int>() > 31)
                Fail(where + "/layer", "expected an integer from 0 to 31");
            go->SetLayer(o["layer"].get<int>());
        }
        auto vec = [&](const char* key, Vector3& out) {
            const json& v = o[key];
            // The size is tested before the elements are read; indexing a const array past its end
            // is undefined.
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                Fail(where + "/" + key, "expected [x, y, z]");
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        };
        Vector3 v;
        if (o.contains("position")) {
            vec("position", v);
            go->transform()->SetLocalPosition(v);
        }
        if (o.contains("rotation")) {
            vec("rotation", v);
            go->transform()->SetLocalEulerAngles(v);
        }
        // Applied after "rotation", so the quaternion wins when an object gives both.
        if (o.contains("quaternion")) {
            const json& q = o["quaternion"];
            if (!q.is_array() || q.size() != 4 || !std::all_of(q.begin(), q.end(), [](const json& x) { return x.is_number(); }))
                Fail(where + "/quaternion", "expected [x, y, z, w]");
            go->transform()->SetLocalRotation({q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()});
        }
        if (o.contains("scale")) {
            vec("scale", v);
            go->transform()->SetLocalScale(v);
        }
        if (o.contains("id")) {
            if (!o["id"].is_string() || o["id"].get<std::string>().empty()) Fail(where + "/id", "expected a non-empty string");
            const std::string id = o["id"].get<std::string>();
            // One id space serves objects and template objects in the scene file and its includes,
            // so an id used in one file blocks it in the others.
            if (ids_.count(id)) Fail(where + "/id", "duplicate object id \"" + id + "\"");
            ids_[id] = go;
        }
        // A child "Door" under "Room" gets "Room/Door". Template objects get no path and are
        // reached by "template:" or an id.
        std::string path;
        if (!isTemplate) {
            path = parent ? parentPath + "/" + name : name;
            // Equal paths are allowed as long as nobody refers to them: a second "Room/Lamp" only
            // marks the path, and FindObject complains when it is used.
            if (paths_.count(path)) ambiguous_.insert(path);
            else paths_[path] = go;
        }
        if (o.contains("components")) {
            const json& cs = o["components"];
            if (!cs.is_array()) Fail(where + "/components", "expected an array");
            // Components are added before the children exist, so a field pointing at a child has
            // to be resolved through Defer.
            for (size_t i = 0; i < cs.size(); ++i) BuildComponent(go, cs[i], where + "/components/" + std::to_string(i));
        }
        if (o.contains("children")) {
            const json& ch = o["children"];
            if (!ch.is_array()) Fail(where + "/children", "expected an array of objects");
            for (size_t i = 0; i < ch.size(); ++i)
                Build(ch[i], where + "/children/" + std::to_string(i), go->transform(), isTemplate, depth + 1, path);
        }
        // active last, so children are built under the right state
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) Fail(where + "/active", "expected true or false");
            go->SetActive(o["active"].get<bool>());
        }
        return go;
    }

    // Creates the component detached, fills its fields, and only then attaches it, so the object
    // never receives a half-read component.
    void BuildComponent(GameObject* go, const json& c, const std::string& where) {
        if (!c.is_object()) Fail(where, "expected {\"type\": …, \"fields\": {…}}");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(where + "/" + EscapePointer(it.key()), "unknown key (a component has type, enabled and fields)");
        if (!c.contains("type") || !c["type"].is_string()) Fail(where + "/type", "expected the component's type name");
        const std::string type = c["type"].get<std::string>();
        const auto* t = ComponentRegistry::Global().FindComponent(type);
        if (!t) Fail(where + "/type", "unknown component type \"" + type + "\"");
        std::unique_ptr<Component> comp = t->create();
        if (c.contains("fields")) {
            // Within this block fs is the JSON of the fields and hides the filesystem alias.
            const json& fs = c["fields"];
            if (!fs.is_object()) Fail(where + "/fields", "expected an object of field values");
            for (auto it = fs.begin(); it != fs.end(); ++it) {
                const std::string fw = where + "/fields/" + EscapePointer(it.key());
                const FieldDesc* f = t->info->FindField(it.key());
                if (!f) Fail(fw, "unknown field \"" + it.key() + "\" of " + type);
                // Set before the read because Defer copies it; a reference that fails much later
                // can then still be reported at, say, "/objects/0/components/1/fields/target".
                currentField_ = fw;
                try {
                    f->read(comp.get(), it.value(), *this);
                } catch (const FieldError& e) {
                    Fail(fw + e.where(), e.what());
                }
            }
        }
        // Ownership moves to the object here; comp is empty afterwards, so the code goes on with
        // the returned pointer.
        Component* added = go->AddComponent(std::move(comp));
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(where + "/enabled", "expected true or false");
            // The value is type-checked for every component but takes effect only on a Behaviour;
            // on others it is accepted and ignored.
            if (auto* b = dynamic_cast<Behaviour*>(added)) b->SetEnabled(c["enabled"].get<bool>());
        }
    }

    // A reference to resolve later, with the place to blame, since by then the reader has moved on
    // to other files and fields.
    struct Deferred {
        fs::path file;  ///< the file whose field asked for it
        std::string where;
        std::function<void()> fn;
    };
    Scene& scene_;
    fs::path file_;
    fs::path currentFile_;  ///< the asset file being read, if any
    // Initialised from file_, which must therefore stay declared above it: members are initialised
    // in order of declaration.
    fs::path buildFile_ = file_;  ///< the scene or object file whose objects are being built
    std::vector<GameObject*> created_;
    std::map<std::string, GameObject*> templates_;
    std::map<std::string, GameObject*> ids_;
    std::map<std::string, GameObject*> paths_;
    // Paths borne by more than one object of this load; paths_ keeps the first of them.
    std::set<std::string> ambiguous_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> assets_;
    std::vector<Deferred> deferred_;
    std::string currentField_;
};

}  // namespace

// The file is read and parsed in full before the engine is touched, so bad JSON cannot leave a
// partly loaded scene.
void LoadScene(Engine& engine, const fs::path& file) {
    json doc = ReadJsonFile(file);
    LoadScene(engine, doc, file);
}

// Registration has to come before the Loader, which looks up component and asset types by name.
// The engine scope is declared first so that it outlives the Loader and covers rollback as well.
void LoadScene(Engine& engine, const json& doc, const fs::path& file) {
    RegisterAll();
    CurrentEngineScope scope(engine);
    Loader l(engine, file);
    l.Load(doc);
}

}  // namespace ash
