#pragma once
// Methods that outside text (a sequence's message clips, a scene's action
// messages, an animator clip's events) may call by name. Only a method whose
// class registers it can be reached; nothing else is callable from data.
//
//   static engine::MessageRegistration<Door> reg("Open", &Door::Open);
//   static engine::MessageRegistration<WeaponSound> snd("PlaySound", &WeaponSound::PlaySound);  // takes a text
//   static engine::MessageRegistration<TimeControl> ts("TimeScale", &TimeControl::TimeScale);   // takes a float
//   engine::Messages::Send(doorObject, "Open");
//   engine::Messages::Send(weaponObject, "PlaySound", "Reload");
//   engine::Messages::Send(clockObject, "TimeScale", 0.5f);
//
// A method may take one argument: a text (std::string_view or const
// std::string&) or a float. Called without one, it receives the empty text
// or 0; an argument of the other kind does not reach it either (the method
// gets the empty text or 0).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

enum class MessageArgKind { None, Text, Float };

// What a call carries; a method reads the member of its own kind.
struct MessageArg {
    std::string_view text;
    float number = 0;
};

namespace Messages {
// `call` runs the method on a component if it is of the registering class
// and says whether it was; `kind` is the argument the method reads.
void Register(std::string method, std::function<bool(Component&, const MessageArg&)> call, MessageArgKind kind);
bool IsRegistered(std::string_view method);
// Whether any class registers the method with a text (a float) argument.
bool TakesText(std::string_view method);
bool TakesFloat(std::string_view method);
// Calls the method on every component of the object that has it, in
// component order; the number reached. With `requireReceiver`, none reached
// is logged as an error.
int Send(GameObject& target, std::string_view method, bool requireReceiver = true);
int Send(GameObject& target, std::string_view method, std::string_view text, bool requireReceiver = true);
int Send(GameObject& target, std::string_view method, float value, bool requireReceiver = true);
// A quoted text would otherwise pass as the bool above, a double would not choose.
inline int Send(GameObject& target, std::string_view method, const char* text, bool requireReceiver = true) {
    return Send(target, method, std::string_view(text), requireReceiver);
}
inline int Send(GameObject& target, std::string_view method, double value, bool requireReceiver = true) {
    return Send(target, method, float(value), requireReceiver);
}
}  // namespace Messages

template <class T>
struct MessageRegistration {
    MessageRegistration(std::string method, void (T::*fn)()) {
        Messages::Register(
            std::move(method), [fn](Component& c, const MessageArg&) { return Call(c, [&](T& t) { (t.*fn)(); }); },
            MessageArgKind::None);
    }
    MessageRegistration(std::string method, void (T::*fn)(std::string_view)) {
        Messages::Register(
            std::move(method),
            [fn](Component& c, const MessageArg& a) { return Call(c, [&](T& t) { (t.*fn)(a.text); }); },
            MessageArgKind::Text);
    }
    MessageRegistration(std::string method, void (T::*fn)(const std::string&)) {
        Messages::Register(
            std::move(method),
            [fn](Component& c, const MessageArg& a) { return Call(c, [&](T& t) { (t.*fn)(std::string(a.text)); }); },
            MessageArgKind::Text);
    }
    MessageRegistration(std::string method, void (T::*fn)(float)) {
        Messages::Register(
            std::move(method),
            [fn](Component& c, const MessageArg& a) { return Call(c, [&](T& t) { (t.*fn)(a.number); }); },
            MessageArgKind::Float);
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
