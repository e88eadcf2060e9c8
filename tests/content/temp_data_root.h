#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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
    // The shipped data of every folder but the ones a test writes its own files into.
    void UseShippedDataExcept(std::string_view ownFolder) const {
        for (const auto& entry : std::filesystem::directory_iterator(previousRoot_)) {
            const std::filesystem::path own = DataDir().Path() / entry.path().filename();
            if (entry.path().filename() == ownFolder)
                std::filesystem::create_directory(own);
            else
                std::filesystem::create_directory_symlink(entry.path(), own);
        }
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(DataDir().Path() / name) << text;
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace content::testing
