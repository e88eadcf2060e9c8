// Hosts the online scene headless on the real clock with seven scripted clients on this machine
// (eight cars), every client sending its input each tick, and reports: the host's ticks a second
// and frame times, its network work per tick, the bytes of an input per client and of a snapshot
// per car per tick (our payload and ENet's wire bytes), how many ticks an input takes to reach
// its car, and the process's largest resident size.
//
//   bench_online [--seconds S]
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "content/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/net_system.h"
#include "engine/net/networked_object.h"
#include "engine/net/session_address.h"
#include "engine/net/session_runner.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/raw_peer.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/debug_gui.h"
#include "game/online/basic_spawner.h"
#include "game/online/network_input_data.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
using eng::testing::RawPeer;

constexpr int kClients = 7;
constexpr double kFrame = 1.0 / 60;
// Inputs each client owes per second of the clock. Frames run at 60 a second, so about one frame
// in six has no new input to send.
constexpr double kTickRate = 50;
// The probe's two throttles, which the direction rule passes as they are.
constexpr float kProbeLow = 0.2f;
constexpr float kProbeHigh = 0.8f;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One scripted player. It owns its connection, and player stays -1 until the host's welcome names
// its number.
struct Client {
    std::unique_ptr<RawPeer> peer;
    int player = -1;
    uint32_t tick = 0;  // the host's tick at the welcome, then counted on
    int sent = 0;
};

// Runs a frame of the engine as a window would, paced at 60 a second; returns its work's seconds.
double Frame(Clock::time_point& last) {
    // The wait runs from the previous frame's start, so the work done since then counts towards
    // the 1/60 s. After an overrun it returns at once, and since last becomes the present time,
    // lost frames are not made up.
    std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
    const auto now = Clock::now();
    // The engine gets the time that really passed, not a fixed step: a frame starting 30 ms after
    // the last one ticks with 0.03.
    const auto dt = static_cast<float>(Seconds(now - last));
    last = now;
    eng::Engine::Tick(dt);
    // Covers the engine's tick alone, without the sleep or the clients' work between frames.
    return Seconds(Clock::now() - now);
}

