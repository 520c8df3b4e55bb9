/*
 * Turns scene and template JSON into trees of detached objects, and writes live trees back to the
 * same JSON. Building takes two passes: the first creates objects and components, records their
 * ids and queues component fields; the second reads the queued fields, when ids from the whole
 * document are known. A template instance is built by a nested builder with its own ids, which
 * shares the limits and the list of built components with the outer one. Copying a tree writes it
 * to JSON and builds that again. When a build fails, the roots gathered so far are discarded.
 */
#include "io/SceneFile.h"

#include <unordered_map>

#include "engine/core/Check.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/ValidationContext.h"
#include "io/JsonFields.h"

namespace engine {
namespace {

using json_io::Json;

// A template file, parsed once and kept by the catalogue.
class TemplateAsset final : public Asset {
public:
    explicit TemplateAsset(Json document) : doc(std::move(document)) {}
    // Instances of the template read this one tree, and queued fields hold pointers into it, so it
    // must stay unchanged while a build runs.
    Json doc;
};

// Field values waiting for ApplyFields. Both pointers are borrowed: the component belongs to its
// object, and the JSON node to a document that must outlive the builder's second pass.
struct PendingFields {
    Component* component;
    const Json* fields;
    std::string path;
};

// Remembers which file a component came from, so that validation names the template's file for a
// component made inside a template and the scene's file for the rest.
struct Built {
    Component* component;
    std::string file;
};

// What one build shares across the builders of its template instances: the limits it counts
// against and the chain of templates being built (to refuse a template that holds itself).
struct BuildState {
    // Running total over the whole build, nested templates included, so many small templates can't
    // get past the object limit together.
    size_t objects = 0;
    // Works as a stack: a name is pushed before its template is built and popped afterwards, so
    // two instances side by side are no cycle.
    std::vector<std::string> templates;
};

// Formats the nesting for an error message: names {a, b} with last a give 'a' -> 'b' -> 'a'.
std::string Chain(const std::vector<std::string>& names, const std::string& last) {
    std::string out;
    for (const auto& n : names) out += "'" + n + "' -> ";
    return out + "'" + last + "'";
}

// Builds detached objects from JSON nodes of one file (one id space).
class Builder {
public:
    // The builder keeps references to built and state, so both must outlive it. baseDepth is the
    // depth at which this file's root sits in the outermost tree; nested builders add their own
    // depth to it.
    Builder(Engine& engine, std::string file, std::vector<Built>& built, BuildState& state, int baseDepth = 0)
        : engine_(engine), file_(std::move(file)), built_(built), state_(state), baseDepth_(baseDepth) {}

    ~Builder() = default;

    Status BuildObject(const Json& node, const std::string& path, SceneObject* parent, SceneObject*& out,
                       int depth = 0);
    Status ApplyFields();
    std::vector<SceneObject*>& Roots() { return roots_; }

private:
    Status Fail(const std::string& path, const std::string& reason) {
        return Error{file_ + ": " + path + ": " + reason};
    }
    Status RegisterId(const Json& node, const std::string& path, Object* object);
    Status ApplyTransform(const Json& node, const std::string& path, SceneObject& obj);
    Status BuildComponents(const Json& node, const std::string& path, SceneObject& obj);
    Status BuildTemplateInstance(const Json& node, const std::string& path, SceneObject* parent, SceneObject*& out,
                                 int depth);
    Status BuildOverrides(const Json& node, const std::string& path, SceneObject& root, const std::string& name);
    Result<Object*> Resolve(const Json& value);

