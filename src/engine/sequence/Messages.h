#pragma once
// Methods that outside text (a sequence's message clips, a scene's action
// messages) may call by name. Only a method whose class registers it can be
// reached; nothing else is callable from data.
//
//   static engine::MessageRegistration<Door> reg("Open", &Door::Open);
//   engine::Messages::Send(doorObject, "Open");

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

namespace Messages {
// `call` runs the method on a component if it is of the registering class
// and says whether it was.
void Register(std::string method, std::function<bool(Component&)> call);
bool IsRegistered(std::string_view method);
// Calls the method on every component of the object that has it, in
// component order; the number reached. With `requireReceiver`, none reached
// is logged as an error.
int Send(GameObject& target, std::string_view method, bool requireReceiver = true);
}  // namespace Messages

template <class T>
struct MessageRegistration {
    MessageRegistration(std::string method, void (T::*fn)()) {
        Messages::Register(std::move(method), [fn](Component& c) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)();
            return t != nullptr;
        });
    }
};

}  // namespace engine
