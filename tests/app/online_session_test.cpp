// The online prototype as players run it: the game's executable three (and four) times on this
// machine, a host and two clients that drive by key script, each process on its own data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A child process whose output goes to a file. It is killed and reaped when it goes out of scope
// still running, so a failing test leaves nothing behind.
class Child {
public:
    // args[0] must be the path of the executable, since execv does not search PATH. The pointers
    // in argv borrow the caller's strings, which is enough because the forked child has its own
    // copy of that memory.
    Child(const std::vector<std::string>& args, const std::filesystem::path& log) : log_(log) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            // Under AddressSanitizer a leak report at exit would turn the exit code nonzero, and
            // the tests expect 0. Any inherited ASAN_OPTIONS value is replaced.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process, and Wait reports the 127 as an ordinary exit code.
            _exit(127);
        }
    }
    // Two copies would own one process, and both would kill and reap it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        // Both conditions matter: kill with a pid of -1, left by a failed fork, would signal every
        // process this user may signal, and once code_ is set the process is reaped, so its id may
        // already belong to another.
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The exit code, once it has ended within `seconds`; -1 for a signal.
    std::optional<int> Wait(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        // Once code_ is set the process has been reaped, so later calls return the stored code
        // without asking waitpid again.
        while (!code_ && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            // The deadline is tested after the poll, so Wait(0) still looks at the process once.
            if (Clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Empty when the process is still running at the deadline or was never started, so
        // comparing the result with 0 fails in those cases too.
        return code_;
    }
    std::string Output() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The first match of `pattern` in the output, within `seconds`.
    std::optional<std::smatch> WaitFor(const std::regex& pattern, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            // A smatch holds iterators into the searched string, so the text is kept in a member.
            // The returned match is good only until the next WaitFor on this Child, or until the
            // Child is destroyed.
            output_ = Output();
            std::smatch m;
            if (std::regex_search(output_, m, pattern)) return m;
            if (Wait(0)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    // Empty until Wait has reaped the process; the destructor relies on that.
    std::optional<int> code_;
    std::string output_;
};

struct Vec {
    double x = 0, y = 0, z = 0;
};
double Distance(Vec a, Vec b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// One capture group for each number, in plain decimal notation: a value printed as 1e-05 would not
// match.
const char* kNumber = R"((-?[0-9.]+))";
// Adds exactly three capture groups, x, y and z; the outer parentheses are literal. The group
// indices in CarsIn depend on this count.
std::string VecPattern() {
    return std::string(R"(\()") + kNumber + ", " + kNumber + ", " + kNumber + R"(\))";
}
// `first` is the group holding x. All three groups must have taken part in the match, as std::stod
// throws on empty text.
Vec VecAt(const std::smatch& m, size_t first) {
    return {std::stod(m[first]), std::stod(m[first + 1]), std::stod(m[first + 2])};
}

// What a process's log says of the session's cars, by object id.
struct Car {
    // Stays -1 for a car whose log has an end line but no spawn line.
    int player = -1;
    Vec spawn, facing, last;
    bool ended = false;
};
std::map<int, Car> CarsIn(const std::string& log) {
    std::map<int, Car> cars;
    // Groups: 1 is the object id, 2 the player, 3 to 5 the spawn point, 6 to 8 the facing. The
    // escaped parentheses around the word are literal and capture nothing.
    const std::regex spawned("Spawned object ([0-9]+) \\(\\w+\\) for player ([0-9]+) at " +
                             VecPattern() + " facing " + VecPattern());
    for (std::sregex_iterator it(log.begin(), log.end(), spawned), end; it != end; ++it) {
        Car& car = cars[std::stoi((*it)[1])];
        car.player = std::stoi((*it)[2]);
        // Starting `last` at the spawn point makes a car with no later line count as not having
        // moved.
        car.spawn = car.last = VecAt(*it, 3);
        car.facing = VecAt(*it, 6);
    }
    // Where each car was last seen: at the end of the session, or when it went.
    const std::regex seen("Object ([0-9]+) of player [0-9]+ (?:is|was removed) at " + VecPattern() +
                          "|Despawned object ([0-9]+) of player [0-9]+ at " + VecPattern());
    for (std::sregex_iterator it(log.begin(), log.end(), seen), end; it != end; ++it) {
        const std::smatch& m = *it;
        // The two alternatives number their groups in sequence: id 1 and position 2 to 4 for the
        // first, id 5 and position 6 to 8 for the second. This is true for the whole first form,
        // "is at" as well as "was removed at".
        const bool removed = m[1].matched;
        Car& car = cars[std::stoi(removed ? m[1] : m[5])];
        // Matches come in log order, so the last line about a car wins.
        car.last = VecAt(m, removed ? 2 : 6);
        car.ended = true;
    }
    return cars;
}

// The log's lines about cars, to show when they disagree.
std::string CarLines(const std::string& log) {
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Leaving off the first letter catches both "Object" and "object".
        if (line.find("bject ") != std::string::npos) lines += line + "\n";
    }
    return lines;
}

// Signed distance travelled along `facing`, by dot product: from (0, 0, 0) to (3, 0, 4) facing (0,
// 0, 1) gives 4, and facing (0, 0, -1) gives -4. It is a true length only for a unit `facing`.
double Along(Vec from, Vec to, Vec facing) {
    return (to.x - from.x) * facing.x + (to.y - from.y) * facing.y + (to.z - from.z) * facing.z;
}

// Reads "valid 300, rate 200" as {rate: 200, valid: 300}. A kind named twice keeps its last
// number.
std::map<std::string, int> Counts(const std::string& text) {
    std::map<std::string, int> counts;
    const std::regex pair("([a-z]+) ([0-9]+)");
    for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it)
        counts[(*it)[1]] = std::stoi((*it)[2]);
    return counts;
}

class OnlineSessionTest : public ::testing::Test {
protected:
    // Generous: the processes share a loaded machine.
    static constexpr double kStartSeconds = 60;
    // Applies to each Wait separately. The host's 3300 frames would take about 73 s at 45 frames a
    // second.
    static constexpr double kRunSeconds = 150;
    // The host outlives its clients' runs by a wide margin.
    static constexpr int kHostFrames = 60 * 55;
    // 1440 frames are 24 s at 60 frames a second, longer than the 20 s that each key script in
    // Play adds up to.
    static constexpr int kClientFrames = 60 * 24;

    // `name` picks both the data folder and the log file, so it must differ between the games of
    // one test: two running copies cannot share a data folder.
    std::unique_ptr<Child> Game(const std::string& name, std::vector<std::string> args) {
        std::vector<std::string> all = {OVALTEAMS_EXE, "--headless", "--data-dir",
                                        (temp_.Path() / name).string()};
        all.insert(all.end(), args.begin(), args.end());
        return std::make_unique<Child>(all, temp_.Path() / (name + ".log"));
    }

    // Fills logs_ only after the waits, so the checks read finished output. A failed ASSERT
    // returns from this function alone; the test then goes on to CheckCars, which fails on the
    // empty logs.
    void Play(bool withGarbage) {
        // Port 0 lets the system pick a free port, so the test needs no fixed one; the clients get
        // the real number from the host's log line.
        auto host = Game("host", {"--online", "host", "--online-port", "0", "--frames",
                                  std::to_string(kHostFrames)});
        const auto hosting = host->WaitFor(
            std::regex("Hosting the online session 'TestRoom' on 127\\.0\\.0\\.1:([0-9]+)"),
            kStartSeconds);
        ASSERT_TRUE(hosting) << host->Output();
        const std::string port = (*hosting)[1];
        // One drives forward, then brakes; the other backs away. Both come to rest. They join
        // in this order, so the one driving forward starts in the other column from the host's
        // car and the one backing away starts behind it.
        auto forward = Game(
            "forward", {"--online", "join", "--online-port", port, "--frames",
                        std::to_string(kClientFrames), "--keys", "Wait:2,Up:6,Down:1.5,Wait:10.5"});
        // Without this wait the two clients would race to join, and either could become player 1.
        ASSERT_TRUE(host->WaitFor(std::regex("joined as player 1"), kStartSeconds))
            << host->Output();
        auto backward =
            Game("backward", {"--online", "join", "--online-port", port, "--frames",
                              std::to_string(kClientFrames), "--keys", "Wait:2,Down:4,Wait:14"});
        std::unique_ptr<Child> garbage;
        if (withGarbage)
            garbage = std::make_unique<Child>(std::vector<std::string>{GARBAGE_PEER_EXE, port},
                                              temp_.Path() / "garbage.log");
        // The clients are awaited before the host, which runs for more than twice as many frames.
        EXPECT_EQ(forward->Wait(kRunSeconds), 0) << forward->Output();
        EXPECT_EQ(backward->Wait(kRunSeconds), 0) << backward->Output();
        if (garbage) {
            EXPECT_EQ(garbage->Wait(kRunSeconds), 0) << garbage->Output();
        }
        EXPECT_EQ(host->Wait(kRunSeconds), 0) << host->Output();
        logs_ = {{"host", host->Output()},
                 {"forward", forward->Output()},
                 {"backward", backward->Output()}};
        if (garbage) garbageLog_ = garbage->Output();
    }

    // Returns -1 for a client that never joined. CheckCars asks for more than 0, because player 0
    // is the host.
    static int PlayerOf(const std::string& clientLog) {
        std::smatch m;
        const std::regex joined(
            "Joined the online session 'TestRoom' at [0-9.:]+ as player "
            "([0-9]+)");
        return std::regex_search(clientLog, m, joined) ? std::stoi(m[1]) : -1;
    }

    // Each car moved as its inputs say, and every peer saw it stop at the same place.
    void CheckCars() {
        const std::map<int, Car> hostCars = CarsIn(logs_["host"]);
        const int forwardPlayer = PlayerOf(logs_["forward"]);
        const int backwardPlayer = PlayerOf(logs_["backward"]);
        ASSERT_GT(forwardPlayer, 0) << logs_["forward"];
        ASSERT_GT(backwardPlayer, 0) << logs_["backward"];
        for (const auto& [id, car] : hostCars) {
            SCOPED_TRACE("object " + std::to_string(id) + " of player " +
                         std::to_string(car.player));
            const double moved = Along(car.spawn, car.last, car.facing);
            if (car.player == forwardPlayer) {
                EXPECT_GT(moved, 20) << "drove forward";
            } else if (car.player == backwardPlayer) {
                EXPECT_LT(moved, -5) << "backed away";
            } else if (car.player == 0) {
                EXPECT_LT(Distance(car.spawn, car.last), 0.5) << "no one drove";
            }
            // Cars of other players, such as a garbage peer's, may be missing from a client's log,
            // but a client that did see one must still agree on where it stopped.
            const bool watched =
                car.player == forwardPlayer || car.player == backwardPlayer || car.player == 0;
            for (const char* client : {"forward", "backward"}) {
                const std::map<int, Car> seen = CarsIn(logs_[client]);
                const auto it = seen.find(id);
                if (watched) {
                    ASSERT_NE(it, seen.end()) << client << " never saw it";
                }
                if (it == seen.end()) continue;
                // Without an end line `last` would still be the spawn point, and the distance
                // below would compare the wrong places.
                EXPECT_TRUE(it->second.ended) << client;
                EXPECT_LT(Distance(it->second.last, car.last), 0.5)
                    << client << " disagrees; the host:\n"
                    << CarLines(logs_["host"]) << client << ":\n"
                    << CarLines(logs_[client]);
            }
        }
        // The host kept its tick rate.
        std::smatch m;
        const std::regex ended("session 'TestRoom' ended after ([0-9]+) ticks in ([0-9.]+) s");
        // An average over the whole session: 3300 ticks in 60 s give 55 and pass, while 3300 in 75
        // s give 44 and fail.
        ASSERT_TRUE(std::regex_search(logs_["host"], m, ended)) << logs_["host"];
        EXPECT_GT(std::stod(m[1]) / std::stod(m[2]), 45) << "ticks a second";
    }

    eng::testing::TempDir temp_;
    std::map<std::string, std::string> logs_;
    std::string garbageLog_;
};

TEST_F(OnlineSessionTest, AHostAndTwoClientsDriveAndAgreeWhereTheCarsStopped) {
    Play(false);
    CheckCars();
    for (const auto& [name, log] : logs_) {
        const size_t dropped = log.find("Dropped from");
        // The message is built only on failure. That matters, because with `dropped` at npos the
        // substr call would throw.
        EXPECT_EQ(dropped, std::string::npos)
            << name
            << " dropped packets: " << log.substr(dropped, log.find('\n', dropped) - dropped);
    }
}

TEST_F(OnlineSessionTest, AGarbageSendingPeerIsCountedAndSentAwayWhileThePlayersDriveOn) {
    Play(true);
    CheckCars();
    // What the peer sent of each kind, and what the host dropped from it.
    std::smatch joined, sent;
    ASSERT_TRUE(
        std::regex_search(garbageLog_, joined, std::regex("joined as (127\\.0\\.0\\.1:[0-9]+)")))
        << garbageLog_;
    ASSERT_TRUE(std::regex_search(garbageLog_, sent, std::regex("sent ([a-z0-9, ]+)\n")));
    const std::string host = logs_["host"];
    std::smatch gone;
    // The address and port tie the line to the garbage peer rather than a player. Its dots are
    // escaped, as a bare dot would match any character.
    const std::regex goneLine("Peer " +
                              std::regex_replace(joined[1].str(), std::regex("\\."), "\\.") +
                              " is gone \\(left\\); it sent ([0-9]+) inputs taken, dropped: "
                              "([a-z0-9, ]+)\n");
    ASSERT_TRUE(std::regex_search(host, gone, goneLine)) << host;
    std::map<std::string, int> dropped = Counts(gone[2]);
    std::map<std::string, int> expected = Counts(sent[1]);
    const int valid = expected["valid"];
    // "valid" is no reason for a drop, so it leaves the map before the comparison and is checked
    // by sum instead: 300 sent may be 100 taken and 200 dropped for rate.
    expected.erase("valid");
    EXPECT_EQ(std::stoi(gone[1]) + dropped["rate"], valid) << "every valid input taken or rate";
    EXPECT_LE(std::stoi(gone[1]), valid / 2) << "at most two a tick of ten a tick";
    // Indexing above created "rate" even if the host never logged it, so it must go before the
    // maps are compared. The remaining kinds must match exactly, names and counts.
    dropped.erase("rate");
    EXPECT_EQ(dropped, expected);
    // Sent away for flooding and for silence; the host's rate held meanwhile.
    EXPECT_NE(host.find("away: flooding or malformed packets for 5 s"), std::string::npos);
    EXPECT_NE(host.find("away: no valid hello within 2 s"), std::string::npos);
    const std::regex summary("in the last second \\(([0-9]+) ticks\\)");
    int summaries = 0;
    for (std::sregex_iterator it(host.begin(), host.end(), summary), end; it != end; ++it) {
        ++summaries;
        // Lower than the 45 that CheckCars wants on average, since a single second can dip further
        // than the whole session.
        EXPECT_GE(std::stoi((*it)[1]), 40) << "ticks in a second of garbage";
    }
    // With no summary lines the loop would check nothing and pass, so a minimum number is
    // required.
    EXPECT_GE(summaries, 8);
}

}  // namespace
