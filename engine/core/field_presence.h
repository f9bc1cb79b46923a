#pragma once
// Whether a field a component needs from its scene holds something: a reference its target, an
// asset its file, a list entries (each of them set). Only these kinds can be declared needed
// (TypeBuilder::needs); a number or a flag always holds a value.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object_ref.h"

namespace bp {

template <class V>
struct FieldPresence;  // no presence test: such a field cannot be declared needed

template <class T>
struct FieldPresence<Ref<T>> {
  static void missing(const Ref<T>& r, const std::string& name, std::vector<std::string>& out) {
    if (!r) out.push_back(name);
  }
};

template <class T>
struct FieldPresence<AssetRef<T>> {
  static void missing(const AssetRef<T>& a, const std::string& name, std::vector<std::string>& out) {
    if (!a) out.push_back(name);
  }
};

template <>
struct FieldPresence<std::string> {
  static void missing(const std::string& s, const std::string& name, std::vector<std::string>& out) {
    if (s.empty()) out.push_back(name);
  }
};

template <class T>
struct FieldPresence<std::vector<T>> {
  static void missing(const std::vector<T>& list, const std::string& name, std::vector<std::string>& out) {
    if (list.empty()) out.push_back(name);
    for (size_t i = 0; i < list.size(); ++i)
      FieldPresence<T>::missing(list[i], name + "[" + std::to_string(i) + "]", out);
  }
};

}  // namespace bp