    Engine& engine_;
    std::string file_;
    std::vector<Built>& built_;
    BuildState& state_;
    int baseDepth_;
    // Objects and components share this one map, so an object and a component of the same file
    // can't have the same id.
    std::unordered_map<int64_t, Object*> ids_;
    std::vector<PendingFields> pending_;
    std::vector<SceneObject*> roots_;
    std::vector<std::shared_ptr<Asset>> keepAlive_;
};

void Attach(SceneObject& child, SceneObject* parent);

// A node without an id is fine; it just can't be the target of a reference. The id has to be
// unique within this builder, not across nested templates.
Status Builder::RegisterId(const Json& node, const std::string& path, Object* object) {
    auto it = node.find("id");
    if (it == node.end()) return {};
    // An unsigned JSON number also counts as an integer, so the upper bound needs its own test:
    // 9223372036854775808 would not fit int64_t and would turn into another id.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX))
        return Fail(path + "/id", "expected an integer id");
    const int64_t id = it->get<int64_t>();
    if (!ids_.emplace(id, object).second) return Fail(path + "/id", "id " + std::to_string(id) + " is used twice");
    return {};
}

// Serves both plain objects and template instances. All values are read and checked before the
// first setter runs, so a node rejected here leaves the object's name, layer and transform as they
// were.
Status Builder::ApplyTransform(const Json& node, const std::string& path, SceneObject& obj) {
    // Unknown members are ignored here because the node also holds members such as "components" or
    // "overrides"; the callers have already compared the names with their own lists.
    json_io::FieldReader reader(file_, path, json_io::UnknownFields::Ignore);
    // The locals start from the object's current state, so what an instance node leaves out keeps
    // the value the template gave it.
    Vec3 position = obj.LocalPosition(), scale = obj.LocalScale();
    Quat rotation = obj.LocalRotation();
    bool active = obj.ActiveSelf();
    int32_t layer = obj.Layer();
    std::string name = obj.Name();
    auto scaleNode = node.find("scale");
    // A scale may be a single number or a vector: "scale": 2 becomes (2, 2, 2). The kind is
    // settled before reading because the two forms need variables of different types.
    const bool uniformScale = scaleNode != node.end() && scaleNode->is_number();
    float uniform = 1;
    reader.ReadStruct(node, [&](FieldVisitor& v) {
        v("name", name);
        v("active", active);
        v("layer", layer);
        v("position", position);
        v("rotation", rotation);
        if (uniformScale) v("scale", uniform);
        else v("scale", scale);
    });
    if (!reader.Ok()) return Error{reader.ErrorMessage()};
    if (uniformScale) scale = Vec3(uniform);
    if (layer < 0 || layer > 31) return Fail(path + "/layer", "a layer is 0..31");
    obj.SetName(name);
    obj.SetActive(active);
    obj.SetLayer(layer);
    obj.SetLocalPosition(position);
    obj.SetLocalRotation(rotation);
    obj.SetLocalScale(scale);
    return {};
}

// Creates and attaches the components, but leaves their fields for later, since a field may refer
// to an object or component that comes further down in the file.
Status Builder::BuildComponents(const Json& node, const std::string& path, SceneObject& obj) {
    auto it = node.find("components");
    if (it == node.end()) return {};
    if (!it->is_array()) return Fail(path + "/components", "expected an array");
    if (it->size() > content_limits::kMaxComponentsPerObject)
        return Fail(path + "/components", "an object holds at most " +
                                              std::to_string(content_limits::kMaxComponentsPerObject) + " components");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        const std::string cpath = path + "/components/" + std::to_string(i);
        if (!c.is_object()) return Fail(cpath, "expected an object");
        for (auto m = c.begin(); m != c.end(); ++m)
            if (m.key() != "type" && m.key() != "id" && m.key() != "enabled" && m.key() != "fields")
                return Fail(cpath + "/" + m.key(), "unknown member '" + m.key() + "'");
        if (!c.contains("type") || !c["type"].is_string())
            return Fail(cpath + "/type", "a component needs a \"type\" string");
        const std::string type = c["type"].get<std::string>();
        auto component = ComponentRegistry::Instance().Create(type);
        if (!component) return Fail(cpath + "/type", "unknown component type '" + type + "'");
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) return Fail(cpath + "/enabled", "expected true or false");
            component->SetEnabled(c["enabled"].get<bool>());
        }
        // Attaching hands ownership to the object, so from here on an error can simply return: the
        // component goes with its tree. The reference stays in use below for the id and the two
        // lists.
        Component& added = obj.AttachComponent(std::move(component));
        if (Status s = RegisterId(c, cpath, &added); !s) return s;
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) return Fail(cpath + "/fields", "expected an object");
            pending_.push_back({&added, &c["fields"], cpath + "/fields"});
        }
        built_.push_back({&added, file_});
    }
    return {};
}