void SendInput(Client& c, float throttlebrake, float steer) {
    NetworkInputData data;
    data.throttlebrake = throttlebrake;
    data.steer = steer;
    // The stamp is the welcome tick plus the inputs sent so far, so tick itself stays fixed: a
    // client welcomed at 100 stamps its first three inputs 100, 101 and 102.
    c.peer->Send(eng::net::InputMessage{c.tick + static_cast<uint32_t>(c.sent), data.Encode()});
    ++c.sent;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    if (argc == 3 && std::string_view(argv[1]) == "--seconds") {
        std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), seconds);
    } else if (argc != 1) {
        std::fputs("usage: bench_online [--seconds S]\n", stderr);
        return 2;
    }
    const eng::testing::TempDir dataDir;
    eng::testing::ResetEngineForTest(dataDir);
    eng::Log::SetEcho(false);
    eng::Log::StopCapture();
    // Port 0 lets the system pick a free port; the clients read the real one from host.Port().
    eng::SessionAddress::Default().port = 0;
    content::RegisterGameScenes();
    eng::SceneManager::LoadScene("Online");
    auto last = Clock::now();
    for (int i = 0; i < 3; ++i)
        Frame(last);
    eng::DebugGui::Press("Host");
    BasicSpawner* spawner = eng::Entity::FindObjectOfType<BasicSpawner>();
    // Gives the session up to 60 frames, about a second, to start running.
    for (int i = 0; i < 60 && !(spawner->_runner && spawner->_runner->IsRunning()); ++i)
        Frame(last);
    eng::SessionRunner& host = *spawner->_runner;

    std::vector<Client> clients(kClients);
    // Clients join one after another. Host and clients share this thread, so each wait alternates
    // an engine frame with the client's Pump, for at most 300 frames, about 5 s.
    for (Client& c : clients) {
        c.peer = RawPeer::Connect(host.Port());
        for (int i = 0; i < 300 && !c.peer->Connected(); ++i) {
            Frame(last);
            c.peer->Pump();
        }
        c.peer->Send(eng::net::HelloMessage{eng::net::kProtocolVersion, "TestRoom",
                                            eng::SceneManager::ActiveSceneIndex()});
        for (int i = 0; i < 300 && !c.peer->Last<eng::net::WelcomeMessage>(); ++i) {
            Frame(last);
            c.peer->Pump();
        }
        c.player = c.peer->Last<eng::net::WelcomeMessage>()->player;
        c.tick = c.peer->Last<eng::net::WelcomeMessage>()->hostTick;
    }
    // Only the first client's throttle changes during the run; the other six hold 0.5 throttle and
    // 0.3 steer.
    Client& probe = clients.front();
    // Matches a car to its driver by input authority; null when no object belongs to that player.
    const auto carOf = [&](int player) -> Dravo::VehicleController* {
        for (eng::NetworkedObject* o : host.Objects()) {
            if (o->InputAuthority().id == player)
                return o->GetComponent<Dravo::VehicleController>();
        }
        return nullptr;
    };
    Dravo::VehicleController* probeCar = carOf(probe.player);

    // A copy taken after everyone has joined, so that subtracting it keeps the joining traffic out
    // of the printed differences.
    const eng::SessionStats start = host.Stats();
    // Kept in the order of clients, because the totals below pair the two by index.
    std::vector<eng::net::TransportStats> clientStart;
    for (const Client& c : clients)
        clientStart.push_back(c.peer->Wire());
    std::vector<double> frames;
    std::vector<uint32_t> latencies;
    float probeValue = kProbeLow;
    uint32_t changedAt = 0;
    bool waiting = false;
    const auto begin = Clock::now();
    double lastToggle = 0;
    while (Seconds(Clock::now() - begin) < seconds) {
        const double now = Seconds(Clock::now() - begin);
        // One change is in flight at a time: the next waits until the car has shown the last one
        // and over half a second has passed since it was made.
        if (!waiting && now - lastToggle > 0.5) {
            probeValue = probeValue == kProbeLow ? kProbeHigh : kProbeLow;
            // Read before the new value is sent, so the delay includes the sending.
            changedAt = host.Tick();
            waiting = true;
            lastToggle = now;
        }
        // Every client keeps to the tick rate (a tick's input each 20 ms of the clock).
        for (Client& c : clients) {
            // The total owed since the start, not this frame's share, so a late frame catches up.
            // At 0.11 s 5 are due; if the next pass comes at 0.21 s, 10 are due and it sends 5 at
            // once.
            const int due = static_cast<int>(now * kTickRate);
            while (c.sent < due)
                SendInput(c, &c == &probe ? probeValue : 0.5f, &c == &probe ? 0.0f : 0.3f);
            // Flushed ahead of the frame below, so the host can take these inputs in that frame.
            c.peer->Flush();
            c.peer->Pump();
        }
        frames.push_back(Frame(last));
        // Exact equality works because the car must show the very value sent. It is checked once a
        // frame and counted in host ticks: changed at 500 and seen at 502 gives 2.
        if (waiting && probeCar != nullptr && probeCar->throttleInput == probeValue) {
            latencies.push_back(host.Tick() - changedAt);
            waiting = false;
        }
    }
    const double wall = Seconds(Clock::now() - begin);
    const eng::SessionStats& end = host.Stats();
    const double ticks = static_cast<double>(end.ticks - start.ticks);
    const double cars = static_cast<double>(host.Objects().size());
    double clientWire = 0;
    for (size_t i = 0; i < clients.size(); ++i)
        clientWire +=
            static_cast<double>(clients[i].peer->Wire().sentBytes - clientStart[i].sentBytes);
    // Ascending order is what lets the report read the 99th percentile by index and the worst
    // frame from the back. With 1200 frames the index is 1188, leaving 11 slower ones.
    std::sort(frames.begin(), frames.end());
    double mean = 0;
    for (const double f : frames)
        mean += f / static_cast<double>(frames.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const uint32_t worst =
        latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    double meanLatency = 0;
    for (const uint32_t l : latencies)
        meanLatency += l / static_cast<double>(latencies.size());

    fmt::print("host: {:.0f} cars, {:.1f} s on the real clock, {:.0f} ticks: {:.2f} ticks/s\n",
               cars, wall, ticks, ticks / wall);
    fmt::print("host frame: mean {:.3f} ms, 99th {:.3f} ms, worst {:.3f} ms\n", mean * 1e3,
               frames[frames.size() * 99 / 100] * 1e3, frames.back() * 1e3);
    fmt::print("host network work: {:.4f} ms a tick (game callbacks {:.4f} ms a tick)\n",
               (end.networkSeconds - start.networkSeconds) / ticks * 1e3,
               (end.behaviourSeconds - start.behaviourSeconds) / ticks * 1e3);
    // The wire figure takes in everything the clients sent during the run, not just input payload.
    fmt::print("input per client per tick: {:.1f} B payload, {:.1f} B on the wire\n",
               static_cast<double>(end.inputPayload - start.inputPayload) / kClients / ticks,
               clientWire / kClients / ticks);
    // Host totals cover all receivers, hence the division by clients as well as ticks and cars: 7
    // clients, 1000 ticks and 8 cars divide by 56000.
    fmt::print(
        "snapshot per car per tick: {:.1f} B payload, {:.1f} B on the wire\n",
        static_cast<double>(end.snapshotPayload - start.snapshotPayload) / kClients / ticks / cars,
        static_cast<double>(end.wire.sentBytes - start.wire.sentBytes) / kClients / ticks / cars);
    // Inputs are sent only inside the timed loop, so the clients' counters need no starting value.
    // Those still on their way at the end count as sent but not taken.
    fmt::print("inputs taken: {} of {} sent\n", end.inputsTaken - start.inputsTaken, [&] {
        int n = 0;
        for (const Client& c : clients)
            n += c.sent;
        return n;
    }());
    // Counts only the changes that reached the car; one still pending when time ran out is left
    // out.
    fmt::print("input to its car: {} changes, worst {} ticks, mean {:.2f} ticks\n",
               latencies.size(), worst, meanLatency);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so the seven
    // clients are included.
    fmt::print("largest resident size: {} MB\n", usage.ru_maxrss / 1024);
    eng::NetSystem::ShutdownAll();
    eng::Engine::Reset();
    return 0;
}
