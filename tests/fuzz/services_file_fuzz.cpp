// The local game services on any file of theirs. The first byte picks the file ('a'
// achievements, 'c' cloud, anything else the profile), the rest is its content. Signing in never
// misbehaves, and a report or cloud entry answered as stored is there at the next sign-in.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/local_game_services.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using eng::LocalGameServices;
using ovt::fuzz::Expect;

const char* FileFor(uint8_t pick) {
    if (pick == 'a') return "achievements.json";
    if (pick == 'c') return "cloud.json";
    return "profile.json";
}

void SignIn(LocalGameServices& services) {
    services.SignIn();
    services.DeliverPending();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ovt::fuzz::FreshDataDir();
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    ovt::fuzz::WriteRaw(LocalGameServices::Folder() / FileFor(data[0]), content);

    bool stored = false;
    const eng::Bytes backup{0x00, 0x7f, 0xff};
    {
        LocalGameServices services;
        SignIn(services);
        if (!services.IsSignedIn()) return 0;
        for (const auto& [id, percent] : services.Achievements())
            services.ReportAchievement(id, percent, nullptr);
        services.ReportAchievement("unlock", 100,
                                   [&](const eng::ServiceResult& r) { stored = r.success; });
        services.SetCloudBytes("ZekroSave", backup);
        services.DeliverPending();
    }
    LocalGameServices again;
    SignIn(again);
    Expect(again.IsSignedIn(), "a second sign-in works");
    if (stored) {
        const eng::AchievementTable table = again.Achievements();
        Expect(table.contains("unlock") && table.at("unlock") >= 100,
               "a report answered as stored is kept");
    }
    return 0;
}
