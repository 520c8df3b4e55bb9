#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"

using namespace engine;

namespace {

struct RegisteredFirst final : Component {
    static constexpr std::string_view RegisteredName = "RegistryTestName";
};
struct RegisteredSecond final : Component {
    static constexpr std::string_view RegisteredName = "RegistryTestName";
};

// A name keeps the type that took it: registering that type again is harmless, another type
// under the name is refused with one error naming both, and scene files keep making the first.
TEST(ComponentRegistryTest, ASecondTypeUnderATakenNameIsRefusedAndTheFirstKeepsIt) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<RegisteredFirst>();
    {
        AssertCapture failures;
        registry.Register<RegisteredFirst>();
        EXPECT_TRUE(failures.Failures().empty()) << "registering a type again is harmless";
    }
    AssertCapture failures;
    registry.Register<RegisteredSecond>();
    ASSERT_EQ(failures.Failures().size(), 1u);
    EXPECT_EQ(failures.Failures()[0].message,
              "ComponentRegistry: (anonymous namespace)::RegisteredSecond is not registered as 'RegistryTestName': "
              "(anonymous namespace)::RegisteredFirst holds that name; give the type a RegisteredName of its own");
    auto made = registry.Create("RegistryTestName");
    EXPECT_NE(dynamic_cast<RegisteredFirst*>(made.get()), nullptr);
    ASSERT_NE(registry.NameOf(typeid(RegisteredFirst)), nullptr);
    EXPECT_EQ(*registry.NameOf(typeid(RegisteredFirst)), "RegistryTestName");
    EXPECT_EQ(registry.NameOf(typeid(RegisteredSecond)), nullptr);
}

} // namespace
