#include "support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "engine/core/BuildPaths.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("halbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

int ForEachContentFile(std::string_view folder,
                       const std::function<void(const std::string& name, const std::string& text)>& fn) {
    namespace fs = std::filesystem;
    fs::path content = engine::BuildPaths::ContentDir();
    fs::path dir = content / folder;
    int n = 0;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        fn(fs::relative(e.path(), content).replace_extension().generic_string(), text.str());
        ++n;
    }
    return n;
}

}  // namespace testing_support
