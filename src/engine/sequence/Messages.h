#pragma once
// Methods that outside text (a sequence's message clips, a scene's action
// messages, an animator clip's events) may call by name. Only a method whose
// class registers it can be reached; nothing else is callable from data.
//
//   static engine::MessageRegistration<Door> reg("Open", &Door::Open);
//   static engine::MessageRegistration<WeaponSound> snd("PlaySound", &WeaponSound::PlaySound);  // takes a text
//   engine::Messages::Send(doorObject, "Open");
//   engine::Messages::Send(weaponObject, "PlaySound", "Reload");
//
// A method may take one text argument (std::string_view or const
// std::string&); called without one, it receives the empty text.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

namespace Messages {
// `call` runs the method on a component if it is of the registering class
// and says whether it was; `takesText` says whether the method reads the
// text argument.
void Register(std::string method, std::function<bool(Component&, std::string_view)> call, bool takesText);
bool IsRegistered(std::string_view method);
// Whether any class registers the method with a text argument.
bool TakesText(std::string_view method);
// Calls the method on every component of the object that has it, in
// component order; the number reached. With `requireReceiver`, none reached
// is logged as an error.
int Send(GameObject& target, std::string_view method, bool requireReceiver = true);
int Send(GameObject& target, std::string_view method, std::string_view text, bool requireReceiver = true);
// A quoted text would otherwise pass as the bool above.
inline int Send(GameObject& target, std::string_view method, const char* text, bool requireReceiver = true) {
    return Send(target, method, std::string_view(text), requireReceiver);
}
}  // namespace Messages

template <class T>
struct MessageRegistration {
    MessageRegistration(std::string method, void (T::*fn)()) {
        Messages::Register(
            std::move(method), [fn](Component& c, std::string_view) { return Call(c, [&](T& t) { (t.*fn)(); }); },
            false);
    }
    MessageRegistration(std::string method, void (T::*fn)(std::string_view)) {
        Messages::Register(
            std::move(method),
            [fn](Component& c, std::string_view text) { return Call(c, [&](T& t) { (t.*fn)(text); }); }, true);
    }
    MessageRegistration(std::string method, void (T::*fn)(const std::string&)) {
        Messages::Register(
            std::move(method),
            [fn](Component& c, std::string_view text) { return Call(c, [&](T& t) { (t.*fn)(std::string(text)); }); },
            true);
    }

private:
    template <class F>
    static bool Call(Component& c, F&& run) {
        auto* t = dynamic_cast<T*>(&c);
        if (t) run(*t);
        return t != nullptr;
    }
};

}  // namespace engine
