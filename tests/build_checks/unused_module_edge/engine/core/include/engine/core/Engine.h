#pragma once
namespace engine {
class Engine {};
} // namespace engine