// Builds a node and, by recursion, its children. For a plain object, out is set as soon as the
// object exists and before its members are read, so a caller may find it filled even when the
// status is an error.
Status Builder::BuildObject(const Json& node, const std::string& path, SceneObject* parent, SceneObject*& out,
                            int depth) {
    if (!node.is_object()) return Fail(path, "expected an object");
    // Depth starts at 0, so with a limit of N the deepest object allowed sits at depth N - 1.
    if (baseDepth_ + depth >= content_limits::kMaxObjectDepth)
        return Fail(path, "objects nest deeper than " + std::to_string(content_limits::kMaxObjectDepth) +
                              " levels (counting the trees of template instances)");
    if (++state_.objects > content_limits::kMaxObjectsPerBuild)
        return Fail(path, "the build makes more than " + std::to_string(content_limits::kMaxObjectsPerBuild) +
                              " objects (counting the trees of template instances)");
    // Must come before the member check, because an instance accepts another set of names: it
    // takes "overrides", but neither "components" nor "children".
    if (node.contains("template")) return BuildTemplateInstance(node, path, parent, out, depth);
    static const char* known[] = {"name",     "id",    "active",     "layer",   "position",
                                  "rotation", "scale", "components", "children"};
    for (auto m = node.begin(); m != node.end(); ++m)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return m.key() == k; }) ==
            std::end(known))
            return Fail(path + "/" + m.key(), "unknown member '" + m.key() + "'");
    SceneObject& obj = engine_.CreateDetachedObject("Object");
    out = &obj;
    Attach(obj, parent);
    // Recorded before anything below can fail, so that the caller can discard a half-built tree
    // through Roots().
    if (!parent) roots_.push_back(&obj);
    if (Status s = RegisterId(node, path, &obj); !s) return s;
    if (Status s = ApplyTransform(node, path, obj); !s) return s;
    if (Status s = BuildComponents(node, path, obj); !s) return s;
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return Fail(path + "/children", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            SceneObject* child = nullptr;
            if (Status s = BuildObject((*it)[i], path + "/children/" + std::to_string(i), &obj, child, depth + 1); !s)
                return s;
        }
    }
    return {};
}

// Builds the template's tree with its own fields first, then lays the instance's id, transform and
// overrides over it. That order is what lets the instance's values win.
Status Builder::BuildTemplateInstance(const Json& node, const std::string& path, SceneObject* parent, SceneObject*& out,
                                      int depth) {
    static const char* known[] = {"template", "name",     "id",    "active",   "layer",
                                  "position", "rotation", "scale", "overrides"};
    for (auto m = node.begin(); m != node.end(); ++m)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return m.key() == k; }) ==
            std::end(known))
            return Fail(path + "/" + m.key(), "unknown member '" + m.key() + "' of a template instance");
    if (!node["template"].is_string()) return Fail(path + "/template", "expected a template name");
    const std::string name = node["template"].get<std::string>();
    // Looks at the templates now under construction. If a holds b and b holds a, the stack is {a,
    // b} when a comes up again, and the build stops here instead of recursing without end.
    if (std::find(state_.templates.begin(), state_.templates.end(), name) != state_.templates.end())
        return Fail(path + "/template",
                    "template '" + name + "' instantiates itself: " + Chain(state_.templates, name));
    if (state_.templates.size() >= static_cast<size_t>(content_limits::kMaxTemplateDepth))
        return Fail(path + "/template", "templates nest deeper than " +
                                            std::to_string(content_limits::kMaxTemplateDepth) +
                                            " levels: " + Chain(state_.templates, name));
    auto asset = engine_.System<AssetCatalogue>().Load(name);
    auto* tpl = asset ? dynamic_cast<TemplateAsset*>(asset.Value().get()) : nullptr;
    if (!tpl) return Fail(path + "/template", asset ? "'" + name + "' is not a template" : asset.ErrorMessage());
    keepAlive_.push_back(asset.Value());
    const std::string tplFile = tpl->SourceFile();
    Builder inner(engine_, tplFile, built_, state_, baseDepth_ + depth);
    SceneObject* root = nullptr;
    state_.templates.push_back(name);
    --state_.objects; // the template's root is this instance, counted once
    Status s = inner.BuildObject(tpl->doc["root"], "/root", nullptr, root);
    // The inner fields are resolved now, against the template's own ids. The overrides wait in the
    // outer builder and so are written after them.
    if (s) s = inner.ApplyFields();
    state_.templates.pop_back();
    // Done even when s holds an error: a partly built root is linked to the outer tree, or listed
    // as a root, so that it is discarded together with the rest.
    if (root) {
        Attach(*root, parent);
        if (!parent) roots_.push_back(root);
    }
    if (!s) return s;
    out = root;
    // The instance's id stands for the template's root. Ids used inside the template stay unknown
    // to the outer file, which reaches deeper objects by adding a "path" to the reference.
    if (Status r = RegisterId(node, path, root); !r) return r;
    if (Status r = ApplyTransform(node, path, *root); !r) return r;
    return BuildOverrides(node, path, *root, name);
}

