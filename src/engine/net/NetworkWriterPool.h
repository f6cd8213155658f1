#pragma once
// Writers are taken from a pool and handed back after a send, so sending a
// message allocates nothing once the pool is warm. The pool holds only empty
// writers (no state of any world), so every world of the thread shares it.
//
//   auto w = NetworkWriterPool::Get();
//   w->WritePackedInt32(7);
//   ... send w->data() ...
//   // w goes back to the pool here

#include <memory>

#include "engine/net/NetworkWriter.h"

namespace engine {

class NetworkWriterPool {
public:
    class Lease {
    public:
        Lease(Lease&& o) noexcept : w_(std::move(o.w_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();
        NetworkWriter& operator*() const { return *w_; }
        NetworkWriter* operator->() const { return w_.get(); }
        NetworkWriter* get() const { return w_.get(); }

    private:
        friend class NetworkWriterPool;
        explicit Lease(std::unique_ptr<NetworkWriter> w) : w_(std::move(w)) {}
        std::unique_ptr<NetworkWriter> w_;
    };

    // An empty writer; back to the pool when the lease ends.
    static Lease Get();
    // Writers waiting in the pool.
    static size_t Available();
};

}  // namespace engine
