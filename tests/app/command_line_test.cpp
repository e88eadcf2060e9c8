#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the game with `args` (already quoted for the shell), offscreen and without sound.
Outcome RunGame(const std::string& args) {
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(OVALTEAMS_EXE) + "' " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out.output += buffer.data();
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(CommandLineTest, NewcomersCommandsSayWhatIsWrongOnceAndExitAccordingly) {
    const eng::testing::TempDir temp;
    const std::string data = "--data-dir '" + (temp.Path() / "data").string() + "'";
    const std::filesystem::path file = temp.Path() / "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* what;
        std::string args;
        int exitCode;
        std::string says;  // on its one line of complaint, or its output
    };
    const std::vector<Case> cases = {
        {"help", "--help", 0, "usage: ovalteams"},
        {"version", "--version", 0, "Oval Teams Racing " OVT_VERSION},
        {"unknown option", "--fast", 2, "unknown or incomplete option '--fast'"},
        {"unknown scene", data + " --headless --frames 1 --scene Nowhere", 1,
         "there is no scene 'Nowhere'; the scenes are: Boot, "},
        {"data folder under a file",
         "--headless --frames 5 --data-dir '" + (file / "data").string() + "'", 1,
         "cannot be used: cannot create it: Not a directory"},
        {"data folder that is a file", "--headless --frames 5 --data-dir '" + file.string() + "'",
         1, "cannot be used: "},
        {"screenshot into a missing folder",
         data + " --scene Oval --frames 3 --screenshot '" + (temp.Path() / "no/shot.png").string() +
             "'",
         1, "cannot write the screenshot"},
        {"screenshot onto a folder",
         data + " --scene Oval --frames 3 --screenshot '" + temp.Path().string() + "'", 1,
         "it is a folder"},
        {"online as what", data + " --online watch", 2, "--online is host or join, not 'watch'"},
        {"online port out of range", data + " --online host --online-port 70000", 2,
         "--online-port needs a port number from 0 to 65535, not '70000'"},
        {"online in a race", data + " --online join --scene Oval", 2,
         "--online plays in the online scene, not in 'Oval'"},
        {"online address without online", data + " --online-connect 10.0.0.2", 2,
         "--online-port, --online-bind and --online-connect go with --online"},
        {"a held key of no time", data + " --headless --frames 1 --keys Up:soon", 2,
         "--keys: 'Up:soon' needs a number of seconds after the colon, like Up:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = RunGame(c.args);
        EXPECT_EQ(out.exitCode, c.exitCode) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        if (c.exitCode == 1) {
            EXPECT_EQ(Count(out.output, "ovalteams: "), 1) << "one clear line: " << out.output;
            EXPECT_EQ(out.output.find("OpenGL"), std::string::npos)
                << "refused before any window or frame: " << out.output;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "no"));
}

}  // namespace