// Finds the component each override is meant for and queues the fields like any others. References
// in them therefore use the ids of the file that holds the instance, not those of the template. If
// two overrides set the same field, the later one wins.
Status Builder::BuildOverrides(const Json& node, const std::string& path, SceneObject& root, const std::string& name) {
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_array()) return Fail(path + "/overrides", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& o = (*it)[i];
            const std::string opath = path + "/overrides/" + std::to_string(i);
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("fields") ||
                !o["fields"].is_object())
                return Fail(opath, "an override needs \"type\" and \"fields\" (and an optional \"path\")");
            SceneObject* target = &root;
            if (o.contains("path")) {
                if (!o["path"].is_string()) return Fail(opath + "/path", "expected a path string");
                const std::string p = o["path"].get<std::string>();
                // A missing or empty path means the root of the instance.
                target = p.empty() ? &root : root.Find(p);
                if (!target) return Fail(opath + "/path", "no object '" + p + "' in template '" + name + "'");
            }
            const std::string type = o["type"].get<std::string>();
            Component* component = nullptr;
            // The first component with a matching type name is taken; a second one of the same
            // type on that object can't be addressed by an override.
            for (auto& c : target->Components())
                if (c->TypeName() == type) {
                    component = c.get();
                    break;
                }
            if (!component) return Fail(opath + "/type", "object " + Quoted(*target) + " has no " + type);
            pending_.push_back({component, &o["fields"], opath + "/fields"});
        }
    }
    return {};
}

// Accepts two forms: {"ref": 7} looks up an id of this file, and {"handle": [index, generation]}
// names an object that already lives in the running program. WriteObject produces the second form
// for targets outside the written tree.
Result<Object*> Builder::Resolve(const Json& value) {
    if (value.is_object() && value.contains("handle")) {
        const Json& h = value["handle"];
        if (!h.is_array() || h.size() != 2 || !h[0].is_number_unsigned() || !h[1].is_number_unsigned() ||
            h[0].get<uint64_t>() > UINT32_MAX || h[1].get<uint64_t>() > UINT32_MAX)
            return Error{"a handle is [index, generation], two unsigned 32-bit integers"};
        Object* o = ObjectTable::Resolve({h[0].get<uint32_t>(), h[1].get<uint32_t>()});
        return o;
    }
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_number_integer())
        return Error{"expected a reference {\"ref\": id} or null"};
    const int64_t id = value["ref"].get<int64_t>();
    auto it = ids_.find(id);
    if (it == ids_.end()) return Error{"dangling reference: no object or component has id " + std::to_string(id)};
    Object* target = it->second;
    // With a path, the id must belong to an object, and the result is the descendant found from
    // there. A component's id can't be combined with a path.
    if (value.contains("path")) {
        auto* obj = dynamic_cast<SceneObject*>(target);
        if (!obj || !value["path"].is_string()) return Error{"a path goes with the id of an object"};
        const std::string p = value["path"].get<std::string>();
        SceneObject* found = obj->Find(p);
        if (!found) return Error{"dangling reference: '" + obj->Name() + "' has no descendant '" + p + "'"};
        target = found;
    }
    return target;
}

