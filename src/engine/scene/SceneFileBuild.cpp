// Building the objects of scene and template files.

#include <map>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/path/PathFinder.h"
#include "engine/scene/ElementData.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/UILayout.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace engine {
namespace {

// A templates chain deeper than this starts from itself somewhere.
constexpr int kMaxTemplateDepth = 16;
// Counts the file templates being built inside one another on this thread. Register's builder
// raises it before it builds a base or any children and lowers it at the end, so a circle of
// templates stops with an error at depth 16 instead of recursing without end.
thread_local int g_templateDepth = 0;

// A reference field waiting until the file's objects exist. `value` and `spec` point into the
// SceneFile's object tree, so the file has to outlive the Build. `component` and `owner` are
// tested before use because the object may be discarded in between.
struct PendingRef {
    Ref<Component> component;
    Ref<GameObject> owner;
    const FieldInfo* field;
    const FieldValue* value;
    const ObjectSpec* spec;
    std::string className;
};

// The objects of one file as they are built, by their paths in the file.
struct Build {
    Build(World& w, const SceneFile& f, GameObject* root = nullptr) : world(w), file(f), keep(root) {}

    World& world;
    const SceneFile& file;
    GameObject* keep;  // a template's own root, which is already made
    std::map<std::string, Ref<GameObject>, std::less<>> paths;
    std::vector<PendingRef> refs;

    void Error(const ObjectSpec& o, const std::string& what) const {
        Log::Error("{}: {}: {}", file.source(), o.path, what);
    }

    // By the names written in the file; below an object that a template made,
    // by the names of its children.
    GameObject* Find(std::string_view path) const {
        if (auto it = paths.find(path); it != paths.end()) return it->second.get();
        // Cuts the path at its slashes from the right until a known object turns up, then leaves
        // the rest to Transform::Find. With only "Camp/Tent" known, "Camp/Tent/Flag/Pole" looks
        // for "Flag/Pole" below the tent. The nearest known object decides; shorter paths are not
        // tried after it.
        for (size_t cut = path.rfind('/'); cut != std::string_view::npos && cut > 0; cut = path.rfind('/', cut - 1)) {
            auto it = paths.find(path.substr(0, cut));
            if (it == paths.end()) continue;
            GameObject* go = it->second.get();
            Transform* below = go ? go->transform().Find(path.substr(cut + 1)) : nullptr;
            return below ? &below->gameObject() : nullptr;
        }
        return nullptr;
    }

    // A new object of the file below `parent`; nullptr (logged) when refused.
    GameObject* Make(const ObjectSpec& o, GameObject* parent) {
        GameObject* go = nullptr;
        if (!o.templateName.empty()) {
            const Template* t = world.FindTemplate(o.templateName);
            if (!t) {
                Error(o, "no template named '" + o.templateName + "'");
                return nullptr;
            }
            go = world.Instantiate(*t, parent);
            // A file template's builder names its root itself, so the name of this placement is
            // set after it.
            go->SetName(o.name);
        } else {
            go = world.CreateGameObject(o.name, parent);
        }
        if (!Apply(o, *go)) {
            world.Discard(go);
            return nullptr;
        }
        return go;
    }

    // Sets what the file says on an object, made here or by its template.
    bool Apply(const ObjectSpec& o, GameObject& go) {
        paths[o.path] = MakeRef(&go);
        if (o.tag) go.SetTag(*o.tag);
        if (o.layer) go.SetLayer(*o.layer);
        Transform& t = go.transform();
        if (o.position) t.SetLocalPosition(*o.position);
        if (o.rotation) t.SetLocalRotation(Quaternion::Euler(0, 0, *o.rotation));
        if (o.scale) t.SetLocalScale(*o.scale);
        // Tiles and path finder come before the listed components, so an entry for one of their
        // classes finds the component made here and sets it instead of adding a second.
        if (o.tiles) MakeTiles(*o.tiles, go);
        if (o.tileRoot && !go.GetComponent<PathFinder>()) {
            bool walkable = false;
            for (const ObjectSpec& c : o.children) walkable |= c.tiles && c.tiles->walkable;
            if (walkable) go.AddComponent<PathFinder>();
        }
        for (const ComponentSpec& c : o.components)
            if (!ApplyComponent(o, c, go)) return false;
        if (o.data) {
            auto* d = go.GetComponent<ElementData>();
            if (!d) d = go.AddComponent<ElementData>();
            d->Merge(*o.data);
        }

        // A child that the template already made is set, not made again.
        std::vector<GameObject*> made;
        // The list is taken before new children are added, and a matched entry is cleared, so each
        // template child is set at most once. With two template children named "Lamp" and three in
        // the file, the first two are set and the third is made.
        for (Transform* c : t.children()) made.push_back(&c->gameObject());
        for (const ObjectSpec& child : o.children) {
            GameObject* existing = nullptr;
            if (child.templateName.empty())
                for (GameObject*& m : made)
                    if (m && m->name() == child.name) {
                        existing = m;
                        m = nullptr;
                        break;
                    }
            if (!existing) Make(child, &go);
            else if (!Apply(child, *existing)) world.Discard(existing);
        }
        // Comes after the children, because it looks up the layers' Tilemaps, which the loop above
        // has just made.
        if (o.tileRoot) FindPathsOn(o, go);
        if (o.active) go.SetActive(*o.active);
        return true;
    }

