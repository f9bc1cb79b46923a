#pragma once
// The few engine pieces the level components drive (labels, sounds, lights, the bay marking,
// bodies) behind one small seam: the components hold references of these types and call these
// helpers, so the logic does not change with how the engine draws or plays them. Every helper does
// nothing for an empty reference.

#include <string>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

// A text label.
using LabelRef = bp::Ref<bp::Text>;
// An audio source.
using SoundRef = bp::Ref<bp::AudioSource>;
// A renderer whose material colour marks the bay.
using RendererRef = bp::Ref<bp::MeshRenderer>;
// A light; its enabled flag is its on/off switch.
using LightRef = bp::Ref<bp::Light>;
// An audio clip ("sounds/win_jingle.wav").
using ClipName = bp::AssetRef<bp::AudioClip>;

void setText(const LabelRef& label, const std::string& text);
// What a label shows ("" for none); tests and the log read it.
std::string textOf(const LabelRef& label);
void showObject(const bp::Ref<bp::SceneObject>& o, bool shown);
// Shows an object if it is hidden, hides it if it is shown.
void toggleShown(const bp::Ref<bp::SceneObject>& o);
// Shows or hides the label's object.
void showObject(const LabelRef& label, bool shown);

// Plays the source's own clip from the start.
void play(const SoundRef& source);
// Makes `clip` the source's clip and plays it.
void playClip(const SoundRef& source, const ClipName& clip);
// Adds a non-spatial source that neither plays on creation nor loops.
SoundRef addFlatSource(bp::SceneObject& owner);

// Switches a light on if it is off, off if it is on.
void toggleLight(const LightRef& light);
bool lightOn(const LightRef& light);

// Sets the colour of the renderer's own material (a copy, so other users of the asset keep theirs).
void setMaterialColor(const RendererRef& renderer, const bp::Color& c);
// The renderer's material colour (white for none); tests read it.
bp::Color materialColor(const RendererRef& renderer);

// Freezes an object's rigid body (kinematic): physics no longer moves it.
void freezeBody(bp::SceneObject* object);
// The player's vehicle, frozen at the end of a level.
void freezePlayer(bp::Engine& engine);
