#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

// Runs the game with `args` (already quoted for the shell), offscreen and without sound, after
// the shell commands `before` (limits for the game).
Outcome RunGame(const std::string& args, const std::string& before = "") {
    const std::string command = before + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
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

// Starts the game in the background, headless on the real clock until it is stopped; its id.
pid_t StartInBackground(const std::filesystem::path& dataDir) {
    const std::string dir = dataDir.string();
    std::vector<const char*> argv = {OVALTEAMS_EXE, "--headless", "--data-dir", dir.c_str(),
                                     nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(OVALTEAMS_EXE, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    return pid;
}

// The text of `file`, or "" when there is none.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(CommandLineTest, NewcomersCommandsSayWhatIsWrongOnceAndExitAccordingly) {
    const eng::testing::TempDir temp;
    const std::string data = "--data-dir '" + (temp.Path() / "data").string() + "'";
    const std::filesystem::path file = temp.Path() / "a-file";
    std::ofstream(file) << "not a folder";
    const std::filesystem::path fifo = temp.Path() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string args;
        int exitCode;
        std::string says;         // on its one line of complaint, or its output
        std::string before = "";  // shell commands run first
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
        {"screenshot into a device", data + " --scene Oval --frames 3 --screenshot /dev/full", 1,
         "it is not a regular file"},
        {"screenshot into a pipe, which no one reads",
         data + " --scene Oval --frames 3 --screenshot '" + fifo.string() + "'", 1,
         "it is not a regular file"},
        // The disk takes the first few kilobytes only (a file size limit stands in for a full
        // disk; its signal is ignored, so the write itself fails).
        {"screenshot on a disk that fills",
         data + " --scene Oval --frames 3 --screenshot '" + (temp.Path() / "shot.png").string() +
             "'",
         1, "Cannot write the screenshot", "trap '' XFSZ; ulimit -f 16; "},
        // Not a byte can be saved: what the menu saves at its start is still unwritten at exit.
        {"a disk that takes nothing", data + " --headless --frames 400", 1,
         "changes made this run could not be written before the game stopped",
         "trap '' XFSZ; ulimit -f 0; "},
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
        const Outcome out = RunGame(c.args, c.before);
        EXPECT_EQ(out.exitCode, c.exitCode) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_EQ(out.output.find("Screenshot written"), std::string::npos) << out.output;
        if (!c.before.empty()) continue;  // refused once the frames are drawn, not before
        if (c.exitCode == 1) {
            EXPECT_EQ(Count(out.output, "ovalteams: "), 1) << "one clear line: " << out.output;
            EXPECT_EQ(out.output.find("OpenGL"), std::string::npos)
                << "refused before any window or frame: " << out.output;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "no"));
}

// One data folder, one running game: a second copy refuses before it writes anything, and the
// lock a killed copy leaves behind is taken over by the next start.
TEST(CommandLineTest, ASecondCopyOnTheSameDataFolderIsRefused) {
    const eng::testing::TempDir temp;
    const std::filesystem::path data = temp.Path() / "data";
    const std::filesystem::path lock = data / "ovalteams.lock";
    const std::string args = "--headless --frames 5 --data-dir '" + data.string() + "'";
    const pid_t first = StartInBackground(data);
    ASSERT_GT(first, 0);
    const std::string holder = std::to_string(first) + "\n";
    for (int i = 0; i < 400 && Slurp(lock) != holder; ++i)
        ::usleep(50000);
    ASSERT_EQ(Slurp(lock), holder) << "the first copy holds the folder";

    const Outcome second = RunGame(args);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_EQ(Count(second.output, "ovalteams: "), 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another copy of the game (process " +
                                 std::to_string(first) + ")"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("Loading scene"), std::string::npos) << "refused before the game";

    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(std::filesystem::exists(lock)) << "a killed copy leaves its lock file";
    const Outcome next = RunGame(args);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("did not stop cleanly (process " + std::to_string(first) + ")"),
              std::string::npos)
        << next.output;
    EXPECT_FALSE(std::filesystem::exists(lock)) << "a copy that stops gives the folder up";
}

}  // namespace