// Second pass; run it after the last BuildObject call, or references to later nodes would be
// reported as dangling. It stops at the first error, and the queue is emptied only on success.
Status Builder::ApplyFields() {
    for (auto& p : pending_) {
        // Unlike the transform pass, unknown names are errors here, so a misspelled field stops
        // the build.
        json_io::FieldReader reader(file_, p.path, json_io::UnknownFields::Error);
        reader.SetRefResolver([this](const Json& v) { return Resolve(v); });
        reader.SetAssetBinder([this](AssetField& field) -> Status {
            auto asset = engine_.System<AssetCatalogue>().Load(field.Name());
            // A failed load is forgiven for an optional field, with a warning. An asset that loads
            // but has the wrong type is an error further down, optional or not.
            if (!asset && field.Optional()) {
                engine_.System<AssetCatalogue>().Reports().Warning(file_, asset.ErrorMessage() + "; it is left out",
                                                                   field.Name());
                field.MarkUnavailable();
                return {};
            }
            if (!asset) return Error{asset.ErrorMessage()};
            if (!field.Bind(asset.Value())) return Error{"asset '" + field.Name() + "' is not of the field's type"};
            return {};
        });
        // The component's own Fields function drives the reading, and WriteObject calls the same
        // one with a writer, so one description of the fields serves both directions.
        reader.ReadStruct(*p.fields, [&](FieldVisitor& v) { p.component->Fields(v); });
        if (!reader.Ok()) return Error{reader.ErrorMessage()};
    }
    pending_.clear();
    return {};
}

void Attach(SceneObject& child, SceneObject* parent) {
    // Without a parent the object stays a root of its own tree.
    if (!parent || child.Parent() == parent) return;
    // Detached trees are linked directly: no hooks, no scene.
    child.SetParent(parent, false);
}

// Needs components whose fields are already filled in. It returns nothing, so what a component
// finds goes through its context and doesn't make the build fail.
void Validate(const std::vector<Built>& built) {
    for (auto& b : built) {
        ValidationContext ctx(b.file, b.component->Owner().Path(), b.component->TypeName());
        b.component->Validate(ctx);
    }
}

// ---- writing ----

struct TreeIds {
    std::unordered_map<const Object*, int64_t> ids;
    int64_t next = 1;
    // Numbers an object, then its components, then its children: a root with two components and
    // one child gets 1, 2 and 3, and the child 4. The counter runs on between calls, so several
    // roots can share one id space.
    void Collect(const SceneObject& o) {
        ids[&o] = next++;
        for (auto& c : o.Components())
            if (!c->IsDestroyed()) ids[c.get()] = next++;
        for (auto* child : o.Children())
            if (!child->IsDestroyed()) Collect(*child);
    }
};

