#pragma once
// A template: a factory that builds a fresh object tree under a parent with its fields set.
#include <functional>

namespace pk {
class Object;
class Runtime;
}  // namespace pk

using Prefab = std::function<pk::Object&(pk::Runtime&, pk::Object* parent)>;
