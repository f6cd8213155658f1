#pragma once
// What the frame and the session know of buffs: a buff is saved and sent as
// its text form (a JSON string such as "BuffAddWeaponBuff(key,2,0)"), and a
// weapon-buff card (BuffAddWeaponBuff, in the creatures folder) is the buff
// that the run's card store holds. The buff reader (BuffCreater, in the
// creatures folder) sets the reader here; it builds only classes that their
// own files registered, so nothing else can be made from outside text.

#include <functional>
#include <memory>
#include <string>

#include "frame/data/Json.h"

namespace game {

class IBuff {
public:
    virtual ~IBuff() = default;
    // The buff's text form as a JSON string node (Buff.Serialize).
    virtual Json Serialize() const = 0;
};

class IWeaponBuffCard : public IBuff {
public:
    // The Key of the card's row of the weapon-buff table.
    virtual const std::string& BuffKey() const = 0;
    // 1 to 3 in play.
    virtual int Level() const = 0;
    // The card slot the card occupies, or -1.
    virtual int Index() const = 0;
    virtual void SetIndex(int index) = 0;
};

// Buff.Deserialize, class-wide: a buff rebuilt from its text form, or nothing
// (logged by the reader) when the text names no registered buff class.
struct BuffRecord {
    using Reader = std::function<std::unique_ptr<IBuff>(const Json& text)>;
    static void SetReader(Reader r) { ReaderRef() = std::move(r); }
    static bool HasReader() { return bool(ReaderRef()); }
    // Nothing while no reader is loaded.
    static std::unique_ptr<IBuff> Deserialize(const Json& text) { return ReaderRef() ? ReaderRef()(text) : nullptr; }

private:
    static Reader& ReaderRef() {
        static Reader r;
        return r;
    }
};

}  // namespace game
