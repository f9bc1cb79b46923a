/*
 * Turns parsed scene JSON into scene objects in two phases: the trees are built while not live,
 * then references are resolved and the finished trees are switched on. build() handles one
 * described object, reaches buildPlain() directly or through a template, and applyCommon() calls
 * build() again for children. The shared LoadContext carries the file, object path, field and
 * reference scope, so it must be set and restored in step with the recursion. ctx.fail() leaves by
 * exception, which the entry points turn into an error text after discarding the recorded roots.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_caps.h"
#include "engine/core/template.h"

namespace bp {

namespace {

using nlohmann::json;

// A key outside this set fails the load, so a misspelt key is reported instead of ignored.
// "comment" is accepted but never read; a new key also needs handling in applyCommon().
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components",
    "children", "template", "overrides", "runsWhilePaused", "model", "comment"};

struct Builder {
  LoadContext& ctx;
  std::vector<SceneObject*> created;  // roots made by this build, for clean-up on failure
  SceneCaps caps;

  // Only the keys present are written. When a template is placed, a missing "scale" therefore
  // keeps the scale the template gave the copy's root.
  void applyPose(SceneObject& o, const json& desc) {
    if (desc.contains("position")) {
      Vec3 p{};
      FieldCodec<Vec3>::read(desc["position"], p, ctx);
      o.transform().setLocalPosition(p);
    }
    if (desc.contains("rotation")) {
      Vec3 e{};
      FieldCodec<Vec3>::read(desc["rotation"], e, ctx);
      o.transform().setLocalEulerAngles(e);
    }
    if (desc.contains("scale")) {
      Vec3 s{};
      FieldCodec<Vec3>::read(desc["scale"], s, ctx);
      o.transform().setLocalScale(s);
    }
  }

  void fillFields(Component& c, const TypeInfo& type, const json& desc) {
    for (auto& [key, value] : desc.items()) {
      if (key == "type" || key == "enabled" || key == "comment") continue;
      const FieldInfo* f = type.field(key);
      // Set before the check so that the error can name the unknown key. The read below relies on
      // fail() not returning, as f would be null there.
      ctx.field = key;
      if (!f) ctx.fail("unknown field");
      f->read(c, value, ctx);
    }
    ctx.field.clear();
  }

  void addComponent(SceneObject& o, const json& desc) {
    // Cleared first, so an error about a missing type is not blamed on the component handled
    // before.
    ctx.component.clear();
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
      ctx.fail("a component needs a \"type\"");
    const std::string type = desc["type"].get<std::string>();
    const TypeInfo* info = ctx.engine.types().find(type);
    if (!info) ctx.fail("unknown component type '" + type + "'");
    ctx.component = type;
    caps.beforeComponent(*info, o, ctx);
    auto c = info->create();
    // Attached before its fields are read. The owner is not live yet, so attaching does not
    // activate the component, and its hooks first run in goLive(), with the fields filled in.
    Component& ref = o.addComponent(std::move(c));
    if (desc.contains("enabled")) {
      bool on = true;
      ctx.field = "enabled";
      FieldCodec<bool>::read(desc["enabled"], on, ctx);
      ref.setEnabled(on);
    }
    // Taken before the fields are filled, because caps.drawn() gets this earlier figure together
    // with the filled component.
    const size_t drawn = caps.drawnBefore(*info, ref, ctx);
    fillFields(ref, *info, desc);
    caps.drawn(*info, ref, drawn, ctx);
    ctx.component.clear();
  }

  // Component fields set on objects inside a template copy: {"Wheels/FL": {"WheelCollider": {...}}}
  void applyOverrides(SceneObject& root, const json& overrides) {
    if (!overrides.is_object()) ctx.fail("\"overrides\" must be an object");
    for (auto& [path, byType] : overrides.items()) {
      SceneObject* target = &root;
      // An empty path or "." means the root of the copy itself; other paths are looked up from
      // that root, so "Wheels/FL" does not repeat the root's name.
      if (!path.empty() && path != ".") {
        Transform* t = root.transform().find(path);
        if (!t) ctx.fail("override names no object '" + path + "' in the template");
        target = &t->gameObject();
      }
      if (!byType.is_object()) ctx.fail("override of '" + path + "' must be an object");
      for (auto& [type, fields] : byType.items()) {
        const TypeInfo* info = ctx.engine.types().find(type);
        if (!info) ctx.fail("unknown component type '" + type + "'");
        Component* c = findComponentByType(*target, type);
        if (!c) ctx.fail("'" + path + "' has no " + type + " to override");
        ctx.component = type;
        if (!fields.is_object()) ctx.fail("override fields must be an object");
        const size_t drawn = caps.drawnBefore(*info, *c, ctx);
        fillFields(*c, *info, fields);
        caps.drawn(*info, *c, drawn, ctx);
        if (fields.contains("enabled")) {
          bool on = true;
          FieldCodec<bool>::read(fields["enabled"], on, ctx);
          c->setEnabled(on);
        }
        ctx.component.clear();
      }
    }
  }

  // The root of a scene has depth 0 and the limit is inclusive: with a limit of 24, depth 24 still
  // builds and depth 25 fails. This also ends a template that places itself among its own
  // children.
  SceneObject& build(const json& desc, SceneObject* parent, int depth) {
    if (!desc.is_object()) ctx.fail(std::string("an object must be a JSON object, got ") + jsonTypeName(desc));
    if (depth > scene_limits::kMaxObjectDepth)
      ctx.fail("objects nested deeper than " + std::to_string(scene_limits::kMaxObjectDepth));
    const std::string parentPath = ctx.objectPath;
    std::string name = "GameObject";
    if (desc.contains("name")) FieldCodec<std::string>::read(desc["name"], name, ctx);
    // The path names this object only while its keys are checked, for instance "Car/Wheel". It
    // goes back to the parent's path below because buildPlain() appends the name itself and would
    // otherwise double it.
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto& [key, _] : desc.items())
      if (!kObjectKeys.count(key)) ctx.fail("unknown object key '" + key + "'");
    ctx.objectPath = parentPath;

    SceneObject* obj = nullptr;
    if (desc.contains("template")) {
      std::string tname;
      FieldCodec<std::string>::read(desc["template"], tname, ctx);
      caps.beforeCopy(tname, ctx);
      std::string err;
      auto t = ctx.engine.assets().load<Template>(tname, &err);
      if (!t) ctx.fail(err);
      // Inside the template, references are relative to the copy's root.
      SceneObject* outerScope = ctx.scope;
      // File and scope are put back before the placement's own keys are applied, so errors and
      // references in those keys belong to the placing file, not to the template.
      const std::string outerFile = ctx.file;
      ctx.file = t->file;
      ctx.objectPath = "";
      // `t` stays alive in the asset cache, so its description is read in place, not copied.
      SceneObject& root = buildPlain(*t->root, parent, depth, /*templateRoot=*/true);
      ctx.file = outerFile;
      ctx.scope = outerScope;
      obj = &root;
      // The name given at the placement wins; without one the copy keeps the name of the
      // template's root.
      if (!desc.contains("name")) name = root.name();
      obj->setName(name);
      ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
      // Goes on top of what the template set: simple values replace the template's, while
      // components and children are added to those already there. Overrides follow last, so they
      // can also reach these additions.
      applyCommon(*obj, desc);
      if (desc.contains("overrides")) applyOverrides(*obj, desc["overrides"]);
    } else {
      obj = &buildPlain(desc, parent, depth, false);
    }
    ctx.objectPath = parentPath;
    return *obj;
  }

  void applyCommon(SceneObject& o, const json& desc) {
    if (desc.contains("tag")) {
      std::string tag;
      FieldCodec<std::string>::read(desc["tag"], tag, ctx);
      o.setTag(tag);
    }
    if (desc.contains("active")) {
      bool on = true;
      FieldCodec<bool>::read(desc["active"], on, ctx);
      o.setActive(on);
    }
    if (desc.contains("runsWhilePaused")) {
      bool on = false;
      FieldCodec<bool>::read(desc["runsWhilePaused"], on, ctx);
      o.setRunsWhilePaused(on);
    }
    applyPose(o, desc);
    if (desc.contains("model")) {
      std::string model;
      ctx.field = "model";
      FieldCodec<std::string>::read(desc["model"], model, ctx);
      const auto& builder = ctx.engine.types().modelBuilder();
      if (!builder) ctx.fail("models are not available (no renderer registered)");
      caps.beforeModel(ctx);
      const size_t drawn = builder(o, model);
      caps.modelDrawn(model, drawn, ctx);
      ctx.field.clear();
    }
    if (desc.contains("components")) {
      if (!desc["components"].is_array()) ctx.fail("\"components\" must be a list");
      for (auto& c : desc["components"]) addComponent(o, c);
    }
    if (desc.contains("children")) {
      if (!desc["children"].is_array()) ctx.fail("\"children\" must be a list");
      const std::string path = ctx.objectPath;
      // Counted along the real parent chain instead of passed down, so templates and copies made
      // under an existing parent don't restart the count. A root has a chain of 1, so its children
      // build at depth 1; if the root of a copy hangs below a parent at depth 10, its chain is 12
      // and its children build at depth 12.
      int depth = 0;
      for (const Transform* t = &o.transform(); t; t = t->parent()) ++depth;
      for (auto& c : desc["children"]) {
        build(c, &o, depth);
        ctx.objectPath = path;
      }
    }
  }

  // Creates one object from its own description, for both plain objects and template roots.
  // "overrides" without "template" passes the key check in build() and is refused here.
  SceneObject& buildPlain(const json& desc, SceneObject* parent, int depth, bool templateRoot) {
    if (!desc.is_object()) ctx.fail("a template must hold one object");
    // "template" and "overrides" only make sense where a template is placed (see build()).
    for (auto& [key, _] : desc.items())
      if (!kObjectKeys.count(key) || key == "template" || key == "overrides")
        ctx.fail("unknown object key '" + key + "'");
    std::string name = "GameObject";
    if (desc.contains("name")) FieldCodec<std::string>::read(desc["name"], name, ctx);
    const std::string parentPath = ctx.objectPath;
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    caps.beforeObject(ctx);
    SceneObject& o = ctx.scene.createObject(name, parent, /*live=*/false);
    // Children are left out because teardown of a root walks its whole subtree.
    if (!parent) created.push_back(&o);
    // Must precede applyCommon(), which reads the components and children whose references are
    // relative to this root.
    if (templateRoot) ctx.scope = &o;
    applyCommon(o, desc);
    (void)depth;
    ctx.objectPath = parentPath;
    return o;
  }

  void discard() {
    // Never live, so their teardown runs no hooks; it marks exactly these trees for freeing.
    for (SceneObject* o : created) o->teardown();
    ctx.scene.freeDestroyed();
    created.clear();
  }
};

}  // namespace

