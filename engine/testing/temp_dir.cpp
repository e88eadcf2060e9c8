/*
 * Names each folder from the process id and a process-wide counter, so instances alive together do
 * not collide.
 */
#include "engine/testing/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace eng::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const std::string name =
        "ovt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace eng::testing