    bool ApplyComponent(const ObjectSpec& o, const ComponentSpec& c, GameObject& go) {
        Component* comp = nullptr;
        int seen = 0;
        // Counts the components of the class up to the nth: "Class#2" takes the second one. When
        // fewer exist, a single new one is added, so "#2" on an object without the class gives it
        // one component, not two.
        for (auto& existing : go.components())
            if (c.type->Is(*existing) && ++seen == c.nth) {
                comp = existing.get();
                break;
            }
        if (!comp) {
            if (!c.type->creatable()) {
                Error(o, c.type->name() + " is not made by name; only set on an object that has one");
                return false;
            }
            comp = c.type->AddTo(go);
        }
        if (c.enabled) comp->SetEnabled(*c.enabled);
        for (auto& [field, value] : c.fields) {
            // The target may not exist yet, so references wait for ResolveReferences; other kinds
            // are set at once with an empty lookup.
            if (field->kind == FieldKind::Reference) {
                refs.push_back({MakeRef(comp), MakeRef(&go), field, &value, &o, c.type->name()});
                continue;
            }
            field->set(*comp, value, {});
        }
        return true;
    }

    void MakeTiles(const TileLayerSpec& layer, GameObject& go) {
        auto* map = go.GetComponent<Tilemap>();
        if (!map) map = go.AddComponent<Tilemap>();
        map->SetCellSize(layer.cellSize);
        // The character's code is the tile's id here, in SetTile and in SetTileLook, so all three
        // have to convert it alike. Going through unsigned char keeps it from being negative.
        for (auto& [ch, info] : layer.palette) map->SetTileInfo(int(static_cast<unsigned char>(ch)), info);
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                // Cells lie row by row in the order of the text, and the first row gets the
                // highest y: in a layer 3 rows high, row 0 lands on y = 2 and row 2 on y = 0.
                char ch = layer.cells[size_t(y) * size_t(layer.width) + size_t(x)];
                if (ch != ' ') map->SetTile({x, layer.height - 1 - y, 0}, int(static_cast<unsigned char>(ch)));
            }
        if (layer.anySolid) {
            if (!go.GetComponent<TilemapCollider2D>()) go.AddComponent<TilemapCollider2D>();
            if (go.layer() == 0) go.SetLayer(Layers::NameToLayer("Terrain"));
        }
        // Drawn with the palette's looks, in the layer's place of the drawing order.
        auto* drawer = go.GetComponent<TilemapRenderer>();
        if (!drawer) drawer = go.AddComponent<TilemapRenderer>();
        for (auto& [ch, info] : layer.palette) drawer->SetTileLook(int(static_cast<unsigned char>(ch)), info.look);
        if (layer.sortingLayer) drawer->SetSortingLayerName(*layer.sortingLayer);
        if (layer.sortingOrder) drawer->SetSortingOrder(*layer.sortingOrder);
    }

    // The tiles' path finder walks the walkable layer and keeps off solid tiles.
    void FindPathsOn(const ObjectSpec& o, GameObject& go) {
        auto* finder = go.GetComponent<PathFinder>();
        if (!finder) return;
        bool walkableSet = false;
        for (const ObjectSpec& c : o.children) {
            if (!c.tiles) continue;
            GameObject* layer = Find(c.path);
            Tilemap* map = layer ? layer->GetComponent<Tilemap>() : nullptr;
            if (!map) continue;
            // The first walkable layer in the file's order is the one walked; a later one is
            // passed over here, though its solid tiles still block.
            if (c.tiles->walkable && !walkableSet) {
                finder->SetWalkableTilemap(map);
                walkableSet = true;
            }
            if (c.tiles->anySolid) finder->AddBlockingTilemap(map);
        }
    }