namespace {
// The deepest nesting of lists and objects in `text`, counted before parsing so that the parser
// runs without a per-event callback (several times faster). Brackets inside strings and
// comments don't count.
int nestingDepth(std::string_view text) {
  // For {"a":[1,{"b":2}]} the depth goes 1, 2, 3 and the result is 3.
  int depth = 0, deepest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the string. An
      // unclosed string just runs to the end of the text and is left for the parser to reject.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

// The checks go from cheap to costly: size, then a linear scan, then the parse. Both limits are
// inclusive, so 64 levels pass and 65 are refused. On failure `out` keeps its earlier value.
LoadResult parseSceneJson(std::string_view text, const std::string& file, json& out) {
  if (text.size() > scene_limits::kMaxFileBytes)
    return {false, file + ": file is larger than " + std::to_string(scene_limits::kMaxFileBytes) + " bytes"};
  if (nestingDepth(text) > scene_limits::kMaxJsonDepth)
    return {false, file + ": nested deeper than " + std::to_string(scene_limits::kMaxJsonDepth) + " levels"};
  try {
    out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    return {false, file + ": not valid JSON: " + e.what()};
  }
  return {};
}

LoadResult loadSceneObjects(Scene& scene, const json& doc, const std::string& file) {
  LoadContext ctx(scene.engine(), scene, file);
  Builder b{ctx, {}, {}};
  try {
    if (!doc.is_object()) ctx.fail("a scene file must hold a JSON object");
    for (auto& [key, _] : doc.items())
      if (key != "objects" && key != "name" && key != "comment") ctx.fail("unknown scene key '" + key + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.fail("a scene needs an \"objects\" list");
    for (auto& desc : doc["objects"]) {
      ctx.objectPath.clear();
      ctx.scope = nullptr;
      b.build(desc, nullptr, 0);
    }
    ctx.objectPath.clear();
    // Waits until the whole list is built, so that an object may refer to one that comes later in
    // the file.
    ctx.resolveRefs();
  } catch (const LoadError& e) {
    b.discard();
    return {false, e.what()};
  } catch (const std::exception& e) {
    // Catches what the JSON library or a reader throws by itself. Such a text lacks the file name,
    // so it is added here.
    b.discard();
    return {false, file + ": " + e.what()};
  }
  // Outside the try block, so discard() never meets a live tree. Roots wake in file order, and a
  // hook of the first one already finds the later ones built, though not yet live.
  for (SceneObject* root : b.created) root->goLive();
  return {};
}

SceneObject* instantiateTemplate(Scene& scene, const Template& t, SceneObject* parent,
                                 const Vec3* position, const Quat* rotation, std::string* error) {
  LoadContext ctx(scene.engine(), scene, t.file);
  Builder b{ctx, {}, {}};
  SceneObject* root = nullptr;
  try {
    root = &b.buildPlain(*t.root, parent, 0, true);
    if (parent) b.created.push_back(root);  // buildPlain records only roots for clean-up
    root->setName(root->name() + "(Clone)");
    // A null position or rotation keeps the template's own. Both are set before goLive(), so the
    // first hooks already see the final pose.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    ctx.resolveRefs();
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    b.discard();
    return nullptr;
  } catch (const std::exception& e) {
    // A reader that met a value of the wrong type (as a scene's load does): the copy fails.
    if (error) *error = t.file + ": " + e.what();
    b.discard();
    return nullptr;
  }
  // Under an inactive parent the copy becomes live but its components are not activated until the
  // parent is shown.
  root->goLive();
  return root;
}

}  // namespace bp