// Collect must have visited the object first, since at() throws for an unknown one. Both functions
// skip destroyed components and children, and these tests have to stay in step.
Json WriteObject(const SceneObject& o, const TreeIds& ids) {
    Json node = Json::object();
    node["name"] = o.Name();
    node["id"] = ids.ids.at(&o);
    if (!o.ActiveSelf()) node["active"] = false;
    if (o.Layer() != 0) node["layer"] = o.Layer();
    const Vec3 p = o.LocalPosition(), s = o.LocalScale();
    const Quat r = o.LocalRotation();
    node["position"] = Json::array({p.x, p.y, p.z});
    node["rotation"] = Json::array({r.x, r.y, r.z, r.w});
    node["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    // A target inside the written tree becomes a ref, anything else a handle. In a copy, a
    // reference between two of its objects therefore leads to the new pair, while one to an
    // outside object still leads to that same object.
    auto encode = [&ids](Object* target) -> Json {
        if (!target) return nullptr;
        auto it = ids.ids.find(target);
        if (it != ids.ids.end()) return Json{{"ref", it->second}};
        return Json{{"handle", Json::array({target->Id().index, target->Id().generation})}};
    };
    for (auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        Json cj = Json::object();
        cj["type"] = c->TypeName();
        cj["id"] = ids.ids.at(c.get());
        if (!c->IsEnabled()) cj["enabled"] = false;
        Json fields = Json::object();
        json_io::FieldWriter writer(fields);
        writer.SetRefEncoder(encode);
        c->Fields(writer);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    Json children = Json::array();
    for (auto* child : o.Children())
        if (!child->IsDestroyed()) children.push_back(WriteObject(*child, ids));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

} // namespace

namespace SceneFile {

void RegisterTemplateLoader() {
    AssetCatalogue::RegisterLoader("template.json", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto doc = json_io::ReadFile(path);
        if (!doc) return Error{doc.ErrorMessage()};
        // Checked once at load time; the builders index "root" later without testing for it.
        if (!doc.Value().is_object() || !doc.Value().contains("root") || !doc.Value()["root"].is_object())
            return Error{path + ": /root: a template file holds one object under \"root\""};
        return std::shared_ptr<Asset>(std::make_shared<TemplateAsset>(std::move(doc.Value())));
    });
}

// With text given, the scene is parsed from it and path serves as the name in messages; otherwise
// path is read. The returned roots are detached and follow the order of "objects".
Result<std::vector<SceneObject*>> BuildScene(Engine& engine, const std::string& path, const std::string* text) {
    auto doc = text ? json_io::Parse(*text, path) : json_io::ReadFile(path);
    if (!doc) return Error{doc.ErrorMessage()};
    const Json& j = doc.Value();
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        return Error{path + ": /objects: a scene file needs an \"objects\" array"};
    std::vector<Built> built;
    BuildState state;
    Builder builder(engine, path, built, state);
    Status status = json_io::Guarded(path, [&]() -> Status {
        for (size_t i = 0; i < j["objects"].size(); ++i) {
            SceneObject* obj = nullptr;
            if (Status s = builder.BuildObject(j["objects"][i], "/objects/" + std::to_string(i), nullptr, obj); !s)
                return s;
        }
        // Runs after the loop so that an object may refer to one listed after it.
        return builder.ApplyFields();
    });
    if (!status) {
        for (SceneObject* root : builder.Roots()) engine.DiscardDetached(*root);
        return Error{status.ErrorMessage()};
    }
    Validate(built);
    return builder.Roots();
}

Result<SceneObject*> BuildTemplate(Engine& engine, const std::string& name) {
    auto asset = engine.System<AssetCatalogue>().Load(name);
    if (!asset) return Error{asset.ErrorMessage()};
    auto* tpl = dynamic_cast<TemplateAsset*>(asset.Value().get());
    if (!tpl) return Error{"'" + name + "' is not a template"};
    std::vector<Built> built;
    BuildState state;
    // The template's own name starts the chain, so an instance of it further down is refused as a
    // cycle. It also counts as the first level of template nesting.
    state.templates.push_back(name);
    Builder builder(engine, tpl->SourceFile(), built, state);
    SceneObject* root = nullptr;
    Status s = json_io::Guarded(tpl->SourceFile(), [&]() -> Status {
        if (Status b = builder.BuildObject(tpl->doc["root"], "/root", nullptr, root); !b) return b;
        return builder.ApplyFields();
    });
    if (!s) {
        for (SceneObject* r : builder.Roots()) engine.DiscardDetached(*r);
        return Error{s.ErrorMessage()};
    }
    Validate(built);
    return root;
}

// Nested template instances come out as plain objects, because the written JSON holds their
// finished state and no template name. Failure is reported here and gives null, so callers must
// test the result. Unlike the other two builds, a copy isn't passed to Validate.
SceneObject* CopyTree(Engine& engine, const SceneObject& original) {
    TreeIds ids;
    ids.Collect(original);
    const Json node = WriteObject(original, ids);
    std::vector<Built> built;
    BuildState state;
    Builder builder(engine, "copy of " + Quoted(original), built, state);
    SceneObject* root = nullptr;
    Status s = json_io::Guarded("copy of " + Quoted(original), [&]() -> Status {
        if (Status b = builder.BuildObject(node, "", nullptr, root); !b) return b;
        return builder.ApplyFields();
    });
    if (!s) {
        ContentError("Instantiate", s.ErrorMessage());
        for (SceneObject* r : builder.Roots()) engine.DiscardDetached(*r);
        return nullptr;
    }
    return root;
}

std::string Dump(const Scene& scene) {
    TreeIds ids;
    // All roots are numbered before the first is written, so a reference from one root's tree into
    // another's becomes a ref, even when the target comes later.
    for (auto* root : scene.RootObjects()) ids.Collect(*root);
    Json doc = Json::object();
    doc["scene"] = scene.Name();
    Json objects = Json::array();
    for (auto* root : scene.RootObjects()) objects.push_back(WriteObject(*root, ids));
    doc["objects"] = std::move(objects);
    return doc.dump(2);
}

} // namespace SceneFile
} // namespace engine
