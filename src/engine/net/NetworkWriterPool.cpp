#include "engine/net/NetworkWriterPool.h"

#include <vector>

namespace engine {
namespace {

// Writers that grew very large give their memory back instead of idling with it.
constexpr size_t kKeepCapacityBytes = 64 * 1024;
constexpr size_t kMaxPooled = 64;

std::vector<std::unique_ptr<NetworkWriter>>& Pool() {
    thread_local std::vector<std::unique_ptr<NetworkWriter>> pool;
    return pool;
}

}  // namespace

NetworkWriterPool::Lease NetworkWriterPool::Get() {
    auto& pool = Pool();
    if (pool.empty()) return Lease(std::make_unique<NetworkWriter>());
    auto w = std::move(pool.back());
    pool.pop_back();
    return Lease(std::move(w));
}

NetworkWriterPool::Lease::~Lease() {
    if (!w_) return;
    auto& pool = Pool();
    if (pool.size() >= kMaxPooled || w_->capacity() > kKeepCapacityBytes) return;
    w_->Reset();
    pool.push_back(std::move(w_));
}

size_t NetworkWriterPool::Available() { return Pool().size(); }

}  // namespace engine
