#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.h"
#include "engine/testing/engine_test.h"

namespace content::testing {

// Reads data files from the test's own temp folder, so a test can write broken ones.
class TempDataRootTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::Assets::DataRoot();
        eng::Assets::SetDataRoot(DataDir().Path());
    }
    void TearDown() override {
        eng::Assets::SetDataRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // The data root the game ships with (the one in place before the test).
    const std::filesystem::path& ShippedDataRoot() const { return previousRoot_; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(DataDir().Path() / name) << text;
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace content::testing