    // Sets the references once every object exists. One that leads nowhere
    // refuses the object holding it, which may leave others leading nowhere.
    void ResolveReferences() {
        ObjectLookup lookup = [this](std::string_view path) { return Find(path); };
        // Each pass may discard owners, which can break references that passed before, so passes
        // repeat until one discards nothing. If A refers to B, B to a missing C, and A is listed
        // first, the first pass discards B and the second A.
        for (bool again = true; again;) {
            again = false;
            for (PendingRef& r : refs) {
                if (!r.component || !r.owner) continue;
                std::string why;
                if (r.field->check(*r.value, lookup, why)) continue;
                // A template's root was made by the caller and is not discarded here. The
                // reference is dropped instead, and no new pass is needed since no object went
                // away.
                if (r.owner.get() == keep) {
                    Error(*r.spec, r.className + "." + r.field->name + ": " + why + "; left empty");
                    r.component.reset();
                    continue;
                }
                Error(*r.spec, r.className + "." + r.field->name + ": " + why);
                world.Discard(r.owner.get());
                again = true;
            }
        }
        // Setting waits for the last pass, so no component is given an object that the loop above
        // discards afterwards.
        for (PendingRef& r : refs)
            if (r.component) r.field->set(*r.component, *r.value, lookup);
    }
};

}  // namespace

void SceneFile::BuildScene(World& world) const {
    WorldScope scope(world);
    Build b{world, *this};
    // A refused object is logged and the others are still made. References come after the loop, so
    // an object may refer to one further down the file.
    for (const ObjectSpec& o : objects_) b.Make(o, nullptr);
    b.ResolveReferences();
}

SceneBuilder SceneFile::Builder(std::shared_ptr<const SceneFile> file) {
    // The builder shares ownership of the file, whose specs are read again each time the scene is
    // built.
    return [file](World& w, const Scene&) { file->BuildScene(w); };
}

const Template* SceneFile::RegisterTemplate(TemplateRegistry& registry, std::string path, std::string_view text,
                                            std::string source) {
    // For "props/Crate" this gives "Crate"; without a slash rfind returns npos, npos + 1 wraps to
    // 0 and the whole path is the name.
    std::string rootName = path.substr(path.rfind('/') + 1);
    std::shared_ptr<const SceneFile> file = ReadTemplate(text, std::move(source), rootName);
    return file ? Register(registry, std::move(path), std::move(file), false) : nullptr;
}

const Template* SceneFile::RegisterLayout(TemplateRegistry& registry, std::string path, std::string_view text,
                                          std::string source) {
    path = UILayouts::TemplatePath(path);
    std::string rootName = path.substr(path.rfind('/') + 1);
    std::shared_ptr<const SceneFile> file = ReadLayout(text, std::move(source), rootName);
    return file ? Register(registry, std::move(path), std::move(file), true) : nullptr;
}

const Template* SceneFile::Register(TemplateRegistry& registry, std::string path, std::shared_ptr<const SceneFile> file,
                                    bool layout) {
    // Copied before `path` is moved away in the call below. Empty means a plain template, with no
    // layout builder to look up.
    std::string builderPath = layout ? path : std::string();
    return &registry.Register(std::move(path), [file, builderPath](GameObject& go) {
        // Relies on the one root that ReadRoot stores before it reports success.
        const ObjectSpec& root = file->objects_.front();
        if (g_templateDepth >= kMaxTemplateDepth) {
            Log::Error("{}: {}: templates start from each other in a circle", file->source_, root.path);
            return;
        }
        ++g_templateDepth;
        Build b{go.world(), *file, &go};
        // The base is built onto the same object first, so this file's name, values and components
        // go over it.
        if (!root.templateName.empty()) {
            if (const Template* base = go.world().FindTemplate(root.templateName); base && base->build) base->build(go);
            else if (!base) b.Error(root, "no template named '" + root.templateName + "'");
        }
        go.SetName(root.name);
        b.Apply(root, go);
        b.ResolveReferences();
        // The game's own part of a layout, found when each copy is built, so
        // that it may register before or after the file is first read.
        if (const UILayoutBuilder* build = builderPath.empty() ? nullptr : UILayouts::FindBuilder(builderPath)) {
            UILayout layout(go, file->source_);
            (*build)(layout);
        }
        --g_templateDepth;
    });
}

}  // namespace engine
